#pragma once
// Pictures of players: PNG encoding, decoding uploaded PNG/JPEG files and scaling them to avatars.
#include <cstdint>
#include <string>
#include <vector>

namespace vorlix::server {

struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom
};

constexpr int kAvatarSize = 120;
constexpr size_t kMaxAvatarUpload = 256 * 1024;

std::string EncodePng(const Rgba& image);
/// Decodes a PNG or JPEG file (told apart by its signature); false with *why for anything else.
bool DecodeImage(const std::string& bytes, Rgba* image, std::string* why);
/// Scales the centre square of the image to size x size (box filter).
Rgba SquareAvatar(const Rgba& image, int size = kAvatarSize);
/// A coloured disc with the initials of the name, its colour drawn from the id.
Rgba GeneratedAvatar(const std::string& id, const std::string& name, int size = kAvatarSize);

}  // namespace vorlix::server

// Avatar decoding runs inside the HTTP client's per-frame Poll, so its cost per picture matters.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/image/Image.h"
#include "platform/net/HttpClient.h"

namespace vorlix {
namespace {

// Fills a square RGBA picture with a fixed byte pattern, alpha included, so each run encodes the
// same pixels. The cast keeps the low eight bits: byte 100 is 700 ^ 3 = 703, stored as 191.
Image Pattern(int side) {
  Image img{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
  for (std::size_t i = 0; i < img.rgba.size(); ++i)
    img.rgba[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 5));
  return img;
}

void BM_DecodeAvatarPng(benchmark::State& state) {
  std::vector<std::uint8_t> png;
  std::string error;
  // Encoding happens once, ahead of the timed loop, so only decoding is measured.
  EncodePngBytes(Pattern(static_cast<int>(state.range(0))), png, error);
  for (auto _ : state) {
    Image out;
    benchmark::DoNotOptimize(DecodeImage(png, out, error));
  }
  // The throughput is in compressed PNG bytes, not in decoded pixels.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * png.size()));
}
BENCHMARK(BM_DecodeAvatarPng)->Arg(120)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_DecodeAvatarJpeg(benchmark::State& state) {
  std::vector<std::uint8_t> jpeg;
  std::string error;
  EncodeJpegBytes(Pattern(static_cast<int>(state.range(0))), 90, jpeg, error);
  for (auto _ : state) {
    Image out;
    benchmark::DoNotOptimize(DecodeImage(jpeg, out, error));
  }
}
BENCHMARK(BM_DecodeAvatarJpeg)->Arg(120)->Arg(512)->Unit(benchmark::kMicrosecond);

// The name mixes multi-byte characters, spaces and an ampersand with the plain ASCII of the other
// fields.
void BM_EncodeBackendForm(benchmark::State& state) {
  FormFields fields = {
      {"action", "post_online_mode"}, {"userID", "1234567890123456"}, {"total", "57"}, {"totalwin", "31"},
      {"top_character", "GOKU0"},     {"name", "李小龙 & co"}};
  for (auto _ : state) benchmark::DoNotOptimize(EncodeForm(fields));
}
BENCHMARK(BM_EncodeBackendForm);

}  // namespace
}  // namespace vorlix

#pragma once
// Secrets: random tokens, their stored hashes, and password hashes (Argon2id).
#include <string>
#include <string_view>

namespace vorlix::server {

/// Starts libsodium; false when it cannot run.
bool CryptoInit();
/// A random token of `bytes` bytes as lower-case hex.
std::string RandomToken(size_t bytes = 32);
/// A uniformly drawn integer in [0, upperBound).
uint32_t RandomBelow(uint32_t upperBound);
/// The SHA-256 of a token as hex: what the database keeps instead of the token.
std::string TokenHash(std::string_view token);
/// An Argon2id hash string of the password (salted, with its parameters).
std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view password, const std::string& hash);
/// Compares two texts in time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace vorlix::server

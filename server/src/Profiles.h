#pragma once
// Opponent profiles made up by the server, so a fresh server still hands out varied opponents.
#include <string>
#include <vector>

namespace vorlix::server {

struct GeneratedProfile {
  std::string id;  // "g0".."gN": also the avatar's name under /avatars/
  std::string name;
  std::string country;  // upper-case country code
};

/// A few hundred profiles with names from many countries, the same list on every start.
const std::vector<GeneratedProfile>& GeneratedProfiles();

}  // namespace vorlix::server

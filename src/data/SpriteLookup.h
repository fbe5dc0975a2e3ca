#pragma once
// A sprite atlas as the game logic sees it: a set of sprite names. The renderer stands behind it
// with the pictures; the logic only asks whether a name is there and hands names on.
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace vorlix {

class SpriteLookup {
 public:
  virtual ~SpriteLookup() = default;
  /// Whether the atlas holds a sprite named exactly `name`.
  virtual bool HasSprite(std::string_view name) const = 0;
};

/// An atlas known only by its sprite names (headless runs and tests).
class NamedSpriteSet final : public SpriteLookup {
 public:
  NamedSpriteSet() = default;
  NamedSpriteSet(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) Add(n);
  }
  /// Adds the sprite `name`.
  void Add(std::string_view name) { names_.emplace(name); }
  bool HasSprite(std::string_view name) const override { return names_.find(name) != names_.end(); }

 private:
  std::set<std::string, std::less<>> names_;
};

}  // namespace vorlix

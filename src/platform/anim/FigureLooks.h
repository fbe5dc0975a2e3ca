#pragma once
// What a stick figure wears, as far as its skeleton cares: a name and the proportions that stretch
// its set-up pose. A game's own looks (colours, hair, accessories) derive from it, and a library
// of them is where a skeleton finds looks by name.
#include <string>
#include <string_view>

namespace vorlix {

struct FigureLooks {
  FigureLooks() = default;
  FigureLooks(const FigureLooks&) = default;
  FigureLooks(FigureLooks&&) = default;
  FigureLooks& operator=(const FigureLooks&) = default;
  FigureLooks& operator=(FigureLooks&&) = default;
  virtual ~FigureLooks() = default;

  std::string name;
  float headSize = 1;  ///< head length factor (children and big heads above 1)
  float height = 1;    ///< body length factor
};

/// Looks by name; a game provides its library as an engine service under this type.
class FigureLooksLibrary {
 public:
  virtual ~FigureLooksLibrary() = default;
  /// The looks named `name`, or nullptr.
  virtual const FigureLooks* FindLooks(std::string_view name) const = 0;
};

}  // namespace vorlix

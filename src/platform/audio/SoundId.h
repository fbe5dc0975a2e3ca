#pragma once
// A sound or music track of the bank, resolved once from its name so hot paths pass a small handle.
#include <string_view>

namespace vorlix {

struct SoundId {
  int index = -1;         ///< position in the bank; -1 for no sound
  std::string_view name;  ///< the bank's own copy of the name (valid while the bank lives)

  /// Whether this names a sound of the bank.
  bool Valid() const { return index >= 0; }
  friend bool operator==(SoundId a, SoundId b) { return a.index == b.index; }
};

}  // namespace vorlix

#pragma once
// Every sound and music track of the game, by name, as recipes read from content/sounds.json.
//
// The file has two objects, "sounds" and "music", keyed by the names the game plays.
// A sound: "duration" (s, required), "volume" (peak, 0-1), "loop" (repeat until stopped),
// "lowpass" (Hz, on the mix), one layer given by its own keys and more in "layers".
// A layer: "wave" (sine, square, saw, triangle, noise), "freq" (Hz or [start, end]; for noise the
// rate of new random values), "delay" and "length" (s), "attack" (s), "decay" (s at the end; left
// out: the whole layer; 0: none), "volume", "lowpass", "highpass" (Hz), "vibratoRate" (Hz),
// "vibratoDepth" (semitones), "formants" (Hz of up to four vowel resonances).
// A music loop: "bpm", "stepsPerBeat" (4), "volume", "lowpass" and "tracks": layers without delay
// whose "pattern" is a row of steps: a note ("C2", "F#3", "Bb1"), "x" or "X" (soft or accented
// hit at the track's own freq) or "." (rest). Shorter patterns repeat across the longest.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/SoundId.h"
#include "platform/audio/SoundRecipe.h"

namespace vorlix {

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;

  /// Reads and checks `file`; throws std::runtime_error naming the file, the path inside it and the fault.
  static SoundBank Load(const std::filesystem::path& file);
  /// Reads sounds.json of the content folder (see Load).
  static SoundBank LoadContent();
  /// Reads JSON `text`; `fileName` names it in error messages.
  static SoundBank Parse(std::string_view text, std::string_view fileName);

  SoundBank(SoundBank&&) noexcept = default;
  SoundBank& operator=(SoundBank&&) noexcept = default;
  SoundBank(const SoundBank&) = delete;  // ids point at the names held here
  SoundBank& operator=(const SoundBank&) = delete;

  /// The id of `name`, or an invalid id when the bank has no such sound. No allocation.
  SoundId Find(std::string_view name) const;
  /// How many sounds and music tracks the bank holds.
  int Count() const { return static_cast<int>(recipes_.size()); }
  /// The id at `index`, 0 to Count() - 1.
  SoundId At(int index) const;
  /// Whether `id` is a music track (from the "music" section).
  bool IsMusic(SoundId id) const { return recipes_.at(id.index).music; }
  /// Whether `id` repeats until stopped (music always does).
  bool Loops(SoundId id) const { return recipes_.at(id.index).music || recipes_.at(id.index).loop; }
  /// Length of `id` in seconds (one pass of a loop).
  float Duration(SoundId id) const { return recipes_.at(id.index).duration; }
  /// Synthesizes `id`: mono 16-bit samples at kSampleRate, round(Duration × kSampleRate) of them.
  std::vector<std::int16_t> Render(SoundId id) const;

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  SoundBank() = default;
  void Add(SoundRecipe recipe);

  std::vector<SoundRecipe> recipes_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
  friend class SoundBankReader;
};

}  // namespace vorlix

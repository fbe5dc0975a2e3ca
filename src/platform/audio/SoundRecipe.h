#pragma once
// The recipe of one sound or music loop in sounds.json: what the synthesizer renders for a name.
#include <cstdint>
#include <string>
#include <vector>

namespace vorlix {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

/// One voice of a sound: an oscillator with a pitch sweep, an envelope and filters.
struct SoundLayer {
  Wave wave = Wave::Sine;
  float freqStart = 440;   ///< Hz; for noise, how often a new random value is drawn (sweeps with freqEnd)
  float freqEnd = 440;     ///< Hz at the end of the layer (exponential sweep)
  float delay = 0;         ///< s after the start of the sound
  float length = 0;        ///< s; 0 runs to the end of the sound (for music, one step)
  float attack = 0.005f;   ///< s of linear rise
  float decay = -1;        ///< s of fall at the end of the layer; negative: the whole layer; 0: none
  float volume = 1;        ///< gain of this layer in the mix
  float lowpass = 0;       ///< Hz cut-off, 0 off
  float highpass = 0;      ///< Hz cut-off, 0 off
  float vibratoRate = 0;   ///< Hz
  float vibratoDepth = 0;  ///< semitones
  std::vector<float> formants;  ///< Hz of band-pass resonances that give a vowel colour
};

/// One step of a music track: a rest when gain is 0, else a note at freq Hz.
struct MusicStep {
  float freq = 0;
  float gain = 0;
};

/// A music track: `voice` plays each note of `steps` (its freq sweep ratio is kept per note).
struct MusicTrack {
  SoundLayer voice;
  std::vector<MusicStep> steps;
};

struct SoundRecipe {
  std::string name;
  bool music = false;
  bool loop = false;   ///< effects: repeat until stopped; music always repeats
  float duration = 0;  ///< s
  float volume = 1;    ///< peak level, 0 to 1
  float lowpass = 0;   ///< Hz cut-off on the whole mix, 0 off
  std::vector<SoundLayer> layers;
  float stepSeconds = 0;  ///< music: length of one pattern step
  std::vector<MusicTrack> tracks;
};

/// Renders `recipe` to mono 16-bit samples at `sampleRate`: round(duration × rate) of them, peaking
/// at the recipe's volume; looping recipes end where they start, so the loop has no seam.
std::vector<std::int16_t> RenderRecipe(const SoundRecipe& recipe, int sampleRate);

}  // namespace vorlix

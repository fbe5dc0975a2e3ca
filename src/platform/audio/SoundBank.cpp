/*
 * Turns the JSON sound file into checked recipes and looks them up by name or index. Load reads
 * the text, Parse builds the JSON tree, and SoundBankReader walks it, passing a path down through
 * each call so that the first fault throws with its exact place. Recipes enter the bank through
 * AddTo, sounds before music, and their order of arrival becomes their index. Samples are made
 * only when Render is called, so loading costs no synthesis.
 */
#include "platform/audio/SoundBank.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/core/JsonFault.h"
#include "platform/core/Paths.h"

namespace vorlix {

using nlohmann::json;

namespace {

constexpr float kMaxSeconds = 20;
// The message in ReadMusic spells this limit out as 30, so the two must change together.
constexpr float kMaxLoopSeconds = 30;
constexpr float kMaxHz = 20000;
constexpr float kMaxRate = 22050;  // oscillator and noise rates go up to half the sample rate

std::string TypeName(const json& v) {
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a text";
  if (v.is_boolean()) return "true or false";
  if (v.is_array()) return "a list";
  if (v.is_object()) return "an object";
  return "null";
}

// JSON pointer escaping, so a name with '/' or '~' still gives a path that points at it.
std::string Escape(std::string_view key) {
  // One pass over the input keeps the escapes themselves from being escaped again: "a/b~c" becomes
  // "a~1b~0c".
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string Join(const std::string& path, std::string_view key) {
  return path + "/" + Escape(key);
}

std::string FormatNumber(double v) {
  // A stream prints 0.01 as "0.01", where std::to_string would give "0.010000" in the error
  // messages.
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// Walks the parsed file and turns it into recipes; every fault names the path where it sits.
class SoundBankReader {
 public:
  explicit SoundBankReader(std::string_view fileName) : file_(fileName) {}

  // Both sections are optional, so an empty object gives an empty bank. The json type keeps object
  // keys sorted, so indices follow the names' order within each section, not the order in the
  // file.
  SoundBank Read(const json& root) {
    SoundBank bank;
    RequireObject(root, "");
    CheckKeys(root, "", {"sounds", "music"});
    if (root.contains("sounds")) {
      const json& sounds = RequireObject(root["sounds"], "/sounds");
      for (const auto& [name, value] : sounds.items())
        AddTo(bank, ReadSound(name, value, Join("/sounds", name)));
    }
    if (root.contains("music")) {
      const json& music = RequireObject(root["music"], "/music");
      for (const auto& [name, value] : music.items())
        AddTo(bank, ReadMusic(name, value, Join("/music", name)));
    }
    return bank;
  }

 private:
  // Being noreturn lets ReadWave end in a call to it without a return value. An empty path means
  // the root and is shown as "/".
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw std::runtime_error(file_ + ": " + (path.empty() ? "/" : path) + ": " + what);
  }

  const json& RequireObject(const json& v, const std::string& path) const {
    if (!v.is_object()) Fail(path, "expected an object, got " + TypeName(v));
    return v;
  }

  // An unknown key stops the load, so a misspelt optional key can't quietly fall back to its
  // default. A new key must be added to the list of each reader that accepts it.
  void CheckKeys(const json& obj, const std::string& path,
                 std::initializer_list<std::string_view> allowed) const {
    for (const auto& [key, value] : obj.items()) {
      bool known = false;
      for (std::string_view a : allowed) known = known || key == a;
      if (!known) Fail(Join(path, key), "unknown key");
    }
  }

  float Number(const json& v, const std::string& path, float lo, float hi) const {
    if (!v.is_number()) Fail(path, "expected a number, got " + TypeName(v));
    double d = v.get<double>();
    // The range is tested in double, before narrowing to float. Both ends are allowed, and the
    // negated form would turn away NaN as well.
    if (!(d >= lo && d <= hi))
      Fail(path,
           "must be between " + FormatNumber(lo) + " and " + FormatNumber(hi) + ", got " + FormatNumber(d));
    return static_cast<float>(d);
  }

  // A missing key gives def as it is, without the range check, so a default may lie outside lo to
  // hi. A key that is present but null is still a fault.
  float Number(const json& obj, const std::string& path, const char* key, float def, float lo,
               float hi) const {
    auto it = obj.find(key);
    return it == obj.end() ? def : Number(*it, Join(path, key), lo, hi);
  }

  float RequiredNumber(const json& obj, const std::string& path, const char* key, float lo, float hi) const {
    // The check must come before the lookup below, because operator[] on a const json object
    // requires the key to exist.
    if (!obj.contains(key)) Fail(Join(path, key), "missing");
    return Number(obj[key], Join(path, key), lo, hi);
  }

  Wave ReadWave(const json& v, const std::string& path) const {
    if (!v.is_string()) Fail(path, "expected a text, got " + TypeName(v));
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "sine") return Wave::Sine;
    if (s == "square") return Wave::Square;
    if (s == "saw") return Wave::Saw;
    if (s == "triangle") return Wave::Triangle;
    if (s == "noise") return Wave::Noise;
    Fail(path, "unknown wave \"" + s + "\" (sine, square, saw, triangle or noise)");
  }

  // "freq": 440, or [start, end] for a sweep.
  void ReadFreq(const json& v, const std::string& path, SoundLayer& layer) const {
    // A single number sets both ends alike, so the pitch stays level; a list must hold exactly two
    // numbers. A sweep may go down as well as up, since the ends are not compared.
    if (v.is_array()) {
      if (v.size() != 2) Fail(path, "expected [start, end], got a list of " + std::to_string(v.size()));
      layer.freqStart = Number(v[0], path + "/0", 1, kMaxRate);
      layer.freqEnd = Number(v[1], path + "/1", 1, kMaxRate);
    } else {
      layer.freqStart = layer.freqEnd = Number(v, path, 1, kMaxRate);
    }
  }

  // The keys a layer, the base layer of a sound and a music track share.
  void ReadVoice(const json& obj, const std::string& path, SoundLayer& layer) const {
    if (obj.contains("wave")) layer.wave = ReadWave(obj["wave"], Join(path, "wave"));
    if (obj.contains("freq")) ReadFreq(obj["freq"], Join(path, "freq"), layer);
    // The layer's present attack and decay serve as the defaults, so leaving a key out keeps what
    // SoundLayer starts with. That differs from writing 0, notably for decay.
    layer.attack = Number(obj, path, "attack", layer.attack, 0, kMaxSeconds);
    layer.decay = Number(obj, path, "decay", layer.decay, 0, kMaxSeconds);
    layer.vibratoRate = Number(obj, path, "vibratoRate", 0, 0, 50);
    layer.vibratoDepth = Number(obj, path, "vibratoDepth", 0, 0, 12);
    layer.highpass = Number(obj, path, "highpass", 0, 0, kMaxHz);
    if (obj.contains("formants")) {
      const json& f = obj["formants"];
      std::string fp = Join(path, "formants");
      if (!f.is_array()) Fail(fp, "expected a list, got " + TypeName(f));
      // An empty list is refused rather than read as no formants; leaving the key out says that.
      if (f.empty() || f.size() > 4) Fail(fp, "expected 1 to 4 frequencies, got " + std::to_string(f.size()));
      for (std::size_t i = 0; i < f.size(); ++i)
        layer.formants.push_back(Number(f[i], fp + "/" + std::to_string(i), 50, 8000));
    }
  }

  // The sound's duration is passed in only to check the delay against it.
  SoundLayer ReadLayer(const json& obj, const std::string& path, float duration) const {
    RequireObject(obj, path);
    CheckKeys(obj, path,
              {"wave", "freq", "delay", "length", "attack", "decay", "volume", "lowpass", "highpass",
               "vibratoRate", "vibratoDepth", "formants"});
    if (!obj.contains("wave")) Fail(Join(path, "wave"), "missing");
    SoundLayer layer;
    ReadVoice(obj, path, layer);
    layer.delay = Number(obj, path, "delay", 0, 0, kMaxSeconds);
    // A delay equal to the duration is refused too, since no time would be left for the layer.
    if (layer.delay >= duration) Fail(Join(path, "delay"), "starts after the sound has ended");
    layer.length = Number(obj, path, "length", 0, 0, kMaxSeconds);
    layer.volume = Number(obj, path, "volume", 1, 0, 4);
    layer.lowpass = Number(obj, path, "lowpass", 0, 0, kMaxHz);
    return layer;
  }

  // A sound: its own wave keys form the first layer; "layers" adds more; volume and lowpass are the mix's.
  SoundRecipe ReadSound(const std::string& name, const json& obj, const std::string& path) const {
    RequireObject(obj, path);
    CheckKeys(obj, path,
              {"duration", "volume", "loop", "lowpass", "layers", "wave", "freq", "delay", "length", "attack",
               "decay", "highpass", "vibratoRate", "vibratoDepth", "formants"});
    SoundRecipe r;
    r.name = name;
    // Read before any layer, because the delay checks below compare with it. The lower limit 0.01f
    // is slightly below 0.01 once widened to double, so a duration of exactly 0.01 passes.
    r.duration = RequiredNumber(obj, path, "duration", 0.01f, kMaxSeconds);
    r.volume = Number(obj, path, "volume", 1, 0, 1);
    r.lowpass = Number(obj, path, "lowpass", 0, 0, kMaxHz);
    if (obj.contains("loop")) {
      if (!obj["loop"].is_boolean())
        Fail(Join(path, "loop"), "expected true or false, got " + TypeName(obj["loop"]));
      r.loop = obj["loop"].get<bool>();
    }
    // A "wave" key is what makes the sound's own keys a layer. The base layer's volume and lowpass
    // keep their starting values, because those two keys were already taken for the whole mix.
    if (obj.contains("wave")) {
      SoundLayer base;
      ReadVoice(obj, path, base);
      base.delay = Number(obj, path, "delay", 0, 0, kMaxSeconds);
      if (base.delay >= r.duration) Fail(Join(path, "delay"), "starts after the sound has ended");
      base.length = Number(obj, path, "length", 0, 0, kMaxSeconds);
      r.layers.push_back(base);
    } else {
      // Without a "wave" these keys would have no effect, so they are reported. The list must hold
      // each key that the base layer reads besides "wave".
      for (const char* key : {"freq", "delay", "length", "attack", "decay", "highpass", "vibratoRate",
                              "vibratoDepth", "formants"})
        if (obj.contains(key)) Fail(Join(path, key), "belongs to a layer: give the sound a \"wave\" too");
    }
    if (obj.contains("layers")) {
      const json& layers = obj["layers"];
      std::string lp = Join(path, "layers");
      if (!layers.is_array()) Fail(lp, "expected a list, got " + TypeName(layers));
      for (std::size_t i = 0; i < layers.size(); ++i)
        r.layers.push_back(ReadLayer(layers[i], lp + "/" + std::to_string(i), r.duration));
    }
    // Also catches an empty "layers" list in a sound without a "wave".
    if (r.layers.empty()) Fail(path, "has no layer: give it a \"wave\" or \"layers\"");
    return r;
  }

  // A note name such as "C2", "F#3" or "Bb1"; "x" (soft) and "X" (accented) hit the track's own pitch.
  MusicStep ReadStep(const std::string& token, const SoundLayer& voice, const std::string& path) const {
    if (token == ".") return {};
    // Both hits take the start frequency, so a track whose "freq" is a sweep is struck at the
    // sweep's first value.
    if (token == "x") return {voice.freqStart, 0.6f};
    if (token == "X") return {voice.freqStart, 1.0f};
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    std::size_t i = 0;
    // An empty token becomes '?', which the range test below refuses before the letter is used as
    // a table index.
    char letter = token.empty() ? '?' : token[i++];
    if (letter < 'A' || letter > 'G')
      Fail(path, "bad step \"" + token + "\" (a note like C2 or F#3, x, X or .)");
    int semis = kSemitone[letter - 'A'];
    // The accidental may step outside the octave: "Cb4" gives -1 semitones, which the formula
    // below turns into the pitch of B3.
    if (i < token.size() && (token[i] == '#' || token[i] == 'b')) semis += token[i++] == '#' ? 1 : -1;
    // Exactly one character must be left, a digit from 0 to 8. The length is tested first, so a
    // token such as "C" fails before token[i] is read.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8')
      Fail(path, "bad step \"" + token + "\" (a note like C2 or F#3, x, X or .)");
    int octave = token[i] - '0';
    // Semitones from A4, which is 9 above C4. "A4" gives 9 + 0 - 9 = 0 and so 440 Hz; "C2" gives 0
    // - 24 - 9 = -33, about 65.4 Hz; "F#3" gives 6 - 12 - 9 = -15, about 185 Hz.
    int fromA4 = semis + 12 * (octave - 4) - 9;
    return {static_cast<float>(440.0 * std::pow(2.0, fromA4 / 12.0)), 1.0f};
  }

  MusicTrack ReadTrack(const json& obj, const std::string& path) const {
    RequireObject(obj, path);
    CheckKeys(obj, path,
              {"pattern", "wave", "freq", "length", "attack", "decay", "volume", "lowpass", "highpass",
               "vibratoRate", "vibratoDepth", "formants"});
    MusicTrack track;
    if (!obj.contains("wave")) Fail(Join(path, "wave"), "missing");
    // The voice must be read before the pattern, whose "x" and "X" steps copy its frequency.
    ReadVoice(obj, path, track.voice);
    track.voice.length = Number(obj, path, "length", 0, 0, kMaxSeconds);
    track.voice.volume = Number(obj, path, "volume", 1, 0, 4);
    track.voice.lowpass = Number(obj, path, "lowpass", 0, 0, kMaxHz);
    std::string pp = Join(path, "pattern");
    if (!obj.contains("pattern")) Fail(pp, "missing");
    if (!obj["pattern"].is_string()) Fail(pp, "expected a text, got " + TypeName(obj["pattern"]));
    // Steps are split at any run of whitespace, so spaces and line breaks may group them freely.
    std::istringstream tokens(obj["pattern"].get<std::string>());
    for (std::string t; tokens >> t;) track.steps.push_back(ReadStep(t, track.voice, pp));
    if (track.steps.empty()) Fail(pp, "has no steps");
    return track;
  }

  SoundRecipe ReadMusic(const std::string& name, const json& obj, const std::string& path) const {
    RequireObject(obj, path);
    CheckKeys(obj, path, {"bpm", "stepsPerBeat", "volume", "lowpass", "tracks"});
    SoundRecipe r;
    r.name = name;
    r.music = true;
    r.loop = true;
    float bpm = RequiredNumber(obj, path, "bpm", 30, 300);
    float perBeat = Number(obj, path, "stepsPerBeat", 4, 1, 8);
    // A fraction would give steps that don't line up with the beat.
    if (perBeat != std::floor(perBeat)) Fail(Join(path, "stepsPerBeat"), "expected a whole number");
    // At 120 bpm and 4 steps a beat a step lasts 60 / 120 / 4 = 0.125 s, so 16 steps loop after 2
    // s.
    r.stepSeconds = 60.0f / bpm / perBeat;
    r.volume = Number(obj, path, "volume", 1, 0, 1);
    r.lowpass = Number(obj, path, "lowpass", 0, 0, kMaxHz);
    std::string tp = Join(path, "tracks");
    if (!obj.contains("tracks")) Fail(tp, "missing");
    const json& tracks = obj["tracks"];
    if (!tracks.is_array()) Fail(tp, "expected a list, got " + TypeName(tracks));
    if (tracks.empty()) Fail(tp, "has no track");
    // The longest pattern sets the loop's length. With 16 steps, a pattern of 4 fits, while one of
    // 6 is refused because 16 % 6 is 4. The remainder can't divide by zero, as ReadTrack refuses a
    // pattern without steps.
    std::size_t steps = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      r.tracks.push_back(ReadTrack(tracks[i], tp + "/" + std::to_string(i)));
      steps = std::max(steps, r.tracks.back().steps.size());
    }
    // Shorter patterns repeat, so they must fit the longest a whole number of times.
    for (std::size_t i = 0; i < r.tracks.size(); ++i)
      if (steps % r.tracks[i].steps.size() != 0)
        Fail(tp + "/" + std::to_string(i) + "/pattern", std::to_string(r.tracks[i].steps.size()) +
                                                            " steps do not divide the loop of " +
                                                            std::to_string(steps));
    r.duration = r.stepSeconds * static_cast<float>(steps);
    if (r.duration > kMaxLoopSeconds)
      Fail(path, "the loop lasts " + FormatNumber(r.duration) + " s, more than 30");
    return r;
  }

  // Sounds and music share one set of names, because Find takes a name alone. Sounds are added
  // first, so a clash between the sections is reported at the music entry.
  void AddTo(SoundBank& bank, SoundRecipe recipe) const {
    if (recipe.name.empty()) Fail(recipe.music ? "/music" : "/sounds", "a name is empty");
    if (bank.index_.contains(recipe.name))
      Fail(Join(recipe.music ? "/music" : "/sounds", recipe.name), "the name is already used by a sound");
    bank.Add(std::move(recipe));
  }

  std::string file_;
};

SoundBank SoundBank::Parse(std::string_view text, std::string_view fileName) {
  json root;
  // With exceptions off, broken JSON comes back as a discarded value, and the error can then be
  // worded by DescribeJsonFault from the text itself.
  root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    throw std::runtime_error(DescribeJsonFault(fileName, text));
  }
  return SoundBankReader(fileName).Read(root);
}

SoundBank SoundBank::Load(const std::filesystem::path& file) {
  // Binary mode hands the bytes to the parser without line ending translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.filename().string() + ": cannot be read (" + file.string() + ")");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.filename().string());
}

SoundBank SoundBank::LoadContent() {
  return Load(ContentDir() / "sounds.json");
}

void SoundBank::Add(SoundRecipe recipe) {
  // The index entry goes in first: it needs the name before the recipe is moved away, and the size
  // before it grows. emplace keeps an existing entry, so a repeated name would leave the new
  // recipe out of reach by name; AddTo rules that out beforehand.
  index_.emplace(recipe.name, static_cast<int>(recipes_.size()));
  recipes_.push_back(std::move(recipe));
}

SoundId SoundBank::Find(std::string_view name) const {
  // The transparent hash and comparison let the map search by string_view without building a
  // std::string.
  auto it = index_.find(name);
  return it == index_.end() ? SoundId{} : At(it->second);
}

SoundId SoundBank::At(int index) const {
  // The id's name views the string inside the recipe, so adding a recipe after ids are given out
  // could leave them dangling when the vector grows. An index out of range, -1 included, throws
  // std::out_of_range.
  return SoundId{index, recipes_.at(index).name};
}

// Throws for an invalid id, as At does. It must leave the bank unchanged, since SdlMixerBackend
// calls it from its helper thread as well as on a sound's first use.
std::vector<std::int16_t> SoundBank::Render(SoundId id) const {
  return RenderRecipe(recipes_.at(id.index), kSampleRate);
}

}  // namespace vorlix

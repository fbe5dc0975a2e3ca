// The sound front: switches, unknown names, music resumption, the synthesized bank and its content
// checks, and the SDL_mixer backend on the dummy driver.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

using Kind = AudioCall::Kind;

// Settings in a map: enough for the sound switches (the real store is SQLite, tested on its own).
class FakeStore : public SettingsStore {
 public:
  // The default comes back both for a missing key and for a value of another type: a stored 0.0f
  // read as an int gives def, not 0.
  int GetInt(std::string_view key, int def) const override {
    auto it = values.find(key);
    return it != values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : def;
  }
  float GetFloat(std::string_view key, float def) const override {
    auto it = values.find(key);
    return it != values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                           : def;
  }
  // The result is a copy, so it stays valid after the stored value changes.
  std::string GetString(std::string_view key, std::string_view def) const override {
    auto it = values.find(key);
    return it != values.end() && std::holds_alternative<std::string>(it->second)
               ? std::get<std::string>(it->second)
               : std::string(def);
  }
  // Setting a key replaces its value and its type, so a later getter of the old type falls back to
  // its default. The key is copied into a string because the map owns its keys.
  void SetInt(std::string_view key, int value) override { values[std::string(key)] = value; }
  void SetFloat(std::string_view key, float value) override { values[std::string(key)] = value; }
  void SetString(std::string_view key, std::string_view value) override {
    values[std::string(key)] = std::string(value);
  }
  bool HasKey(std::string_view key) const override { return values.find(key) != values.end(); }
  // Entries come out in key order, as the map keeps them.
  std::vector<Entry> List() const override {
    std::vector<Entry> out;
    for (const auto& [k, v] : values) out.push_back({k, v});
    return out;
  }

  // The transparent comparison lets find take a string_view without building a string first. The
  // map is open so that tests can plant values of the wrong type directly.
  std::map<std::string, Value, std::less<>> values;
};

// Loaded once on first use and then shared, so the tests do not parse the content again for each
// manager. It is const, so no test can change it for another.
const SoundBank& ContentBank() {
  static const SoundBank bank = SoundBank::LoadContent();
  return bank;
}

// The game's bank, a recording backend, a fake store and a captured log.
struct SoundFixture : ::testing::Test {
  // Capturing starts before a manager exists, so lines written while one is being made are counted
  // as well.
  void SetUp() override {
    log.SetQuiet(true);
    log.StartCapture();
  }
  // Each call destroys the previous manager and builds a new one, which reads its switches from
  // the store again. The backend and its recorded calls carry over, so a test that calls this
  // repeatedly must clear them itself.
  SoundManager& Make() {
    manager.emplace(*backend, ContentBank(), store, log);
    return *manager;
  }

  // Order matters here: the manager holds on to the members above it, and being declared last it
  // is destroyed first, while they still exist.
  Log log;
  FakeStore store;
  std::unique_ptr<HeadlessAudioBackend> backend = MakeHeadlessAudioBackend();
  std::optional<SoundManager> manager;
};

TEST_F(SoundFixture, StoredSwitchesDecideWhatIsHeard) {
  struct Case {
    const char* what;
    std::optional<SettingsStore::Value> sound, music;
    bool soundOn, musicOn;
  };
  // A stored integer 0 is what turns a switch off. 7 and -3 leave it on, and a text "0" or a float
  // 0.0 is not an integer, so the default, on, is used.
  const Case cases[] = {
      {"nothing stored means both on", {}, {}, true, true},
      {"both on", 1, 1, true, true},
      {"sound off", 0, 1, false, true},
      {"music off", 1, 0, true, false},
      {"both off", 0, 0, false, false},
      {"a stray number keeps the switch on", 7, -3, true, true},
      {"a value of another type reads as missing", std::string("0"), 0.0f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one store, so the keys of the previous case must go; a case with an empty
    // optional writes no key at all.
    store.values.clear();
    if (c.sound) store.values["sound"] = *c.sound;
    if (c.music) store.values["music"] = *c.music;
    backend->ClearCalls();
    SoundManager& sound = Make();
    EXPECT_EQ(sound.IsSound(), c.soundOn);
    EXPECT_EQ(sound.IsMusic(), c.musicOn);
    sound.PlaySound("Punch");
    sound.PlayBG("menu");
    // Both requests are made in every case, so a switch that is off has to show as a count of 0
    // and not as a missing request.
    EXPECT_EQ(backend->Count(Kind::Play, "Punch"), c.soundOn ? 1 : 0);
    EXPECT_EQ(backend->Count(Kind::PlayMusic, "menu"), c.musicOn ? 1 : 0);
    sound.StopSound("menu");  // leave no music for the next case's backend state
  }
}

TEST_F(SoundFixture, SwitchingFlipsStoresAndReturnsTheNewState) {
  SoundManager& sound = Make();
  // With an empty store the switch starts on, so the first flip gives false. The default of -1
  // below tells a stored 0 from a key that was not written.
  EXPECT_FALSE(sound.SwitchSound());
  EXPECT_EQ(store.GetInt("sound", -1), 0);
  EXPECT_FALSE(sound.IsSound());
  EXPECT_TRUE(sound.SwitchSound());
  EXPECT_EQ(store.GetInt("sound", -1), 1);

  EXPECT_FALSE(sound.SwitchMusic());
  EXPECT_EQ(store.GetInt("music", -1), 0);
  EXPECT_TRUE(sound.SwitchMusic());
  EXPECT_EQ(store.GetInt("music", -1), 1);

  // A new manager on the same store (the next start of the game) reads what was stored.
  sound.SwitchSound();
  // Built beside the first manager instead of through Make, which would destroy it. The sound
  // switch was just left off and the music switch was flipped twice, hence off and on.
  SoundManager next(*backend, ContentBank(), store, log);
  EXPECT_FALSE(next.IsSound());
  EXPECT_TRUE(next.IsMusic());
}

TEST_F(SoundFixture, SoundOffSilencesLoopsAndKeepsNewEffectsOut) {
  SoundManager& sound = Make();
  SoundId charge = sound.Resolve("charge");
  sound.PlaySound(charge);
  ASSERT_TRUE(backend->IsPlaying(charge));
  sound.SwitchSound();
  // Turning the switch off also ends what is already playing. Otherwise a looping charge would go
  // on with the sound switched off.
  EXPECT_FALSE(backend->IsPlaying(charge));
  // Both ways of asking, by resolved id and by name, have to respect the switch.
  sound.PlaySound(charge);
  sound.PlaySound("Punch");
  EXPECT_FALSE(backend->IsPlaying(charge));
  EXPECT_EQ(backend->Count(Kind::Play, "Punch"), 0);
  sound.SwitchSound();
  sound.PlaySound("Punch");
  EXPECT_EQ(backend->Count(Kind::Play, "Punch"), 1);
  sound.StopSound(charge);
  // The count covers the whole test: silencing through the switch was not recorded as a Stop of
  // this sound, while the explicit StopSound reached the backend although the loop had already
  // ended.
  EXPECT_EQ(backend->Count(Kind::Stop, "charge"), 1);
}

TEST_F(SoundFixture, MusicResumesTheLastRequestedTrackWhenSwitchedBackOn) {
  SoundManager& sound = Make();
  // The manager remembers the last requested track apart from what is heard. The steps below
  // change one while the other stays, so their order matters.
  sound.PlayBG("menu");
  EXPECT_EQ(backend->Music(), "menu");

  sound.SwitchMusic();
  EXPECT_EQ(backend->Music(), "");
  sound.PlayBG("gameplay");  // asked for while off: remembered, not heard
  EXPECT_EQ(backend->Count(Kind::PlayMusic, "gameplay"), 0);
  // The track asked for while the music was off comes back, not the one that was playing when it
  // was switched off.
  sound.SwitchMusic();
  EXPECT_EQ(backend->Music(), "gameplay");

  // The slot machine swaps tracks by stopping the menu's and starting its own.
  sound.PlayBG("menu");
  // StopSound takes music names as well, and stopping a track also makes the manager forget it, as
  // the end of this test shows.
  sound.StopSound("menu");
  EXPECT_EQ(backend->Music(), "");
  sound.PlayBG("SlotMachineBG");
  EXPECT_EQ(backend->Music(), "SlotMachineBG");

  // Asking again for the track that plays does not restart it.
  backend->ClearCalls();
  sound.PlayBG("SlotMachineBG");
  EXPECT_TRUE(backend->Calls().empty());

  // A track stopped on purpose is not brought back by the switch.
  sound.StopSound("SlotMachineBG");
  // Off and on again. The zero count below runs from the last ClearCalls, so it covers both flips.
  sound.SwitchMusic();
  sound.SwitchMusic();
  EXPECT_EQ(backend->Music(), "");
  EXPECT_EQ(backend->Count(Kind::PlayMusic, "SlotMachineBG"), 0);
}

TEST_F(SoundFixture, UnknownNamesAreLoggedOnceAndChangeNothing) {
  SoundManager& sound = Make();
  // Real music is started first, so the test can see that an unknown name given to PlayBG or
  // StopSound leaves the current track alone.
  sound.PlayBG("menu");
  backend->ClearCalls();
  // Nine calls by name, then a Resolve and a play by id, must together leave one log line for this
  // name. A missing sound asked for every frame would otherwise flood the log.
  for (int i = 0; i < 3; ++i) {
    sound.PlaySound("NoSuchSound");
    sound.StopSound("NoSuchSound");
    sound.PlayBG("NoSuchSound");
  }
  SoundId id = sound.Resolve("NoSuchSound");
  sound.PlaySound(id);
  sound.PlaySound("OtherMissing");
  EXPECT_FALSE(id.Valid());
  EXPECT_EQ(log.Count("\"NoSuchSound\""), 1);
  EXPECT_EQ(log.Count("\"OtherMissing\""), 1);
  EXPECT_TRUE(backend->Calls().empty());
  EXPECT_EQ(backend->Music(), "menu");
}

TEST_F(SoundFixture, ResolvedIdsPlayTheNamedSound) {
  SoundManager& sound = Make();
  SoundId strong = sound.Resolve("PunchStrong");
  ASSERT_TRUE(strong.Valid());
  sound.PlaySound(strong);
  sound.StopSound(strong);
  // The full list is compared, so an extra call or a swapped order fails too.
  EXPECT_EQ(backend->Calls(),
            (std::vector<AudioCall>{{Kind::Play, "PunchStrong"}, {Kind::Stop, "PunchStrong"}}));
  EXPECT_EQ(log.Captured().size(), 0u);
}

// Every name the game plays, and each character's voice (the roster's member names).
const char* const kEffects[] = {
    "Punch",         "PunchStrong", "Punch0",         "charge",         "charge1",          "goku_skill1",
    "frieze_skill1", "goku_skill2", "frieze_skill2",  "dash",           "goku_die",         "frieza_die",
    "goku_hamehame", "kamekame",    "goku_ha",        "goku_ha1",       "spiritbomb_start", "spiritbomb",
    "frieza_ulti",   "long_exp",    "piccolo1",       "skill_hit",      "button",           "Coin",
    "unlock",        "upgrade",     "SlotMachineRun", "SlotMachineWin", "SlotMachineLose"};
const char* const kVoices[] = {"GOKU0",   "Kirrilin",    "Piccolo",     "Piccolo1", "Pan",      "Kame",
                               "Tien",    "Vegeta",      "Yamcha",      "Raditz",   "Nappa",    "Dodoria",
                               "A16",     "A17",         "A18",         "A19",      "A20",      "Baby",
                               "Bardock", "Beezus",      "Broly",       "Burter",   "Buu",      "Cell",
                               "Cell1",   "Cell2",       "Commander",   "Dabura",   "Frieza",   "Frieza1",
                               "Ginyu",   "Gohan",       "Jeice",       "Recoome",  "Zarbon",   "MysticGohan",
                               "Santa",   "Goku_Pink",   "Goku_Blue",   "Goku_SS1", "Goku_SS3", "Goku_SS4",
                               "Gotenks", "Gotenks_SS1", "Gotenks_SS3", "Hit",      "Jirem",    "Taopaipai",
                               "Trunks",  "Trunks_SS1",  "Trunks_SS2",  "Uub",      "Vegito",   "Whis"};
const char* const kMusic[] = {"menu", "gameplay", "SlotMachineBG"};

// Validity is asserted before an id is used for further questions, so a missing name stops the
// test with that name instead of asking the bank about an invalid id.
TEST(SoundBankTest, ContentHasEverySoundTheGamePlays) {
  const SoundBank& bank = ContentBank();
  for (const char* name : kEffects) {
    SoundId id = bank.Find(name);
    ASSERT_TRUE(id.Valid()) << name;
    EXPECT_FALSE(bank.IsMusic(id)) << name;
  }
  for (const char* name : kVoices) EXPECT_TRUE(bank.Find(name).Valid()) << name;
  for (const char* name : kMusic) {
    SoundId id = bank.Find(name);
    ASSERT_TRUE(id.Valid()) << name;
    EXPECT_TRUE(bank.IsMusic(id) && bank.Loops(id)) << name;
    EXPECT_GE(bank.Duration(id), 2.0f) << name;
  }
  // Held sounds that are stopped later must loop, or they would fall silent while still held.
  for (const char* name : {"charge", "charge1", "spiritbomb"})
    EXPECT_TRUE(bank.Loops(bank.Find(name))) << name;
  EXPECT_FALSE(bank.Loops(bank.Find("Punch")));
  EXPECT_EQ(bank.Find("punch").Valid(), false);  // names match exactly
}

TEST(SoundBankTest, EverySoundRendersAudibleAtItsLength) {
  const SoundBank& bank = ContentBank();
  // Walking the bank by index covers sounds that are added to the content later, without a list to
  // keep up to date here.
  for (int i = 0; i < bank.Count(); ++i) {
    SoundId id = bank.At(i);
    SCOPED_TRACE(std::string(id.name));
    std::vector<std::int16_t> pcm = bank.Render(id);
    // The length is rounded, not cut: at 44100 samples per second a sound of 0.5 s has 22050
    // samples. Rounding absorbs a float product that falls just short of a whole number.
    ASSERT_EQ(pcm.size(), static_cast<std::size_t>(std::lround(bank.Duration(id) * SoundBank::kSampleRate)));
    int peak = 0;
    double energy = 0;
    // Peak and mean level are both needed, since one loud click in a silent sound would pass the
    // peak check alone. The cast to int matters for -32768, whose positive value does not fit in
    // 16 bits.
    for (std::int16_t s : pcm) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      energy += static_cast<double>(s) * s;
    }
    EXPECT_GT(peak, 8000);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(pcm.size())), 300.0);
  }
}

// Wraps the recipe as the single effect "t", so it must be an entry for "sounds", not for "music".
std::vector<std::int16_t> RenderOne(const std::string& recipe) {
  SoundBank bank = SoundBank::Parse(R"({"sounds": {"t": )" + recipe + "}}", "test.json");
  return bank.Render(bank.Find("t"));
}

TEST(SoundBankTest, LayersSoundAtTheirPitchWithinTheirEnvelope) {
  // 441 Hz for 1 s: 882 sign changes; the attack starts from silence and a late layer starts late.
  std::vector<std::int16_t> pcm =
      RenderOne(R"({"duration": 1, "wave": "sine", "freq": 441, "attack": 0.1, "decay": 0})");
  // 441 periods cross zero twice each, which gives 882; the tolerance covers the two ends. Zero
  // counts as positive, so the samples -5, 0, 5 make one change and not two.
  int crossings = 0;
  for (std::size_t k = 1; k < pcm.size(); ++k) crossings += (pcm[k - 1] < 0) != (pcm[k] < 0);
  EXPECT_NEAR(crossings, 882, 4);
  // Times in seconds become sample indexes, so 0.5 starts at 22050. The end must not lie past the
  // sound, as the index is not checked. The samples are captured by reference, so a later render
  // would be read instead.
  auto peakIn = [&](double from, double to) {
    int p = 0;
    for (auto k = static_cast<std::size_t>(from * 44100); k < static_cast<std::size_t>(to * 44100); ++k)
      p = std::max(p, std::abs(static_cast<int>(pcm[k])));
    return p;
  };
  // After 0.01 s a 0.1 s attack has barely begun. Asking for less than a fifth of the settled peak
  // leaves room for the envelope's shape.
  EXPECT_LT(peakIn(0, 0.01), peakIn(0.5, 0.6) / 5);

  pcm = RenderOne(R"({"duration": 0.5, "layers": [{"wave": "square", "freq": 200, "delay": 0.25}]})");
  // The window ends at sample 10584, shortly before the layer's start at 11025, so rounding of the
  // delay cannot disturb the check.
  EXPECT_EQ(*std::max_element(pcm.begin(), pcm.begin() + 0.24 * 44100), 0);
  EXPECT_GT(*std::max_element(pcm.begin() + 0.25 * 44100, pcm.end()), 8000);

  // A sweep from 200 to 800 Hz ends four times as fast as it starts.
  pcm = RenderOne(R"({"duration": 1, "wave": "sine", "freq": [200, 800], "attack": 0, "decay": 0})");
  auto crossingsIn = [&](std::size_t from, std::size_t to) {
    int c = 0;
    for (std::size_t k = from + 1; k < to; ++k) c += (pcm[k - 1] < 0) != (pcm[k] < 0);
    return c;
  };
  // Each window holds 4410 samples, a tenth of the sweep, and averages the pitch over it. The
  // first therefore lies above 200 Hz and the last below 800, which brings the ratio under 4.
  EXPECT_NEAR(static_cast<double>(crossingsIn(39690, 44100)) / crossingsIn(0, 4410), 3.8, 0.3);
}

TEST(SoundBankTest, LoopsJoinWithoutASeam) {
  // Neither loop holds a whole number of periods or notes, so a plain cut would jump at the seam.
  const char* recipes[] = {
      R"({"sounds": {"t": {"duration": 1, "loop": true, "wave": "triangle", "freq": 101.3, "attack": 0, "decay": 0}}})",
      R"({"music": {"t": {"bpm": 120, "tracks": [{"wave": "triangle", "freq": 101.3, "length": 3,
                                                   "pattern": "X . . ."}]}}})",
  };
  for (const char* recipe : recipes) {
    SCOPED_TRACE(recipe);
    SoundBank bank = SoundBank::Parse(recipe, "test.json");
    std::vector<std::int16_t> pcm = bank.Render(bank.Find("t"));
    // The largest step inside the sound is the yardstick for the seam. It must itself be small, or
    // a jump in the middle would excuse a jump at the join.
    int largestStep = 0;
    for (std::size_t k = 1; k < pcm.size(); ++k)
      largestStep = std::max(largestStep, std::abs(pcm[k] - pcm[k - 1]));
    EXPECT_LT(largestStep, 2000);  // a 100 Hz triangle moves about 290 per sample at full scale
    // When the sound loops, the first sample follows the last, so this is the step heard at the
    // join.
    EXPECT_LE(std::abs(pcm.front() - pcm.back()), largestStep);
  }
}

// One directory per process, named by its id, so test programs running side by side do not share
// files. Two objects alive in one process would share it, and the first one destroyed would delete
// it for both.
class TempDir {
 public:
  TempDir() : path_(std::filesystem::temp_directory_path() / ("vorlix_sound_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::filesystem::path Write(const std::string& text) const {
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before its path is handed back. A second call replaces the earlier text.
    std::ofstream(path_ / "sounds.json") << text;
    return path_ / "sounds.json";
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Turns the exception into text that can be searched. A load that succeeds gives "no error", which
// matches none of the expected messages, so a fault that goes unnoticed fails its case.
std::string LoadError(const std::filesystem::path& file) {
  try {
    SoundBank::Load(file);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(SoundBankTest, ContentFaultsNameTheFileThePathAndTheFault) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The paths follow the JSON downwards with list positions from 0, so /layers/1/wave is the
  // second layer. Patterns must fit the longest one evenly: 3 steps do not go into 4.
  const Case cases[] = {
      {R"({"sounds": {"Punch": {"duration": "short", "wave": "sine"}}})",
       "sounds.json: /sounds/Punch/duration: expected a number, got a text"},
      {R"({"sounds": {"Punch": {"wave": "sine"}}})", "sounds.json: /sounds/Punch/duration: missing"},
      {R"({"sounds": {"Punch": {"duration": 0.1, "wave": "sine", "durtion": 1}}})",
       "sounds.json: /sounds/Punch/durtion: unknown key"},
      {R"({"sound": {}})", "sounds.json: /sound: unknown key"},
      {R"({"sounds": {"Punch": {"duration": 0.1, "layers": [{"wave": "sine"}, {"wave": "kazoo"}]}}})",
       "sounds.json: /sounds/Punch/layers/1/wave: unknown wave \"kazoo\""},
      {R"({"sounds": {"Punch": {"duration": 0.1, "wave": "sine", "freq": [100]}}})",
       "sounds.json: /sounds/Punch/freq: expected [start, end]"},
      {R"({"sounds": {"Punch": {"duration": 0.1, "wave": "sine", "freq": [100, 90000]}}})",
       "sounds.json: /sounds/Punch/freq/1: must be between 1 and 22050, got 90000"},
      {R"({"sounds": {"Punch": {"duration": 0.1, "loop": 1, "wave": "sine"}}})",
       "sounds.json: /sounds/Punch/loop: expected true or false, got a number"},
      {R"({"sounds": {"Punch": {"duration": 0.1}}})", "sounds.json: /sounds/Punch: has no layer"},
      {R"({"sounds": {"Punch": {"duration": 0.1, "layers": [{"wave": "sine", "delay": 0.2}]}}})",
       "sounds.json: /sounds/Punch/layers/0/delay: starts after the sound has ended"},
      {R"({"music": {"menu": {"bpm": 100, "tracks": [{"wave": "saw", "pattern": "C2 . H2 ."}]}}})",
       "sounds.json: /music/menu/tracks/0/pattern: bad step \"H2\""},
      {R"({"music": {"menu": {"bpm": 100, "tracks": [{"wave": "saw", "pattern": "C2 . ."},
                                                    {"wave": "sine", "pattern": "x . x ."}]}}})",
       "sounds.json: /music/menu/tracks/0/pattern: 3 steps do not divide the loop of 4"},
      {R"({"music": {"menu": {"tracks": []}}})", "sounds.json: /music/menu/bpm: missing"},
      {R"({"sounds": {"menu": {"duration": 0.1, "wave": "sine"}},
           "music": {"menu": {"bpm": 100, "tracks": [{"wave": "sine", "pattern": "x"}]}}})",
       "sounds.json: /music/menu: the name is already used"},
      {R"({"sounds": {"Punch": )", "sounds.json: not valid JSON"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The text is searched for instead of compared, because the message may begin with the
    // temporary directory's path.
    EXPECT_NE(LoadError(dir.Write(c.text)).find(c.message), std::string::npos)
        << LoadError(dir.Write(c.text));
  }
  // The directory "nothing" is not created, so the read itself fails before any parsing.
  std::string missing = LoadError(dir.Path() / "nothing" / "sounds.json");
  EXPECT_NE(missing.find("sounds.json: cannot be read"), std::string::npos) << missing;
}

// SDL_mixer on the dummy driver: a real device backend with no sound card.
struct SdlAudioFixture : ::testing::Test {
  // The value is copied because the pointer from getenv may stop being valid once setenv runs. An
  // empty optional means the variable was not set, which differs from being set to an empty text.
  void SetUp() override {
    log.SetQuiet(true);
    log.StartCapture();
    const char* old = std::getenv("SDL_AUDIODRIVER");
    saved = old ? std::optional<std::string>(old) : std::nullopt;
  }
  // Runs even after a failed assertion, so the driver chosen by one test does not leak into later
  // tests of the same process.
  void TearDown() override {
    if (saved)
      setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

  Log log;
  std::optional<std::string> saved;
  // The three sounds differ on purpose: hum is a long effect that does not loop, buzz a short one
  // that does, and beat is music. As a fixture member the bank outlives the backends that the
  // tests create from it.
  SoundBank bank = SoundBank::Parse(R"({
      "sounds": {"hum": {"duration": 3, "wave": "saw", "freq": 110, "decay": 0},
                 "buzz": {"duration": 0.5, "loop": true, "wave": "square", "freq": 220, "decay": 0}},
      "music": {"beat": {"bpm": 120, "tracks": [{"wave": "sine", "freq": [150, 50], "pattern": "X . x ."}]}}})",
                                    "test.json");
};

TEST_F(SdlAudioFixture, DummyDriverPlaysStopsAndLoopsMusic) {
  // Set before the backend is made, because SDL looks at this variable when its audio starts.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<AudioBackend> audio = MakeSdlMixerBackend(log, bank);
  // An empty log shows that the device opened, since falling back to silence writes a line.
  EXPECT_EQ(log.Captured().size(), 0u) << (log.Captured().empty() ? "" : log.Captured()[0]);
  SoundId hum = bank.Find("hum"), buzz = bank.Find("buzz"), beat = bank.Find("beat");
  audio->Play(hum);
  audio->Play(buzz);
  audio->PlayMusic(beat);
  EXPECT_TRUE(audio->IsPlaying(hum));
  EXPECT_TRUE(audio->IsPlaying(beat));
  // This is real time. At 0.6 s the 3 s hum is still sounding, so it is Stop that ends it below
  // and not its own length.
  SDL_Delay(600);  // the looped effect outlives its 0.5 s
  EXPECT_TRUE(audio->IsPlaying(buzz));
  audio->Stop(hum);
  EXPECT_FALSE(audio->IsPlaying(hum));
  EXPECT_TRUE(audio->IsPlaying(beat));
  audio->StopAll();
  EXPECT_FALSE(audio->IsPlaying(buzz));
  EXPECT_TRUE(audio->IsPlaying(beat));  // effects only
  audio->StopMusic();
  EXPECT_FALSE(audio->IsPlaying(beat));
  audio->Play(SoundId{});  // an unresolved id is ignored
}

// Sounds are made on first use while a helper thread makes the rest: a sound asked for at once
// plays at once, whichever order the helper is in, and a backend closed mid-way closes cleanly.
TEST_F(SdlAudioFixture, SoundsAskedForBeforeTheHelperReachesThemPlayAtOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // How far the helper has got differs from run to run, so several rounds give different timings a
  // chance. Each round ends by destroying its backend, perhaps while the helper is still busy.
  for (int round = 0; round < 3; ++round) {
    std::unique_ptr<AudioBackend> audio = MakeSdlMixerBackend(log, bank);
    SoundId beat = bank.Find("beat"), hum = bank.Find("hum");
    audio->PlayMusic(beat);  // the last in the bank's order
    audio->Play(hum);
    EXPECT_TRUE(audio->IsPlaying(beat));
    EXPECT_TRUE(audio->IsPlaying(hum));
    EXPECT_FALSE(audio->IsPlaying(bank.Find("buzz")));  // made perhaps, never played
  }
  std::unique_ptr<AudioBackend> closedAtOnce = MakeSdlMixerBackend(log, bank);
  // Closing right after creation leaves the helper hardly any time, so the destructor has to cope
  // with unfinished work.
  closedAtOnce.reset();
  EXPECT_EQ(log.Captured().size(), 0u) << (log.Captured().empty() ? "" : log.Captured()[0]);
}

TEST_F(SdlAudioFixture, NoDeviceFallsBackToSilenceWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::unique_ptr<AudioBackend> audio = MakeSdlMixerBackend(log, bank);
  // An ASSERT, because the next line reads the first entry.
  ASSERT_EQ(log.Captured().size(), 1u);
  EXPECT_NE(log.Captured()[0].find("without sound"), std::string::npos);
  SoundId hum = bank.Find("hum");
  // The fallback is still a usable backend: callers need no null check, and playing or stopping
  // does nothing.
  audio->Play(hum);
  audio->PlayMusic(bank.Find("beat"));
  EXPECT_FALSE(audio->IsPlaying(hum));
  audio->Stop(hum);
  audio->StopMusic();
}

}  // namespace
}  // namespace vorlix

// The switches live in the player's real store and come back after a restart.
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"

namespace vorlix {
namespace {

TEST(SoundSwitches, PersistAcrossARestart) {
  // The directory is emptied first, because switches left by an earlier run with the same process
  // id would change the starting state. The name differs from TempDir's above, so the two cannot
  // delete each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("vorlix-sound-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Log log("test");
  log.SetQuiet(true);
  const SoundBank bank = SoundBank::LoadContent();
  auto backend = MakeHeadlessAudioBackend();
  {
    // The braces play the part of the restart: manager and store are destroyed, in that order,
    // before the same file is opened again. Nothing but the file and the recording backend lives
    // on.
    auto store = OpenSqliteStore(StoreFile(dir), log);
    SoundManager sound(*backend, bank, *store, log);
    EXPECT_FALSE(sound.SwitchSound());
    EXPECT_FALSE(sound.SwitchMusic());
  }
  {
    auto store = OpenSqliteStore(StoreFile(dir), log);
    SoundManager sound(*backend, bank, *store, log);
    EXPECT_FALSE(sound.IsSound());
    EXPECT_FALSE(sound.IsMusic());
    backend->ClearCalls();
    sound.PlaySound("Punch");
    EXPECT_TRUE(backend->Calls().empty());
    // Turning just the music back on leaves the two switches different, so the last check would
    // notice if they were mixed up.
    EXPECT_TRUE(sound.SwitchMusic());
  }
  auto store = OpenSqliteStore(StoreFile(dir), log);
  // Each default is the opposite of the expected value, so a missing key fails the check instead
  // of passing by luck.
  EXPECT_EQ(store->GetInt("music", 0), 1);
  EXPECT_EQ(store->GetInt("sound", 1), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vorlix

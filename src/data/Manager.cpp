/*
 * Keeps the tournament bracket and the online tracking record in memory, and writes the whole
 * record back to the settings store after a counted match, a reset or an online fight. Awake loads
 * both, and later calls work on those copies. Winning a match settles its round and fills the
 * opponents' slots of the next, while losing draws the remaining results. Once `isWin` or `isLose`
 * is set, further results are refused until a reset. An online fight updates its counts first,
 * then hands the favourite character to the score poster.
 */
#include "data/Manager.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "data/Constant.h"
#include "data/Economy.h"
#include "data/GameParameter.h"
#include "data/OnlineScorePoster.h"
#include "data/TextFormat.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/DeviceToast.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

// The first match of each round; the player always plays it (matches 0, 8, 12; 14 stands for the final).
constexpr std::array<int, 4> kFirstMatchOfRound = {0, 8, 12, 14};

constexpr int kAchievementWinTournament = 6;
constexpr int kDailyBattleTournament = 5;

// The upper bound of Range is exclusive, so the draw is 0 or 1 and each side wins half the time.
bool CoinIsHeads(Random& random) {
  return random.Range(0, 2) == 0;
}

}  // namespace

SettingsStore& Manager::Store() const {
  return engine().Get<SettingsStore>();
}

void Manager::Awake() {
  time().targetFrameRate = kTargetFrameRate;
  engine().DontDestroyOnLoad(gameObject());
  ReadDataTournament();
  ReadDataTracking();
}

// ---- scenes and small services ----

void Manager::LoadScene(TypeScene scene) {
  const std::string_view name = SceneName(scene);
  if (name.empty()) {
    log().Error("no scene for screen {}", static_cast<int>(scene));
    return;
  }
  engine().LoadScene(std::string(name));
}

void Manager::ShowMessage(std::string_view msg) {
  if (DeviceToast* toast = engine().Find<DeviceToast>()) {
    toast->Show(msg);
    return;
  }
  log().Info("message: {}", msg);
}

void Manager::CheckInternet(const std::function<void()>& hasConnected,
                            const std::function<void()>& noInternet) {
  Reachability* reach = engine().Find<Reachability>();
  if (reach && reach->Current() != Reachability::Status::NotReachable) {
    // Calling an empty std::function throws, so both callbacks are tested first; without
    // `noInternet` the player gets a message instead.
    if (hasConnected) hasConnected();
    return;
  }
  if (!reach) log().Warn("no reachability service: the network counts as unreachable");
  if (noInternet)
    noInternet();
  else
    ShowMessage(TrOr(engine(), "common.no_internet", kNoInternet.data()));
}

std::optional<std::string> Manager::GetAvatarSprite(std::string_view id) const {
  if (!characterAtlas || !characterAtlas->HasSprite(id)) return std::nullopt;
  return std::string(id);
}

std::optional<std::string> Manager::GetAvatarSprite(CHARACTER_TYPE type) const {
  const std::string_view name = CharacterName(type);
  // Falls through to the default avatar both when the type has no name and when the atlas has no
  // sprite of that name.
  if (!name.empty())
    if (auto sprite = GetAvatarSprite(name)) return sprite;
  return GetAvatarSprite(kDefaultAvatar);
}

std::optional<std::string> Manager::GetFlagSprite(std::string_view countryCode) const {
  std::string name(countryCode);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes. "VN" looks up the sprite "vn".
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name.empty() || !flagAtlas || !flagAtlas->HasSprite(name)) return std::nullopt;
  return name;
}

bool Manager::SetAvatarLocal(Image& tex) {
  const std::filesystem::path& dir = engine().config().dataDir;
  if (dir.empty()) return false;
  const std::filesystem::path file = dir / kAvatarFile;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;  // no login has saved one yet
  // The size is checked before reading, so an oversized file is never pulled into memory. The
  // error_code overloads report failure through `ec` instead of throwing.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxImageBytes) {
    log().Warn("avatar \"{}\" not shown: {}", kAvatarFile, ec ? ec.message() : "the file is too large");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log().Warn("avatar \"{}\" not shown: the file cannot be opened", kAvatarFile);
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Decodes into a local image, so a failure halfway cannot leave `tex` partly overwritten.
  Image decoded;
  std::string error;
  if (!DecodeImage(bytes, decoded, error)) {
    log().Warn("avatar \"{}\" not shown: {}", kAvatarFile, error);
    return false;
  }
  tex = std::move(decoded);
  return true;
}

// ---- the tournament record ----

void Manager::SetAside(std::string_view key, std::string_view damagedKey, std::string_view text,
                       std::string_view reason) {
  // Must run before the fresh record is saved under the original key, or the damaged text would be
  // lost. A later damaged record overwrites the one kept here.
  Store().SetString(damagedKey, text);
  log().Warn("stored record \"{}\" is unreadable ({}): kept under \"{}\", a fresh one replaces it", key,
             reason, damagedKey);
}

void Manager::ReadDataTournament() {
  SettingsStore& store = Store();
  if (store.HasKey(kTournamentKey)) {
    const std::string text = store.GetString(kTournamentKey);
    std::string error;
    if (auto record = ParseDataTournament(text, error)) {
      dataTournament = *record;
      return;
    }
    SetAside(kTournamentKey, kTournamentDamagedKey, text, error);
  }
  // Reached for a missing record as well as a damaged one. The draw is saved at once, so the next
  // start finds the same bracket instead of drawing another.
  dataTournament = DataTournament{};
  DrawField();
  SaveDataTournament();
}

void Manager::SaveDataTournament() {
  Store().SetString(kTournamentKey, ToJson(dataTournament));
}

// Fills slots 0 to 15 only; later slots are left alone. Each pick is erased from a local copy of
// the pool, so no pool entry is used twice. The order of the pool matters, since the first three
// slots draw from its head.
void Manager::DrawField() {
  const std::vector<CHARACTER_TYPE>& authored = Economy::Of(engine()).tournamentPool;
  std::vector<int> pool(authored.begin(), authored.end());
  Random& rng = random();
  auto take = [&](int from, int to) {
    const int pos = rng.Range(from, to);
    const int value = pool[pos];
    pool.erase(pool.begin() + pos);
    return value;
  };
  auto& slots = dataTournament.listPlayer;
  slots[0] = take(0, 6);  // the player's own slot: one of the first six of the pool
  slots[1] = take(0, 12);
  slots[2] = take(0, 12);
  // Positions 0 to 9 of what is left are skipped, so ten entries near the head never enter these
  // slots. The pool needs at least 26 entries: after the first 15 draws 11 remain, and the last
  // draw is Range(10, 11).
  for (int slot = 3; slot < 16; ++slot) slots[slot] = take(10, static_cast<int>(pool.size()));
}

void Manager::NextRoundTournament() {
  DataTournament& t = dataTournament;
  if (t.isWin || t.isLose) {
    log().Warn("tournament already over: a won match is not counted");
    return;
  }
  // The final has no entry in `listWin`, so `isWin` alone records its result, and `currentRound`
  // stays at 3.
  if (t.currentRound >= DataTournament::kFinalRound) {
    t.isWin = true;
    Constant::AddToCounter(engine(), GameParameter::ACHIEVEMENT[kAchievementWinTournament]);
    Constant::AddToCounter(engine(), GameParameter::DAILYQUEST[kDailyBattleTournament]);
    SaveDataTournament();
    return;
  }
  // `played` is at most 2 here, so `played + 1` stays inside the four-entry table; its last entry,
  // 14, ends the loop of round 2.
  const int played = t.currentRound++;
  const int first = kFirstMatchOfRound[played];
  t.listWin[first] = true;  // the player's match; the player's next slot is never written
  for (int m = first + 1; m < kFirstMatchOfRound[played + 1]; ++m) {
    const bool evenWins = CoinIsHeads(random());
    t.listWin[m] = evenWins;
    // The winner moves up to slot 16 + m. In round 1, match 9 pairs slots 18 and 19; heads copies
    // slot 18 into slot 25, the player's opponent in round 2.
    t.listPlayer[16 + m] = t.listPlayer[evenWins ? 2 * m : 2 * m + 1];
  }
  SaveDataTournament();
}

void Manager::LoseTournament() {
  DataTournament& t = dataTournament;
  if (t.isWin || t.isLose) {
    log().Warn("tournament already over: a lost match is not counted");
    return;
  }
  t.isLose = true;
  // A lost final leaves no results to draw. A loss in round 1 marks match 8 as lost and draws
  // matches 9 to 13.
  if (t.currentRound < DataTournament::kFinalRound) {
    const int first = kFirstMatchOfRound[t.currentRound];
    t.listWin[first] = false;
    // Shown on the bracket only: the slots of the later rounds stay as they are.
    for (int m = first + 1; m < DataTournament::kMatches; ++m) t.listWin[m] = CoinIsHeads(random());
  }
  t.currentRound = DataTournament::kFinalRound;
  SaveDataTournament();
}

// Allowed at any time, even in the middle of a bracket, whose results are then dropped.
void Manager::ResetTournament() {
  DataTournament& t = dataTournament;
  t.isWin = false;
  t.isLose = false;
  t.currentRound = 0;
  t.listWin.fill(false);
  DrawField();
  SaveDataTournament();
}

// ---- the online tracking record ----

void Manager::ReadDataTracking() {
  SettingsStore& store = Store();
  if (store.HasKey(kTrackingKey)) {
    const std::string text = store.GetString(kTrackingKey);
    std::string error;
    if (auto record = ParseDataTracking(text, error)) {
      // Padding right after loading lets other code index `characters` by any CHARACTER_TYPE
      // value.
      dataTracking = std::move(*record);
      // An older record knew fewer characters; the padded one is written at the next save.
      dataTracking.characters.resize(DataTracking::kCharacters, 0);
      return;
    }
    SetAside(kTrackingKey, kTrackingDamagedKey, text, error);
  }
  dataTracking = DataTracking{};
  SaveDataTracking();
}

void Manager::SaveDataTracking() {
  Store().SetString(kTrackingKey, ToJson(dataTracking));
}

void Manager::SaveDataTrackingOnline(std::string_view idCharacter, bool isWin) {
  DataTracking& d = dataTracking;
  // Guarantees that `index` below is in range and that the list is not empty, so `favourite` is
  // never -1.
  d.characters.resize(DataTracking::kCharacters, 0);
  // Counts stop at the largest int: one more would overflow into a record its own reader refuses.
  const auto addOne = [](int& count) {
    if (count < std::numeric_limits<int>::max()) ++count;
  };
  addOne(d.total);
  if (isWin) addOne(d.totalWin);
  const int index = CharacterFromName(idCharacter).value_or(GOKU0);
  addOne(d.characters[index]);
  // Computed after this fight is counted, so it can already make its character the favourite. The
  // record is also saved before posting.
  const int favourite = GetIndexMaxOfList(d.characters);
  SaveDataTracking();
  if (auto* poster = engine().Find<OnlineScorePoster>())
    poster->PostScoreOnlineMode(CharacterName(static_cast<CHARACTER_TYPE>(favourite)));
}

int Manager::GetIndexMaxOfList(const std::vector<int>& list) {
  if (list.empty()) return -1;
  int best = list[0];
  int result = 0;
  for (int i = 1; i < static_cast<int>(list.size()); ++i) {
    // `>=` moves the result to the later index on a tie: {2, 5, 5} gives 2, and a list of equal
    // values gives its last index.
    if (list[i] >= best) {
      best = list[i];
      result = i;
    }
  }
  return result;
}

}  // namespace vorlix

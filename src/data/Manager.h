#pragma once
// The global manager: the one object that lives for the whole run. It switches scenes, keeps the
// tournament bracket and the online tracking record (stored as JSON text), looks up avatar and
// flag sprites, holds the online opponent's profile, and offers every screen a short message and
// an internet check. Authored into the first scene, where the builder sets the atlases and isIos.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CharacterType.h"
#include "data/ManagerRecords.h"
#include "data/Singleton.h"
#include "data/SpriteLookup.h"

namespace vorlix {

class SettingsStore;

class Manager : public Singleton<Manager> {
 public:
  static constexpr std::string_view kTypeName = "Manager";
  static constexpr std::string_view kTournamentKey = "data_tournamentmode";
  static constexpr std::string_view kTrackingKey = "data_tracking";
  /// Where a stored record that could not be read is kept before a fresh one replaces it.
  static constexpr std::string_view kTournamentDamagedKey = "data_tournamentmode_damaged";
  static constexpr std::string_view kTrackingDamagedKey = "data_tracking_damaged";
  static constexpr std::string_view kAvatarFile = "avatarfb.png";
  static constexpr std::string_view kNoInternet = "No internet connection!";
  static constexpr std::string_view kDefaultAvatar = "char_default";
  static constexpr int kTargetFrameRate = 50;

  using DataTracking = vorlix::DataTracking;

  DataTracking dataTracking;
  DataTournament dataTournament;
  OpponentUser enemyOnline;                      ///< empty until the online opponent service fills it
  const SpriteLookup* characterAtlas = nullptr;  ///< set by the first scene's builder
  const SpriteLookup* flagAtlas = nullptr;       ///< set by the first scene's builder
  bool isIos = false;                            ///< set by the first scene's builder for the iOS build

  /// Sets the 50 frames per second target, keeps this object across scene loads and reads both
  /// stored records.
  void Awake() override;

  // ---- scenes and small services ----
  /// Replaces the current scene by `scene` at the end of this frame.
  void LoadScene(TypeScene scene);
  /// Shows `msg` as a short toast (the DeviceToast service; logged when there is none).
  void ShowMessage(std::string_view msg);
  /// Calls `hasConnected` when the network is reachable; otherwise `noInternet`, or, when none is
  /// given, shows "No internet connection!". No Reachability service counts as no network.
  void CheckInternet(const std::function<void()>& hasConnected, const std::function<void()>& noInternet = {});
  /// The sprite named `id` in the character atlas, or nothing.
  std::optional<std::string> GetAvatarSprite(std::string_view id) const;
  /// The sprite named as `type`'s member, else "char_default"; nothing when the atlas has neither.
  std::optional<std::string> GetAvatarSprite(CHARACTER_TYPE type) const;
  /// The flag sprite of `countryCode` (its lower-case form), or nothing.
  std::optional<std::string> GetFlagSprite(std::string_view countryCode) const;
  /// Decodes "avatarfb.png" of the data folder into `tex`. Returns false and leaves `tex` as it
  /// was when the file is absent (silently) or unreadable (logged).
  bool SetAvatarLocal(Image& tex);

  // ---- the tournament record ----
  /// Reads the stored bracket; a missing or unreadable one (logged) is replaced by a fresh draw.
  void ReadDataTournament();
  /// Writes the bracket under "data_tournamentmode".
  void SaveDataTournament();
  /// The player won the match of `currentRound`: the round's other matches are decided, or, after
  /// the final, the tournament is won. Ignored (logged) once the tournament is over.
  void NextRoundTournament();
  /// The player lost or quit the match of `currentRound`: the remaining results are drawn for the
  /// screen and the tournament ends. Ignored (logged) once the tournament is over.
  void LoseTournament();
  /// Starts a new tournament: a new draw of slots 0-15, round 0, no results.
  void ResetTournament();

  // ---- the online tracking record ----
  /// Reads the stored tracking record; a missing or unreadable one (logged) is replaced by a fresh
  /// one; a short `characters` list is padded with zeros.
  void ReadDataTracking();
  /// Counts one finished online fight with the character named `idCharacter` (value 0 when no
  /// member has that name), saves the record and posts the totals with the favourite character.
  void SaveDataTrackingOnline(std::string_view idCharacter, bool isWin);
  /// The index of the largest value, ties going to the later index; -1 for an empty list.
  static int GetIndexMaxOfList(const std::vector<int>& list);

 private:
  SettingsStore& Store() const;
  void DrawField();
  void SaveDataTracking();
  // Logs the damaged text of `key`, keeps it under `damagedKey`.
  void SetAside(std::string_view key, std::string_view damagedKey, std::string_view text,
                std::string_view reason);
};

}  // namespace vorlix

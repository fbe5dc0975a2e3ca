// The game's own backend server, started inside the game when no backend is configured: a player
// signs in through it (the code approved as the server's page would), plays an online fight, and
// the server keeps the result posted with the player's token.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>

#include "ServicesTestSupport.h"
#include "support/RunVorlix.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

struct PlayerRow {
  std::string name;
  int total = -1, wins = -1;
  std::string topCharacter;
};

std::vector<PlayerRow> Players(const fs::path& db) {
  std::vector<PlayerRow> rows;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(handle, "SELECT name, online_total, online_wins, top_character FROM players", -1, &stmt,
                     nullptr);
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
    rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_int(stmt, 1),
                    sqlite3_column_int(stmt, 2),
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))});
  sqlite3_finalize(stmt);
  sqlite3_close(handle);
  return rows;
}

// A script run draws every frame offscreen, so the runs use a small window to stay quick.
TEST(EmbeddedBackend, APlayerSignsInPlaysOnlineAndTheServerKeepsTheResult) {
  testing::TempDir dir;
  const fs::path data = dir.path() / "data";
  setenv("BROWSER", "/bin/true", 1);  // the sign-in page would open in the desktop's browser
  std::ofstream(dir.path() / "signin.txt")
      << "wait 2\nclick btnLoginFacebook\nwait 1\napprove Lan VN\nwait 8\nquit\n";
  testing::Outcome signIn = testing::RunVorlix(
      {"--headless", "--desktop-services", "--width", "320", "--height", "240", "--data-dir", data.string(),
       "--scene", "Menu", "--script", (dir.path() / "signin.txt").string()},
      dir.path());
  ASSERT_EQ(signIn.exitCode, 0) << signIn.err;
  testing::Outcome name =
      testing::RunVorlix({"--data-dir", data.string(), "store", "get", "fb_name"}, dir.path());
  EXPECT_EQ(name.out, "Lan\n") << name.err;
  testing::Outcome coins =
      testing::RunVorlix({"--data-dir", data.string(), "store", "get", "CurrentVang"}, dir.path());
  EXPECT_EQ(coins.out, "2000\n") << "the first sign-in pays 2000 coins";

  std::ofstream(dir.path() / "fight.txt") << "wait 60\nquit\n";
  testing::Outcome fight =
      testing::RunVorlix({"--headless", "--desktop-services", "--width", "320", "--height", "240",
                          "--data-dir", data.string(), "--mode", "online", "--hero", "GOKU0", "--autoplay",
                          "--seed", "3", "--script", (dir.path() / "fight.txt").string()},
                         dir.path());
  ASSERT_EQ(fight.exitCode, 0) << fight.err;

  const auto players = Players(data / "backend.sqlite");
  ASSERT_EQ(players.size(), 1u) << "the server knows the signed-in player";
  EXPECT_EQ(players[0].name, "Lan");
  EXPECT_EQ(players[0].total, 1) << "the online fight was posted with the player's token";
  EXPECT_EQ(players[0].topCharacter, "GOKU0");
}

}  // namespace
}  // namespace vorlix

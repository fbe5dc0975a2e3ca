/*
 * Checks the look of the fighters' skins and the stick skeleton that wears them. The skin tests
 * load skins.json once into a shared library and judge its colours by rough ranges, then give the
 * parser small JSON texts and compare the error messages. The skeleton tests put a StickSkeleton
 * on a model below a fighter root in a headless engine. They turn, pose, re-skin and move it, and
 * read back bone positions and afterimages. The skeleton only points to the shared library, which
 * therefore has to outlive it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "art/Skin.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"

namespace vorlix {
namespace {

// The skin name of every character of the roster.
const std::vector<std::string> kRosterSkins = {"Char_Goku2",
                                               "Char_Krillin",
                                               "Char_KingPiccolo",
                                               "Char_Piccolo",
                                               "Char_Pan",
                                               "Char_Roshi",
                                               "Char_Tien",
                                               "Char_Vegeta",
                                               "Char_Yamcha",
                                               "Char_Boss7_Raditz",
                                               "Char_Boss6_Nappa",
                                               "Char_Boss2_Dodoria",
                                               "A16",
                                               "A17",
                                               "A18",
                                               "A19",
                                               "A20",
                                               "Baby Vegeta",
                                               "Bardock",
                                               "Beerus",
                                               "Broly",
                                               "Char_Boss1_Burter",
                                               "Majibu",
                                               "Cell1",
                                               "Cell2",
                                               "Cell3",
                                               "Commander Red",
                                               "Dabura",
                                               "Frieza",
                                               "Frieza 1st Form",
                                               "Char_Boss3_Ginyu",
                                               "Gohan Kid",
                                               "Char_Boss4_Jeice",
                                               "Char_Boss5_Recoome",
                                               "Char_Boss9_Zarbon",
                                               "Char_MysticGohan",
                                               "Char_Santa",
                                               "Goku Black",
                                               "Goku Blue",
                                               "Gokuss1",
                                               "Gokuss3",
                                               "Gokuss4",
                                               "Gotenks",
                                               "Gotenksss1",
                                               "Gotenksss3",
                                               "Hit",
                                               "Jirem",
                                               "Taopaipai",
                                               "Trunks",
                                               "Trunksss1",
                                               "Trunksss2",
                                               "Uub",
                                               "Vegito Blue",
                                               "Whis"};

// Loads on the first call and hands out the same library after that. The first call comes from
// inside a test, when kRosterSkins is already built. If loading throws, the static stays unset and
// the next call tries again.
const SkinLibrary& Skins() {
  static const SkinLibrary lib = SkinLibrary::Load(ContentDir() / "skins.json", kRosterSkins);
  return lib;
}

// Red must lead both other channels by more than 0.25. A bright orange such as #ff8000, about (1,
// 0.5, 0), passes here as well, so this test does not tell red from orange.
bool Reddish(Color c) {
  return c.r > 0.55f && c.r > c.g + 0.25f && c.r > c.b + 0.25f;
}
// The window for green is what makes it orange: #ff8000 has green at about 0.5 and passes, while a
// pure red with green at 0 does not.
bool Orange(Color c) {
  return c.r > 0.85f && c.g > 0.35f && c.g < 0.65f && c.b < 0.3f;
}
// Green must be above 0.7 here and below 0.65 in Orange, so no colour counts as both.
bool Gold(Color c) {
  return c.r > 0.85f && c.g > 0.7f && c.b < 0.4f;
}
// A lead of 0.1 is enough, so pale and dull greens pass too: (0.5, 0.7, 0.5) does.
bool Green(Color c) {
  return c.g > c.r + 0.1f && c.g > c.b + 0.1f;
}
// Blue must lead red clearly but green by any amount, so a colour towards cyan such as (0.2, 0.7,
// 0.9) still counts.
bool Blue(Color c) {
  return c.b > c.r + 0.25f && c.b > c.g;
}
// Green below blue keeps yellow and orange out, and pure white fails too, as its green equals its
// blue.
bool Pink(Color c) {
  return c.r > 0.85f && c.b > 0.55f && c.g < c.b;
}
// All three channels must be high, so a strong tint in any one of them fails.
bool Whitish(Color c) {
  return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}
// Limits the sum, not the single channels: (0.1, 0.1, 0.15) passes with 0.35, and so does a dark
// blue of (0, 0, 0.35).
bool Dark(Color c) {
  return c.r + c.g + c.b < 0.4f;
}

// Equal sizes, together with finding each name below, mean that the library holds no skin outside
// the roster. A name listed twice would fail too, since it repeats its own look.
TEST(Skins, EveryRosterSkinIsPresentAndLooksDifferent) {
  EXPECT_EQ(kRosterSkins.size(), 54u);
  EXPECT_EQ(Skins().size(), kRosterSkins.size());
  // Two skins that only differ in their names would be the same figure on screen.
  std::set<std::string> looks;
  for (const std::string& name : kRosterSkins) {
    const Skin* s = Skins().Find(name);
    // A null skin would be dereferenced on the next line, so the test has to stop here.
    ASSERT_NE(s, nullptr) << name;
    const SkinColors& c = s->colors;
    // Joins what tells a figure apart into one text. to_string writes six decimals, so smaller
    // differences are lost. The outline colour is not part of it.
    std::string look;
    for (Color col : {c.skin, c.body, c.legs, c.belt, c.boots, c.gloves, c.hair, c.aura})
      look += std::to_string(col.r) + std::to_string(col.g) + std::to_string(col.b) + "/";
    look += std::to_string(s->height) + std::to_string(s->headSize) + std::string(BuildName(s->build)) +
            std::string(HairShapeName(s->hair));
    // Only the kind of an accessory counts, not its colour. Two skins that differ just in the
    // colour of a cape would be reported as the same look.
    for (const Accessory& a : s->accessories) look += std::string(AccessoryName(a.kind));
    // insert returns false in second when the text is already in the set, which means an earlier
    // skin looks the same.
    EXPECT_TRUE(looks.insert(look).second) << name << " looks like another skin";
  }
}

TEST(Skins, SignatureLooksOfTheCast) {
  // The checks are plain function pointers, so the lambdas in the table must not capture anything.
  struct Case {
    const char* name;
    bool (*check)(const Skin&);
    const char* what;
  } cases[] = {
      {"Char_Goku2",
       [](const Skin& s) {
         return Orange(s.colors.body) && Dark(s.colors.hair) && s.hair == HairShape::Spiky;
       },
       "orange gi, black spiky hair"},
      {"Gokuss1", [](const Skin& s) { return Gold(s.colors.hair) && s.hair == HairShape::SpikyGold; },
       "gold hair"},
      {"Gokuss3", [](const Skin& s) { return Gold(s.colors.hair) && s.hair == HairShape::LongSpiky; },
       "long gold hair"},
      {"Gotenksss1", [](const Skin& s) { return Gold(s.colors.hair); }, "gold hair"},
      {"Trunksss1", [](const Skin& s) { return Gold(s.colors.hair); }, "gold hair"},
      {"Gokuss4",
       [](const Skin& s) {
         return Reddish(s.colors.body) && Dark(s.colors.hair) && s.Has(AccessoryKind::Fur);
       },
       "red fur and black hair"},
      {"Goku Blue", [](const Skin& s) { return Blue(s.colors.hair); }, "blue hair"},
      {"Frieza",
       [](const Skin& s) {
         return Whitish(s.colors.body) && s.hair == HairShape::Dome && s.Has(AccessoryKind::Tail);
       },
       "white with a domed head and a tail"},
      {"Frieza 1st Form",
       [](const Skin& s) { return s.hair == HairShape::Horns && s.Has(AccessoryKind::Tail); },
       "horns and a tail"},
      {"Cell1", [](const Skin& s) { return Green(s.colors.body) && s.Has(AccessoryKind::Spots); },
       "green and spotted"},
      {"Cell3", [](const Skin& s) { return Green(s.colors.body) && s.Has(AccessoryKind::Spots); },
       "green and spotted"},
      {"Majibu", [](const Skin& s) { return Pink(s.colors.skin) && s.hair == HairShape::Tentacle; },
       "pink with a head tentacle"},
      {"Char_Piccolo",
       [](const Skin& s) {
         return Green(s.colors.skin) && s.Has(AccessoryKind::Turban) && s.Has(AccessoryKind::Cape);
       },
       "green with turban and cape"},
      {"Char_Krillin", [](const Skin& s) { return s.hair == HairShape::Bald && s.height < 0.9f; },
       "bald and short"},
      {"Char_Roshi", [](const Skin& s) { return s.Has(AccessoryKind::Beard) && s.Has(AccessoryKind::Shell); },
       "beard and shell"},
      {"Char_Vegeta", [](const Skin& s) { return Blue(s.colors.body) && s.hair == HairShape::WidowPeak; },
       "blue suit and widow-peak hair"},
      {"Char_Santa",
       [](const Skin& s) {
         return Reddish(s.colors.body) && s.Has(AccessoryKind::Beard) && s.Has(AccessoryKind::Hat);
       },
       "red with beard and hat"},
      {"Gohan Kid", [](const Skin& s) { return s.height < 0.8f && s.headSize > 1.1f; }, "a child"},
      {"Broly", [](const Skin& s) { return s.build == BodyBuild::Bulky && s.height > 1.2f; }, "huge"},
  };
  for (const Case& c : cases) {
    const Skin* s = Skins().Find(c.name);
    ASSERT_NE(s, nullptr) << c.name;
    // Find has given a skin by now, so the check may take it by reference. A failure prints the
    // look in words, because the result of the check is only true or false.
    EXPECT_TRUE(c.check(*s)) << c.name << " should read as: " << c.what;
  }
}

// Turns the parser's exception into text, so that good and bad content can be compared in the same
// way. Only ContentError is caught; an exception of another type leaves the function and fails the
// test.
std::string SkinError(const std::string& text, const std::vector<std::string>& required = {}) {
  try {
    // The text comes from memory. The file name is passed along to appear at the front of the
    // messages, and no such file is opened.
    SkinLibrary::Parse(text, "skins.json", required);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "no error";
}

TEST(Skins, BadContentStopsWithFilePathAndFault) {
  // Legs and gloves are not given, and the text built from this still parses, so those two colours
  // may be left out.
  const std::string colors =
      R"("colors": {"skin": "#ffffff", "body": "#ff8000", "belt": "#0000ff", "boots": "#000080", "hair": "#000000",
                    "outline": "#101010", "aura": "#ffffff"})";
  // Builds a file with the single skin Goku. The extra text goes in after the last member and so
  // must begin with a comma, while c replaces the whole colors member. The hair inside colors is a
  // colour, the one outside is a shape.
  auto one = [&](const std::string& extra, const std::string& c = "") {
    return R"({"skins": {"Goku": {)" + (c.empty() ? colors : c) + R"(, "build": "normal", "hair": "spiky")" +
           extra + "}}}";
  };
  // The unchanged text must parse, or the faults below could not be put down to the one thing each
  // case alters.
  EXPECT_EQ(SkinError(one("")), "no error");
  struct Case {
    std::string text;
    std::vector<std::string> required;
    std::string message;
  } cases[] = {
      {one(R"(, "cape": true)"), {}, "skins.json: /skins/Goku: unknown key \"cape\""},
      {one(R"(, "height": "tall")"), {}, "skins.json: /skins/Goku/height: expected a number"},
      {one(R"(, "height": 3)"), {}, "skins.json: /skins/Goku: height must lie between"},
      {one(R"(, "accessories": [{"kind": "jetpack", "color": "#ffffff"}])"),
       {},
       "skins.json: /skins/Goku/accessories/0: unknown accessory \"jetpack\""},
      {one(R"(, "accessories": [{"kind": "tail"}])"),
       {},
       "skins.json: /skins/Goku/accessories/0: missing key \"color\""},
      {one("", R"("colors": {"skin": "white"})"),
       {},
       "skins.json: /skins/Goku/colors: colour \"skin\" must be written"},
      {one("", R"("colors": {"skin": "#ffffff", "hiar": "#000000"})"),
       {},
       "skins.json: /skins/Goku/colors: unknown key \"hiar\""},
      {one(""), {"Goku", "Vegeta"}, "skins.json: /skins: missing skin \"Vegeta\""},
  };
  for (const Case& c : cases) {
    const std::string error = SkinError(c.text, c.required);
    // Looks for a part of the message, so an expected text may stop early, as the one for height
    // does before its limits. The case with the misspelt key also lacks a body colour, yet the
    // unknown key is what must be reported.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

// Root and model are separate objects because a turn of either one must mirror the figure. The raw
// pointers refer to objects in the engine's scene and are good only while that scene stays loaded.
class SkeletonTest : public ::testing::Test {
 protected:
  SkeletonTest() {
    engine.RegisterScene("S", [](Scene&) {});
    // The scene has to be active before the next line creates objects in it, so it is loaded at
    // once and not by a later frame.
    engine.LoadSceneNow("S");
    root = &engine.activeScene()->Create("Fighter");
    model = &engine.activeScene()->Create("Model", root);
    skeleton = &model->AddComponent<StickSkeleton>();
    // SetSkin looks names up through this pointer, so it is set before any test body runs. The
    // library is a function static and outlives the fixture.
    skeleton->skins = &Skins();
  }
  Engine engine{EngineConfig::Headless()};
  GameObject* root;
  GameObject* model;
  StickSkeleton* skeleton;
};

TEST_F(SkeletonTest, BoneWorldPositionsMirrorWithTheFacing) {
  // The model sits at its parent's origin, so while it is unturned a world position is simply (2,
  // 1) plus the local one.
  root->transform().localPosition = {2, 1, 0};
  // The hand must be well away from the body's axis, or its mirror image would land in nearly the
  // same place and the checks would prove little.
  skeleton->Pose(BoneId::UpperArmR).rotation = -90;  // reach forward
  const Vector2 facingRight = skeleton->BoneWorldPosition(BoneId::HandR);
  const Vector2 local = skeleton->BoneLocalPosition(BoneId::HandR);
  EXPECT_NEAR(facingRight.x, 2 + local.x, 1e-4f);
  EXPECT_NEAR(facingRight.y, 1 + local.y, 1e-4f);
  // Makes sure of that distance: the hand is more than 0.4 in front of the root at x = 2.
  EXPECT_GT(facingRight.x, 2.4f);

  model->transform().localRotation = {0, 180, 0};  // facing left, as the fighter turns its model
  const Vector2 facingLeft = skeleton->BoneWorldPosition(BoneId::HandR);
  // A half turn about y negates the local x. With a local x of 0.5 the hand would go from 2.5 to
  // 1.5, while y stays.
  EXPECT_NEAR(facingLeft.x, 2 - local.x, 1e-4f);
  EXPECT_NEAR(facingLeft.y, facingRight.y, 1e-4f);

  engine.StepFrames(1);  // the per-frame positions the renderer reads follow too
  EXPECT_TRUE(skeleton->mirrored());
  // worldEnds is filled as frames run, unlike BoneWorldPosition, which has followed the turn
  // without one. Its index is the number of the bone.
  EXPECT_NEAR(skeleton->worldEnds()[static_cast<std::size_t>(BoneId::HandR)].x, facingLeft.x, 1e-4f);

  // Turning the parent instead mirrors the same way; turning both faces right again.
  model->transform().localRotation = {};
  root->transform().localRotation = {0, 180, 0};
  EXPECT_NEAR(skeleton->BoneWorldPosition(BoneId::HandR).x, facingLeft.x, 1e-4f);
  // Two half turns add up to 360 degrees, so the facing has to come from both transforms together
  // and not from the model alone.
  model->transform().localRotation = {0, 180, 0};
  EXPECT_NEAR(skeleton->BoneWorldPosition(BoneId::HandR).x, facingRight.x, 1e-4f);
}

TEST_F(SkeletonTest, SkinsSetTheProportionsOfTheSetupPose) {
  ASSERT_TRUE(skeleton->SetSkin("Char_Goku2"));
  // Head and foot are measured now because SetSkin below changes the proportions of this same
  // skeleton.
  const float gokuTop = skeleton->BoneLocalPosition(BoneId::Head).y;
  const float gokuFeet = skeleton->BoneLocalPosition(BoneId::FootR, 0).y;
  ASSERT_TRUE(skeleton->SetSkin("Char_Krillin"));
  EXPECT_EQ(skeleton->skin()->name, "Char_Krillin");
  // Compares the distance from foot to head, so moving the whole figure up or down would not
  // affect the result. If the first skin measured 1.6, this one would have to stay under 1.44.
  EXPECT_LT(skeleton->BoneLocalPosition(BoneId::Head).y - skeleton->BoneLocalPosition(BoneId::FootR, 0).y,
            (gokuTop - gokuFeet) * 0.9f);

  // Capture has to be on before the failing call, or its message could not be found afterwards.
  engine.log().StartCapture();
  // An unknown name returns false, logs a line and leaves the skin worn so far in place.
  EXPECT_FALSE(skeleton->SetSkin("Char_Nobody"));
  EXPECT_EQ(skeleton->skin()->name, "Char_Krillin");
  EXPECT_TRUE(engine.log().Contains("no skin \"Char_Nobody\""));

  skeleton->Pose(BoneId::Spine).rotation = 40;
  skeleton->Pose(BoneId::Hips).offset = {0.3f, 0};
  // Must undo both kinds of change made above, a rotation and an offset.
  skeleton->SetToSetupPose();
  // Compares with the bone's own setup angle and not with 0, so the check holds whatever that
  // angle is.
  EXPECT_FLOAT_EQ(skeleton->pose(BoneId::Spine).rotation, StickSkeleton::SetupRotation(BoneId::Spine));
  EXPECT_FLOAT_EQ(skeleton->pose(BoneId::Hips).offset.x, 0);
}

TEST_F(SkeletonTest, AfterimageKeepsRecentPosesOnlyWhileOn) {
  // The trail is off unless asked for: frames alone must not collect any copies.
  engine.StepFrames(10);
  EXPECT_EQ(skeleton->ghostCount(), 0);

  skeleton->SetGhost(true);
  for (int i = 0; i < 20; ++i) {  // 0.4 s moving right at 5 units a second
    // The root moves before the frame runs, so every recorded pose is at a new place, 0.1 to the
    // right of the last.
    root->transform().localPosition.x += 0.1f;
    engine.StepFrames(1);
  }
  // The trail must be full and no longer than ghostCopies, although 20 frames have run. A short
  // trail would leave the loop below with little or nothing to compare.
  ASSERT_EQ(skeleton->ghostCount(), skeleton->ghostCopies);
  // Copy 0 is the newest and higher numbers are older. Both comparisons are strict, so the
  // movement above is needed: a fighter standing still would give equal x values.
  for (int i = 1; i < skeleton->ghostCount(); ++i) {
    EXPECT_LT(skeleton->Ghost(i).alpha, skeleton->Ghost(i - 1).alpha) << "older copies are fainter";
    EXPECT_LT(skeleton->Ghost(i).start[0].x, skeleton->Ghost(i - 1).start[0].x) << "and trail behind";
  }
  // The newest copy must be more than half opaque, or the trail could pass the order check while
  // hardly visible.
  EXPECT_GT(skeleton->Ghost(0).alpha, 0.5f);

  skeleton->SetGhost(false);
  // Three frames are 0.06 s, too short for the copies to have faded.
  engine.StepFrames(3);
  EXPECT_GT(skeleton->ghostCount(), 0) << "switching off fades the trail out";
  // Now 13 frames, or 0.26 s, after switching off, the last copy must be gone.
  engine.StepFrames(10);
  EXPECT_EQ(skeleton->ghostCount(), 0);
  // Further frames must not start the trail again while it is off.
  engine.StepFrames(20);
  EXPECT_EQ(skeleton->ghostCount(), 0);
}

}  // namespace
}  // namespace vorlix

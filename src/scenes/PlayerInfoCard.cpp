/*
 * Lays out a hero card and hands its widgets to a PlayerInfo component, which holds pointers to
 * the images and lists of sprite names to choose from. Nothing about a particular hero is set
 * here: the bars start empty and the icons have no sprite yet.
 */
#include "scenes/PlayerInfoCard.h"

#include <string>

#include "art/FlagArt.h"
#include "data/CharacterType.h"
#include "data/Strings.h"
#include "modes/PlayerInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "scenes/UiBuild.h"

namespace vorlix {

namespace {

/// One stat row: its label, the second bar behind and the main bar in front.
void Bar(Scene& s, GameObject& card, const std::string& label, float y, Color color, UIImage*& main,
         UIImage*& second) {
  // Both boxes are placed from the card's top left corner and share y, which keeps the label level
  // with its bar.
  UIRect& name = UiBox(s, "label", card, {0, 1}, {40, y}, {70, 20});
  UiLabel(s, name.gameObject(), label, 17, Rgb(190, 200, 230)).outline = false;
  UIRect& track = UiBox(s, "track", card, {0, 1}, {185, y}, {200, 13});
  auto& back = track.gameObject().AddComponent<UIImage>();
  back.shape = ImageShape::RoundedRect;
  back.cornerRadius = 6;
  back.color = {1, 1, 1, 0.12f};
  auto fill = [&](const char* n, Color c) {
    UIImage& img = UiFill(s, track.gameObject(), n, ImageShape::RoundedRect, c, 2);
    img.cornerRadius = 5;
    img.fillMethod = FillMethod::Horizontal;
    img.SetFillAmount(0);
    return &img;
  };
  // Created before the main bar so that it is drawn beneath it; swapping the two lines would put
  // the faint bar on top.
  second = fill("second", {color.r, color.g, color.b, 0.35f});
  main = fill("main", color);
}

}  // namespace

// The card keeps the address of the roster, so the roster must outlive it.
PlayerInfo& BuildPlayerInfoCard(Scene& s, GameObject& parent, Vector2 pos, const HeroDataStore& roster) {
  UIRect& box = UiBox(s, "PlayerInfo", parent, {0.5f, 1}, pos, {400, 60});
  GameObject& card = box.gameObject();
  auto& info = card.AddComponent<PlayerInfo>();
  info.dataStorage = &roster;
  Bar(s, card, Tr(s.engine(), "card.hp"), -10, Rgb(90, 220, 120), info.processHP, info.processHP1);
  Bar(s, card, Tr(s.engine(), "card.sp"), -30, Rgb(90, 170, 255), info.processSP, info.processSP1);
  Bar(s, card, Tr(s.engine(), "card.atk"), -50, Rgb(255, 140, 70), info.processDamage, info.processDamage1);
  UIRect& rank = UiBox(s, "rank", card, {1, 1}, {-100, -30}, {44, 44});
  info.rank = &rank.gameObject().AddComponent<UIImage>();
  // The loop includes kTopBadge, so the list has kTopBadge + 1 names and a badge number is its own
  // index.
  for (int i = 0; i <= PlayerInfo::kTopBadge; ++i)
    info.rankList.push_back(kRankBadgePrefix + std::to_string(i));
  auto icon = [&](const char* name, float x) {
    UIRect& r = UiBox(s, name, card, {1, 1}, {x, -44}, {28, 28});
    return &r.gameObject().AddComponent<UIImage>();
  };
  info.ultimate1 = icon("ultimate1", -56);
  info.ultimate2 = icon("ultimate2", -22);
  // Walks the enum by number, so the values from KAME to KAME_PURPLE must stay contiguous. An
  // entry's index is its value minus KAME.
  for (int k = KAME; k <= KAME_PURPLE; ++k)
    info.ult1Spr.push_back("ult1_" + std::string(Ultimate1Name(static_cast<ULTIMATE_TYPE1>(k))));
  for (int k = 0; k < 16; ++k) {
    const std::string_view n = Ultimate2Name(static_cast<ULTIMATE_TYPE2>(k));
    // A value without a name still adds an empty entry. Skipping it would shift later sprites: if
    // 3 had no name, the sprite of 4 would land at index 3.
    info.ult2Spr.push_back(n.empty() ? std::string() : "ult2_" + std::string(n));
  }
  return info;
}

}  // namespace vorlix

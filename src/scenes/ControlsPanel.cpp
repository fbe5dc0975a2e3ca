/*
 * Builds the extra entries at the foot of the settings panel, and the full-screen controls page
 * that one of them opens. BuildControlsEntries first has BuildPage put the hidden page under the
 * panel's dimmed screen, then adds the buttons and hands their listeners the page to open or the
 * progress transfer to run. The page gets one row per fight action, and a row's key or pad button
 * asks it to listen for a new binding by the row's index. The listeners hold plain references, so
 * the page and the setting must live as long as the buttons.
 */
#include "scenes/ControlsPanel.h"

#include <string>

#include "data/Strings.h"
#include "fight/FightControls.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "scenes/TouchLayoutPanel.h"
#include "scenes/UiBuild.h"
#include "ui/ControlsPage.h"
#include "ui/Setting.h"

namespace vorlix {
namespace {

constexpr Color kGoldText{1, 0.84f, 0.35f, 1};

// Returns the label empty for the caller to fill; padName and status are left empty here and
// handed to the page.
UIText& Line(Scene& s, GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
             float fontSize, HAlign align = HAlign::Center) {
  UIRect& r = UiBox(s, name, parent, anchor, pos, size);
  UIText& t = UiLabel(s, r.gameObject(), "", fontSize);
  t.alignment = align;
  return t;
}

// The dimmed screen is the page's own object and the parent of its panel, so switching it off
// hides the whole page. Its focus group sends back to the same OnBack as the Back button.
ControlsPage& BuildPage(Scene& s, GameObject& root) {
  Engine& e = s.engine();
  UIRect& dimRect = CreateUiObject(s, "ControlsPage", root);
  dimRect.Stretch();
  dimRect.gameObject().AddComponent<UIImage>().color = {0, 0, 0, 0.6f};
  auto& page = dimRect.gameObject().AddComponent<ControlsPage>();
  auto& focus = dimRect.gameObject().AddComponent<UiFocusGroup>();
  focus.onBack.AddListener([&page] { page.OnBack(); });

  UIRect& panel = UiBox(s, "content", dimRect.gameObject(), {0.5f, 0.5f}, {0, 0}, {1040, 660});
  auto& bg = panel.gameObject().AddComponent<UIPanel>();
  bg.cornerRadius = 28;
  bg.color = {0.06f, 0.07f, 0.14f, 0.96f};
  bg.outlineColor = kGoldText;
  bg.outlineWidth = 4;
  GameObject& p = panel.gameObject();
  UIText& title = Line(s, p, "title", {0.5f, 1}, {0, -44}, {900, 60}, 44);
  title.text = Tr(e, "controls.title");
  title.color = kGoldText;
  UIText& head = Line(s, p, "heads", {0.5f, 1}, {0, -92}, {1000, 30}, 20);
  head.text = Tr(e, "controls.heads");
  head.color = {0.7f, 0.75f, 0.9f, 1};

  const auto actions = FightActions();
  // Rounded up, so an odd count puts the extra action on the left: 9 actions give 5 and 4. With no
  // actions this is 0, but then the loop does not run and the modulo below is not reached.
  const std::size_t perColumn = (actions.size() + 1) / 2;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const float cx = i < perColumn ? -255.f : 255.f;
    // The right column starts again at the top: with 5 per column, action 7 is in row 2, at -132 -
    // 2 * 54 = -240. The pad name line lies 660 - 168 = 492 below the panel's top, so an eighth
    // row, at -510, would land on it.
    const float y = -132.f - static_cast<float>(i % perColumn) * 54.f;
    const std::string action(actions[i].action);
    UIText& label = Line(s, p, "label_" + action, {0.5f, 1}, {cx - 150, y}, {200, 44}, 22, HAlign::Right);
    label.text = Tr(e, "controls." + action);
    UIButton& key =
        UiButton(s, "key_" + action, p, {0.5f, 1}, {cx + 20, y}, {120, 44}, "-", Rgb(60, 90, 160), "", 20);
    UIButton& pad =
        UiButton(s, "pad_" + action, p, {0.5f, 1}, {cx + 170, y}, {160, 44}, "-", Rgb(70, 120, 90), "", 18);
    // Rows are pushed in the order of the actions, so i is also the row's index in the page. The
    // listeners copy i because they run long after the loop has ended.
    ControlsPage::Row row;
    row.action = action;
    row.key = key.gameObject().GetComponentInChildren<UIText>();
    row.pad = pad.gameObject().GetComponentInChildren<UIText>();
    page.rows.push_back(row);
    key.onClick.AddListener([&page, i] { page.Listen(BindDevice::Keyboard, i); });
    pad.onClick.AddListener([&page, i] { page.Listen(BindDevice::Pad, i); });
  }
  page.padName = &Line(s, p, "padName", {0.5f, 0}, {0, 168}, {1000, 32}, 20);
  page.status = &Line(s, p, "status", {0.5f, 0}, {0, 124}, {1000, 36}, 22);
  page.status->color = kGoldText;
  UiButton(s, "btnDefaults", p, {0.5f, 0}, {-140, 56}, {240, 64}, Tr(e, "controls.defaults"),
           Rgb(200, 110, 60))
      .onClick.AddListener([&page] { page.Defaults(); });
  UiButton(s, "btnControlsBack", p, {0.5f, 0}, {140, 56}, {240, 64}, Tr(e, "common.back"), Rgb(70, 150, 250))
      .onClick.AddListener([&page] { page.OnBack(); });
  dimRect.gameObject().SetActive(false);
  return page;
}

}  // namespace

// The buttons stand in two rows 44 units apart: with `bottom` at 60 their centres are at 80 and
// 36, which leaves 4 units between buttons 40 high.
void BuildControlsEntries(Scene& s, GameObject& root, GameObject& content, Setting& setting, float bottom) {
  Engine& e = s.engine();
  // The page lies over the panel inside its dimmed screen, so the panel stays open (and a fight
  // stays paused) while the page shows.
  ControlsPage& page = BuildPage(s, root);
  GameObject* panel = &content;
  UiButton(s, "btnControls", content, {1, 0}, {-82, bottom + 20}, {140, 40}, Tr(e, "controls.open"),
           Rgb(90, 110, 170), "", 20)
      .onClick.AddListener([&page, panel] { page.Open(panel); });
  BuildTouchLayoutEntry(s, root, content, 82, bottom - 24);
  auto& transfer = content.AddComponent<ProgressTransferButtons>();
  UiButton(s, "btnExport", content, {0, 0}, {82, bottom + 20}, {140, 40}, Tr(e, "controls.export"),
           Rgb(80, 130, 110), "", 17)
      .onClick.AddListener([&transfer] { transfer.OnExport(); });
  UiButton(s, "btnImport", content, {0, 0}, {82, bottom - 24}, {140, 40}, Tr(e, "controls.import"),
           Rgb(150, 100, 80), "", 17)
      .onClick.AddListener([&transfer] { transfer.OnImport(); });
  // Keys and a controller work the settings panel too. Escape and B close it; in a fight so does
  // the pause key (the panel sets it when it opens).
  auto& focus = root.AddComponent<UiFocusGroup>();
  focus.onBack.AddListener([&setting] { setting.OnBack(); });
}

}  // namespace vorlix

/*
 * Lets the player rebind fight actions, and runs the buttons that export and import progress.
 * `listenRow_` holds the page's state: -1 when idle, otherwise the row awaiting input. Listen
 * starts the wait, Update polls the chosen device, and Finish hands the name to the bindings and
 * reports the result. Whatever ends a wait clears the row and gives the keys back to the focus
 * group before Refresh redraws the labels.
 */
#include "ui/ControlsPage.h"

#include "data/Manager.h"
#include "data/ProgressTransfer.h"
#include "data/Strings.h"
#include "fight/FightControls.h"
#include "fight/FightServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"

namespace vorlix {

std::string ControlsPage::ActionText(const std::string& action) const {
  return Tr(engine(), "controls." + action);
}

// `from` may be null: then nothing is hidden now and OnBack has nothing to show again.
void ControlsPage::Open(GameObject* from) {
  backTo = from;
  if (from) from->SetActive(false);
  gameObject().SetActive(true);
  PlaySound(engine(), "button");
}

void ControlsPage::TakeKeys(bool take) {
  // While a key is awaited, the arrows and Enter are candidates, not moves of the focus.
  if (auto* focus = gameObject().GetComponent<UiFocusGroup>()) focus->keysTaken = take;
}

// Drops a wait left over from a page that was hidden while listening, so it does not reopen with
// the focus keys still taken.
void ControlsPage::OnEnable() {
  listenRow_ = -1;
  TakeKeys(false);
  openedFrame_ = frame_;
  Refresh();
  if (status) status->SetText(Tr(engine(), "controls.hint"));
}

// Backs out one level at a time: a press during a wait cancels just the wait, and the next one
// closes the page.
void ControlsPage::OnBack() {
  if (listening()) {
    listenRow_ = -1;
    TakeKeys(false);
    Refresh();
    if (status) status->SetText(Tr(engine(), "controls.cancelled"));
    return;
  }
  gameObject().SetActive(false);
  if (backTo) backTo->SetActive(true);
}

void ControlsPage::Refresh() {
  // Reads each label afresh from the bindings. The awaited cell shows "..." and a key with no
  // binding shows "-".
  Bindings& b = FightBindings(engine());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool waitKey = listenRow_ == static_cast<int>(i) && listenDevice_ == BindDevice::Keyboard;
    const bool waitPad = listenRow_ == static_cast<int>(i) && listenDevice_ == BindDevice::Pad;
    const std::string& key = b.Key(rows[i].action);
    const std::string& pad = b.Pad(rows[i].action);
    if (rows[i].key) rows[i].key->SetText(waitKey ? "..." : key.empty() ? "-" : key);
    if (rows[i].pad) rows[i].pad->SetText(waitPad ? "..." : Bindings::PadLabel(pad));
  }
  if (padName) {
    const Input* in = engine().Find<Input>();
    const std::string name = in ? in->controllerName() : std::string();
    padName->SetText(name.empty() ? Tr(engine(), "controls.no_controller")
                                  : Tr(engine(), "controls.controller") + ": " + name);
  }
}

void ControlsPage::Listen(BindDevice device, std::size_t row) {
  if (row >= rows.size()) return;
  listenRow_ = static_cast<int>(row);
  listenDevice_ = device;
  TakeKeys(true);
  openedFrame_ = frame_;  // the press that chose the row is not the new binding
  Refresh();
  if (status)
    status->SetText(
        Tr(engine(), device == BindDevice::Keyboard ? "controls.press_key" : "controls.press_button") + " " +
        ActionText(rows[row].action));
}

void ControlsPage::Defaults() {
  FightBindings(engine()).ResetDefaults();
  listenRow_ = -1;
  TakeKeys(false);
  Refresh();
  if (status) status->SetText(Tr(engine(), "controls.defaults_done"));
}

void ControlsPage::Finish(const std::string& name) {
  // Copied before `listenRow_` is reset, since the status text below still needs it. Call this
  // only while listening, as -1 is no valid index.
  const std::string action = rows[static_cast<std::size_t>(listenRow_)].action;
  const BindResult r = FightBindings(engine()).Bind(listenDevice_, action, name);
  const std::string shown = listenDevice_ == BindDevice::Pad ? Bindings::PadLabel(name) : name;
  // The wait ends even when the binding was refused, so the player has to choose the row again.
  listenRow_ = -1;
  TakeKeys(false);
  Refresh();
  if (!status) return;
  // A refusal with a conflict names the action that holds the key; one without means the key
  // itself is not allowed.
  if (r.ok)
    status->SetText(ActionText(action) + ": " + shown);
  else if (!r.conflict.empty())
    status->SetText("\"" + shown + "\" " + Tr(engine(), "controls.taken_by") + " " + ActionText(r.conflict));
  else
    status->SetText("\"" + shown + "\" " + Tr(engine(), "controls.not_allowed"));
}

void ControlsPage::Update() {
  ++frame_;
  const Input* in = engine().Find<Input>();
  if (!in) return;
  if (frame_ % 25 == 0 && !listening()) Refresh();  // a controller plugged in or out
  // Skips the first update after Listen: chosen at frame 40, the row ignores 41 and reads input
  // from 42 on.
  if (!listening() || frame_ == openedFrame_ + 1) return;
  if (listenDevice_ == BindDevice::Keyboard) {
    const int sc = in->FirstKeyDown();
    if (sc < 0) return;
    const std::string name = Input::KeyName(sc);
    // Escape cancels rather than binds; a player who wants it gets it from "defaults" (pause).
    if (name == "Escape") return;  // the focus group's back press cancels
    Finish(name);
  } else {
    const std::string name = in->FirstPadButtonDown();
    if (name.empty() || name == "b") return;  // B goes back (cancels), as everywhere in menus
    Finish(name);
  }
}

void ProgressTransferButtons::OnExport() {
  std::string error;
  Manager& m = Manager::Instance(engine());
  if (ExportPlayerProgress(engine(), error)) {
    m.ShowMessage(Tr(engine(), "controls.exported") + " " + kProgressFileName);
  } else {
    // The detailed reason goes to the log, while the player sees a general message.
    log().Warn("progress export failed: {}", error);
    m.ShowMessage(Tr(engine(), "controls.export_failed"));
  }
}

void ProgressTransferButtons::OnImport() {
  Manager& m = Manager::Instance(engine());
  // The first press arms the import for six seconds and changes nothing else; a second press
  // within that time goes ahead.
  if (armedFor_ <= 0) {
    armedFor_ = 6;
    m.ShowMessage(Tr(engine(), "controls.import_confirm") + " " + kProgressFileName);
    return;
  }
  // Disarmed before the attempt, so after a failure too a new try needs both presses.
  armedFor_ = 0;
  std::string error;
  if (StagePlayerImport(engine(), error)) {
    m.ShowMessage(Tr(engine(), "controls.import_staged"));
  } else {
    log().Warn("progress import refused: {}", error);
    m.ShowMessage(Tr(engine(), "controls.import_failed"));
  }
}

void ProgressTransferButtons::Update() {
  // Unscaled time lets the confirmation run out even while the game is stopped. Ending slightly
  // below zero is fine, as OnImport tests for <= 0.
  if (armedFor_ > 0) armedFor_ -= time().unscaledDeltaTime;
}

}  // namespace vorlix

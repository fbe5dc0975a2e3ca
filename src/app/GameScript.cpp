/*
 * Reads a line-based script into steps and plays them against the running engine. Parsing checks
 * words, numbers and key names up front, so a malformed line stops the script before a step has
 * run. Advance is then called repeatedly with the time since the start; it runs steps in order
 * until a wait is pending, a quit is reached or none are left. Clicks go through PressButton,
 * which finds a control by object name and sends it pointer events, and failures surface as
 * ScriptError with file and line.
 */
#include "app/GameScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/ToggleGroup.h"
#include "platform/render/UIButton.h"
#include "platform/sdk/DeviceGrantLogin.h"
#include "services/LocalBackend.h"

namespace vorlix {
namespace {

// The script presses with a pointer id of its own, and the press and release carry the same one.
constexpr long long kScriptPointer = -2000000;

// Splitting is on any white space, so a name with a space in it cannot be written in a script, and
// the carriage return of a Windows line ending disappears.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool ParseSeconds(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole word must be a number, so "2s" is refused; from_chars also accepts "inf" and "nan",
  // which the finite check keeps out of the wait times.
  return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0;
}

}  // namespace

GameScript GameScript::Parse(std::string_view text, const std::string& fileName) {
  GameScript s;
  s.file_ = fileName;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    // The last line may lack a newline: find then gives npos, which min cuts to the text's size,
    // and the next pos lies past the end and stops the loop.
    const std::size_t eol = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;
    const auto w = Words(line);
    // Skipped lines are still counted, so the numbers in messages match the file. A # opens a
    // comment only as the first character of a line's first word; after a step it counts as extra
    // words.
    if (w.empty() || w[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      throw ScriptError(fileName + ":" + std::to_string(lineNo) + ": " + why);
    };
    ScriptStep step;
    step.line = lineNo;
    const std::string& cmd = w[0];
    auto want = [&](std::size_t n, const char* usage) {
      // The count includes the command itself, so "wait 2.5" is two words.
      if (w.size() != n) fail(std::string("expected \"") + usage + "\"");
    };
    if (cmd == "wait") {
      want(2, "wait SECONDS");
      step.kind = ScriptStep::Kind::Wait;
      if (!ParseSeconds(w[1], step.seconds)) fail("\"" + w[1] + "\" is not a number of seconds");
    } else if (cmd == "click") {
      want(2, "click NAME");
      step.kind = ScriptStep::Kind::Click;
      step.name = w[1];
    } else if (cmd == "key") {
      want(3, "key NAME down|up");
      step.kind = ScriptStep::Kind::Key;
      step.name = w[1];
      // Checking the key name here reports a typing error at load time instead of in the middle of
      // a run.
      if (Input::ScancodeFromName(step.name) < 0)
        fail("unknown key \"" + step.name + "\" (SDL key names: J, Space, Left, ...)");
      if (w[2] != "down" && w[2] != "up") fail("a key goes \"down\" or \"up\", not \"" + w[2] + "\"");
      step.down = w[2] == "down";
    } else if (cmd == "screenshot") {
      want(2, "screenshot FILE.png");
      step.kind = ScriptStep::Kind::Screenshot;
      step.name = w[1];
      // The comparison is case-sensitive, so "shot.PNG" is refused.
      if (std::filesystem::path(step.name).extension() != ".png") fail("a screenshot is a .png file");
    } else if (cmd == "expect-scene") {
      want(2, "expect-scene NAME");
      step.kind = ScriptStep::Kind::ExpectScene;
      step.name = w[1];
    } else if (cmd == "approve") {
      want(3, "approve NAME COUNTRY");
      step.kind = ScriptStep::Kind::Approve;
      step.name = w[1];
      step.country = w[2];
    } else if (cmd == "quit") {
      want(1, "quit");
      step.kind = ScriptStep::Kind::Quit;
    } else {
      fail("unknown step \"" + cmd + "\" (wait, click, key, screenshot, expect-scene, approve, quit)");
    }
    s.steps_.push_back(std::move(step));
  }
  return s;
}

GameScript GameScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScriptError("cannot read the script " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

std::string GameScript::Where(const ScriptStep& step) const {
  return file_ + ":" + std::to_string(step.line) + ": ";
}

GameScript::Status GameScript::Advance(Engine& engine, double now, ScriptHost& host) {
  // Steps with no wait between them run in the same call, with no engine frame in between. A step
  // that needs the result of a later frame needs a wait before it.
  while (next_ < steps_.size()) {
    // The small tolerance lets a wait end on the intended frame when summed frame times fall just
    // short of it through rounding.
    if (now + 1e-9 < resumeAt_) return Status::Running;
    // next_ moves on before the step runs, so a step that throws is not tried again by a later
    // call.
    const ScriptStep& step = steps_[next_++];
    if (step.kind == ScriptStep::Kind::Quit) return Status::Quit;
    if (step.kind == ScriptStep::Kind::Wait) {
      // A wait counts from the call that reaches it, not from the script's ideal time: reached at
      // 5.01, "wait 2" ends at 7.01. The max keeps the planned time when now is short of it by the
      // tolerance.
      resumeAt_ = std::max(resumeAt_, now) + step.seconds;
      continue;
    }
    Run(step, engine, host);
  }
  // A last step that is a wait is a step too: the script ends when it is over.
  if (now + 1e-9 < resumeAt_) return Status::Running;
  done_ = true;
  return Status::Finished;
}

void GameScript::Run(const ScriptStep& step, Engine& engine, ScriptHost& host) {
  switch (step.kind) {
    case ScriptStep::Kind::Click:
      // Advance has no retry, so the button must already be active and interactable when the step
      // runs.
      if (!PressButton(engine, step.name))
        throw ScriptError(Where(step) + "no active button named \"" + step.name + "\" to click");
      break;
    case ScriptStep::Kind::Key: {
      Input* input = engine.Find<Input>();
      if (!input) throw ScriptError(Where(step) + "this game has no input to press keys on");
      if (step.down)
        input->PressKey(step.name);
      else
        input->ReleaseKey(step.name);
      break;
    }
    case ScriptStep::Kind::Screenshot:
      // This only places the request; steps that follow without a wait still run before the frame
      // is drawn and can show in the picture.
      host.RequestScreenshot(step.name);
      break;
    case ScriptStep::Kind::ExpectScene: {
      const Scene* scene = engine.activeScene();
      const std::string actual = scene ? scene->name() : "(none)";
      if (actual != step.name)
        throw ScriptError(Where(step) + "expected the scene \"" + step.name + "\" but \"" + actual +
                          "\" is showing");
      break;
    }
    case ScriptStep::Kind::Approve: {
      // The player approving the waiting sign-in in the browser, on the game's own local server.
      auto* local = engine.Find<LocalBackend>();
      auto* login = engine.Find<DeviceGrantLogin>();
      if (!local || !login) throw ScriptError(Where(step) + "approve needs the game's local server");
      // Waiting is tested first, so the user code is read only while a sign-in is pending.
      if (!login->Waiting() || !local->ApproveDeviceCode(login->prompt().userCode, step.name, step.country))
        throw ScriptError(Where(step) + "no sign-in is waiting for approval");
      break;
    }
    // Advance handles these two itself, so they do not reach this switch from there.
    case ScriptStep::Kind::Wait:
    case ScriptStep::Kind::Quit:
      break;
  }
}

bool PressButton(Engine& engine, std::string_view name) {
  // Both pointers refer to the same control: the component gives its position, the handler takes
  // the events.
  struct Target {
    Component* component = nullptr;
    PointerHandler* handler = nullptr;
  };
  // A button, or a tab: whichever active, interactable control carries the name.
  auto find = [&](Scene* scene) -> Target {
    if (!scene) return {};
    for (const auto& o : scene->objects()) {
      // An unusable match does not end the search, so a hidden object does not mask a usable one
      // of the same name later in the list.
      if (o->destroyed() || o->name != name || !o->activeInHierarchy()) continue;
      if (auto* b = o->GetComponent<UIButton>(); b && b->enabled() && b->interactable) return {b, b};
      if (auto* t = o->GetComponent<UIToggle>(); t && t->enabled() && t->interactable) return {t, t};
    }
    return {};
  };
  Target target = find(engine.activeScene());
  // The active scene wins when both hold a control of that name; the persistent scene is searched
  // for controls that outlive scene loads.
  if (!target.component) target = find(&engine.persistentScene());
  if (!target.component) return false;
  PointerEvent e;
  e.pointerId = kScriptPointer;
  // Press and release happen at the control's own position, so the pointer does not move between
  // them.
  e.position = target.component->transform().position().xy();
  e.pressPosition = e.position;
  target.handler->OnPointerDown(e);
  target.handler->OnPointerUp(e, true);
  return true;
}

}  // namespace vorlix

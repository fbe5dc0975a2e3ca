#pragma once
// The Controls page of Settings: every fight action with its key and its controller button. A
// press on either waits for the new key or button and binds it at once; a key another action
// holds is refused and the page says which. "Defaults" puts every binding back. The page also
// shows the connected controller's name. Esc (or B) while waiting cancels; otherwise goes back.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Bindings.h"

namespace vorlix {

class UIText;

class ControlsPage : public Component {
 public:
  struct Row {
    std::string action;
    UIText* key = nullptr;
    UIText* pad = nullptr;
  };
  std::vector<Row> rows;
  UIText* status = nullptr;
  UIText* padName = nullptr;
  GameObject* backTo = nullptr;  ///< shown again when the page closes (the settings panel)

  /// Waits for the next key (or controller button) for row `row`.
  void Listen(BindDevice device, std::size_t row);
  bool listening() const { return listenRow_ >= 0; }
  void Defaults();
  /// Closes the page and shows `backTo`.
  void OnBack();
  /// Opens the page over `from` (hidden meanwhile).
  void Open(GameObject* from);
  /// Shows every binding again.
  void Refresh();

  void OnEnable() override;
  void Update() override;

 private:
  void Finish(const std::string& name);
  void TakeKeys(bool take);
  std::string ActionText(const std::string& action) const;
  int listenRow_ = -1;
  BindDevice listenDevice_ = BindDevice::Keyboard;
  int openedFrame_ = -1;
  int frame_ = 0;
};

/// The settings panel's entries: the Controls page and the export and import of progress.
class ProgressTransferButtons : public Component {
 public:
  /// Writes the progress to the data folder and says where.
  void OnExport();
  /// The first press asks for a second; the second checks the file and stages it for the next start.
  void OnImport();
  void Update() override;

 private:
  float armedFor_ = 0;  // seconds of real time the confirmation waits
};

}  // namespace vorlix

/*
 * Builds the sign-in popup once and then lets the login drive it through two callbacks: one fills
 * in the address and code and shows it, the other hides it. The popup lives in the persistent
 * scene, so the pointers kept by the callbacks stay valid across scene changes.
 */
#include "scenes/SignInOverlay.h"

#include "data/Strings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/sdk/DeviceGrantLogin.h"
#include "scenes/UiBuild.h"

namespace vorlix {

void InstallSignInOverlay(Engine& engine, DeviceGrantLogin& login) {
  Scene& scene = engine.persistentScene();
  engine.BeginBuild();
  Canvas& canvas = CreateCanvas(scene, "SignInOverlay", kSignInSortingOrder);
  GameObject& panel = UiModal(scene, canvas.gameObject(), "popupSignIn", "content", {860, 470});
  GameObject& holder = panel.transform().parent()->gameObject();
  UIRect& title = UiBox(scene, "title", panel, {0.5f, 1}, {0, -56}, {800, 60});
  UiLabel(scene, title.gameObject(), Tr(scene.engine(), "online.sign_in"), 44, Rgb(255, 214, 90));
  UIRect& hint = UiBox(scene, "hint", panel, {0.5f, 1}, {0, -120}, {800, 44});
  UiLabel(scene, hint.gameObject(), Tr(scene.engine(), "online.sign_in_hint"), 26);
  UIRect& address = UiBox(scene, "address", panel, {0.5f, 0.5f}, {0, 40}, {820, 44});
  UIText& addressText = UiLabel(scene, address.gameObject(), "", 26, Rgb(140, 200, 255));
  UIRect& code = UiBox(scene, "code", panel, {0.5f, 0.5f}, {0, -40}, {600, 100});
  UIText& codeText = UiLabel(scene, code.gameObject(), "", 80, {1, 1, 1, 1});
  UIButton& close = UiButton(scene, "btnClose", panel, {0.5f, 0}, {0, 60}, {260, 70},
                             Tr(scene.engine(), "common.cancel"), Rgb(150, 70, 80), "Escape");
  DeviceGrantLogin* grant = &login;
  // Cancelling only tells the login to stop; the popup is not hidden here but when `onPromptEnd`
  // runs.
  close.onClick.AddListener([grant] { grant->CancelLogin(); });
  holder.SetActive(false);
  engine.EndBuild();

  GameObject* shown = &holder;
  // Both texts are set before the holder is activated, so the popup does not appear with the
  // previous code. Assigning replaces a handler set earlier.
  login.onPrompt = [shown, &addressText, &codeText](const DevicePrompt& p) {
    addressText.SetText(p.verificationUri);
    codeText.SetText(p.userCode);
    shown->SetActive(true);
  };
  login.onPromptEnd = [shown] { shown->SetActive(false); };
}

}  // namespace vorlix

#pragma once
// The desktop's device toast: a canvas of its own in the engine's persistent scene, above every
// scene and the advert cards, holding the toast strip that the global manager's short messages
// ("No internet connection!", "Not enough orbs!") appear on.

namespace vorlix {

class Engine;
class Toast;

/// Canvas order of the toast: above the advert overlay.
inline constexpr int kToastSortingOrder = 1100;

/// Builds the toast canvas into `engine`'s persistent scene and provides it as the DeviceToast
/// service; a second call keeps the one already there. Returns the strip's component.
Toast& InstallToastOverlay(Engine& engine);

}  // namespace vorlix

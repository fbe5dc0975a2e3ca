#pragma once
// The sign-in popup of the desktop: while a login waits for the player's approval in the browser, a
// popup above every scene shows the code to type and the address to visit; closing it ends the login.

namespace vorlix {

class Engine;
class DeviceGrantLogin;

/// Canvas order of the sign-in popup: above the scenes, below the toast.
inline constexpr int kSignInSortingOrder = 1050;

/// Builds the popup (hidden) into `engine`'s persistent scene and has `login` show and hide it.
void InstallSignInOverlay(Engine& engine, DeviceGrantLogin& login);

}  // namespace vorlix

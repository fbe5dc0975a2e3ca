#pragma once
// What this build is: shown by --version, the window's title, the settings panel and the analytics.

namespace vorlix {

/// The game's version ("0.1.0"), the same for every program of this build.
const char* BuildVersion();
/// The commit the build was made from (12 hex digits, "-modified" for a tree with uncommitted
/// changes), or "unknown" outside a git checkout.
const char* BuildCommit();

}  // namespace vorlix

#pragma once
// Opens a link through the context's URL opener.
#include <string_view>

namespace vorlix {

class Engine;

/// Opens `url` with the engine's UrlOpener; false (and a log line) when there is none or it refused.
bool OpenLink(Engine& engine, std::string_view url);

}  // namespace vorlix

// Headless play scripts: any text is read into steps or refused with a ScriptError naming the line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/GameScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vorlix::GameScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.script");
  } catch (const vorlix::ScriptError&) {
  }
  return 0;
}

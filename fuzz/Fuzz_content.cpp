// Content files: any text given to the content readers ends in a value or in their own error,
// never in a library exception, a crash or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/ContentReader.h"
#include "services/GameConfig.h"
#include "services/PromoCatalog.h"

namespace {

using vorlix::ContentNode;

// Reads every value of the tree through the checked accessors, as the loaders do.
void Walk(const ContentNode& node, int depth) {
  if (depth > 64) return;
  if (node.IsObject()) {
    for (const std::string& key : node.Keys()) {
      try {
        if (node.Has(key)) {
          node.Int(key, 0);
          node.Float(key, 0);
        }
      } catch (const vorlix::ContentError&) {
      }
      try {
        Walk(node.Child(key), depth + 1);
      } catch (const vorlix::ContentError&) {
      }
    }
  } else if (node.IsArray()) {
    for (std::size_t i = 0; i < node.Size(); ++i) {
      const ContentNode item = node.At(i);
      try {
        item.AsInt();
      } catch (const vorlix::ContentError&) {
      }
      try {
        item.AsFloat();
      } catch (const vorlix::ContentError&) {
      }
      Walk(item, depth + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Walk(ContentNode::Parse(text, "fuzz.json"), 0);
  } catch (const vorlix::ContentError&) {
  }
  try {
    vorlix::SoundBank::Parse(text, "sounds.json");
  } catch (const std::runtime_error&) {  // its errors are runtime errors naming the file
  }
  try {
    vorlix::PromoCatalog::Parse(text, "moregames.json");
  } catch (const vorlix::ContentError&) {
  }
  try {
    vorlix::GameConfig::Parse(std::string(text), "vorlix.json");
  } catch (const vorlix::ConfigError&) {
  }
  try {
    vorlix::AnimationLibrary library;
    library.AddText(text, "fighter.json");
    library.Link();
  } catch (const vorlix::ContentError&) {
  }
  return 0;
}

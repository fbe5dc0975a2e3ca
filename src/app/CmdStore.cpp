/*
 * Implements the commands that list, read, write, export and import the saved progress. Each
 * callback passes the data folder and its arguments to one function. Listing and reading go
 * through ReadStore, which puts an empty memory store in place of a missing file; set and export
 * go through WithStore, which opens the real one. Import works on the store file itself, without
 * opening it here. Failures end in a CLI::RuntimeError that carries the exit code.
 */
#include "app/CmdStore.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/OptionChecks.h"
#include "data/StoreKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreTransfer.h"

namespace vorlix {
namespace {

// Also the exit code when the store cannot be opened or a write, export or import fails; kRefused
// is for input turned down beforehand.
constexpr int kMissing = 1;
constexpr int kRefused = 2;

struct StoreArgs {
  std::string key;
  std::string value;
  std::string type;
};

std::string_view TypeOf(const SettingsStore::Value& value) {
  if (std::holds_alternative<int>(value)) return KeyTypeName(StoreKeyType::Int);
  if (std::holds_alternative<float>(value)) return KeyTypeName(StoreKeyType::Float);
  return KeyTypeName(StoreKeyType::String);
}

// Text is returned as it is. Numbers use to_chars, which ignores the locale and writes a float in
// the shortest form that reads back to the same value, so 0.1f prints as 0.1.
std::string Format(const SettingsStore::Value& value) {
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  char buf[32];
  auto end = std::holds_alternative<int>(value)
                 ? std::to_chars(buf, buf + sizeof buf, std::get<int>(value)).ptr
                 : std::to_chars(buf, buf + sizeof buf, std::get<float>(value)).ptr;
  // to_chars writes no terminating zero, so the string is cut at the returned end.
  return std::string(buf, end);
}

// Keeps one entry on one line of the listing.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      // The backslash is doubled so the listing stays unambiguous: a real tab prints as \t, while
      // a stored backslash followed by t prints as \\t.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Being noreturn lets callers go on after a check without a fallback return; the exception leaves
// through the command's callback.
[[noreturn]] void Fail(int code, const std::string& message) {
  std::cerr << "vorlix store: " << message << "\n";
  throw CLI::RuntimeError(code);
}

// Runs `use` on the store of the data folder; a store that cannot be opened ends the command.
template <typename Use>
void WithStore(const std::string& dataDir, Use use) {
  Log log("store");
  std::unique_ptr<SettingsStore> store;
  try {
    store = OpenSqliteStore(StoreFile(ResolveDataDir(dataDir)), log);
  } catch (const std::exception& e) {
    Fail(kMissing, e.what());
  }
  // Called outside the try block: CLI::RuntimeError is a std::exception too, so a command's own
  // failure raised in `use` would otherwise be caught and reported as a store that did not open.
  use(*store);
}

// Runs `use` on the store of the data folder for reading: a folder or store that is not there yet
// reads as empty and is not created.
template <typename Use>
void ReadStore(const std::string& dataDir, Use use) {
  const std::filesystem::path dir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  std::error_code ec;
  // The error_code form does not throw; a path that cannot be examined counts as not there.
  if (!std::filesystem::exists(StoreFile(dir), ec)) {
    auto empty = MakeMemoryStore();
    use(*empty);
    return;
  }
  WithStore(dataDir, use);
}

std::optional<SettingsStore::Value> Find(const SettingsStore& store, std::string_view key) {
  for (auto& entry : store.List())
    if (entry.key == key) return std::move(entry.value);
  return std::nullopt;
}

// An empty name, as when --type is not given, matches none of the three and yields Unknown.
StoreKeyType TypeNamed(std::string_view name) {
  for (auto type : {StoreKeyType::Int, StoreKeyType::Float, StoreKeyType::String})
    if (KeyTypeName(type) == name) return type;
  return StoreKeyType::Unknown;
}

// The type `set` writes KEY with: the game's own for a known key, else the one given with --type.
StoreKeyType TypeToWrite(const StoreArgs& args) {
  // A known key keeps its type, and --type may only repeat it: a key known as Int with --type
  // float is refused. An unknown key needs --type, since nothing else tells how to store it.
  StoreKeyType known = KeyType(args.key);
  StoreKeyType given = TypeNamed(args.type);
  if (known == StoreKeyType::Unknown) {
    if (given == StoreKeyType::Unknown)
      Fail(kRefused, "unknown key \"" + args.key + "\": give --type int|float|text to store it anyway");
    return given;
  }
  if (given != StoreKeyType::Unknown && given != known)
    Fail(kRefused,
         "\"" + args.key + "\" holds " + std::string(KeyTypeName(known)) + " values, not " + args.type);
  return known;
}

// Turns the typed text into a value of exactly the given type, or ends the command. from_chars
// skips no leading spaces and takes no plus sign, so " 5" and "+5" are refused.
SettingsStore::Value Parse(const StoreArgs& args, StoreKeyType type) {
  const std::string& text = args.value;
  const char* end = text.data() + text.size();
  if (type == StoreKeyType::Int) {
    int n = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // The whole text must be used up: "12x" stops at the x and is refused. A number outside the
    // int range sets ec, so 2147483648 is refused as well.
    if (text.empty() || ec != std::errc() || ptr != end)
      Fail(kRefused,
           "\"" + args.key + "\" needs a whole number from -2147483648 to 2147483647, not \"" + text + "\"");
    return n;
  }
  if (type == StoreKeyType::Float) {
    float f = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, f);
    // from_chars accepts "inf" and "nan" as floats, hence the extra isfinite test. "1e3" passes
    // and is stored as 1000.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(f))
      Fail(kRefused, "\"" + args.key + "\" needs a finite decimal number, not \"" + text + "\"");
    return f;
  }
  return text;
}

void List(const std::string& dataDir) {
  ReadStore(dataDir, [](SettingsStore& store) {
    for (const auto& entry : store.List())
      std::cout << Escape(entry.key) << '\t' << TypeOf(entry.value) << '\t' << Escape(Format(entry.value))
                << '\n';
  });
}

void Get(const std::string& dataDir, const StoreArgs& args) {
  ReadStore(dataDir, [&](SettingsStore& store) {
    auto value = Find(store, args.key);
    if (!value) {
      std::cout << "(missing)\n";
      // The notice goes to stdout like a value would, so a script tells a missing key from a
      // stored text "(missing)" by the exit code.
      throw CLI::RuntimeError(kMissing);
    }
    // Printed without Escape, unlike in the listing: a text with line breaks comes out on several
    // lines.
    std::cout << Format(*value) << '\n';
  });
}

void Set(const std::string& dataDir, const StoreArgs& args) {
  if (args.key.empty()) Fail(kRefused, "the key is empty");
  // Everything is checked before the store is opened: a refused value writes nothing.
  SettingsStore::Value value = Parse(args, TypeToWrite(args));
  WithStore(dataDir, [&](SettingsStore& store) {
    // The alternative chosen by Parse picks the setter, so the stored type is the one TypeToWrite
    // settled on.
    if (auto* n = std::get_if<int>(&value))
      store.SetInt(args.key, *n);
    else if (auto* f = std::get_if<float>(&value))
      store.SetFloat(args.key, *f);
    else
      store.SetString(args.key, std::get<std::string>(value));
    // The setters' outcome is asked for afterwards; without this check a failed write would end
    // the command as a success.
    if (!store.LastWriteCommitted())
      Fail(kMissing, "\"" + args.key + "\" was not saved: " + store.LastWriteError());
  });
}

void Export(const std::string& dataDir, const std::string& file) {
  // Not ReadStore: a missing store must not be replaced by the empty memory one here.
  WithStore(dataDir, [&](SettingsStore& store) {
    std::string error;
    if (!ExportProgress(store, file, error)) Fail(kMissing, error);
    std::cout << "exported " << store.List().size() << " values to " << file << '\n';
  });
}

// The old progress is kept beside the store under the time of the import.
std::filesystem::path AsideName(const std::filesystem::path& storeFile) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The stamp is local time to the second, year first, so the kept files of one store sort by name
  // in time order as long as the clock is not set back.
  return storeFile.string() + ".before-import-" + stamp;
}

void Import(const std::string& dataDir, const std::string& file) {
  std::string error;
  // The file is checked whole before the store is touched: a bad file changes nothing.
  auto entries = ReadProgressExport(file, error);
  if (!entries) Fail(kRefused, error);
  const std::filesystem::path storeFile = StoreFile(ResolveDataDir(dataDir));
  const std::filesystem::path aside = AsideName(storeFile);
  Log log("store");
  if (!ReplaceStoreFile(storeFile, *entries, aside, log, error)) Fail(kMissing, error);
  std::cout << "imported " << entries->size() << " values";
  // The kept file is mentioned after looking for it, so the message does not promise a backup that
  // is not on disk.
  if (std::filesystem::exists(aside)) std::cout << "; the old progress is kept as " << aside.string();
  std::cout << '\n';
}

}  // namespace

void AddStoreCommands(CLI::App& app, std::string& dataDir) {
  // All subcommands share these arguments. That works because exactly one of them runs per call;
  // `value` serves as VALUE for set and as FILE for export and import.
  auto args = std::make_shared<StoreArgs>();
  CLI::App* store = app.add_subcommand("store", "Read and change the player's saved progress");
  store->require_subcommand(1);
  // Options a subcommand does not know are passed up to its parent. With fallthrough set on both
  // levels, a global option such as --data-dir can also stand after `store list`.
  store->fallthrough();

  CLI::App* list = store->add_subcommand("list", "Print every stored value as key<TAB>type<TAB>value");
  list->fallthrough();
  // The folder is captured by reference because its option is parsed after this registration; a
  // copy taken now would miss the value given on the command line.
  list->callback([&dataDir] { List(dataDir); });

  CLI::App* get = store->add_subcommand("get", "Print the value stored under KEY, or (missing)");
  get->fallthrough();
  get->add_option("KEY", args->key, "Stored key")->required();
  get->callback([&dataDir, args] { Get(dataDir, *args); });

  CLI::App* set = store->add_subcommand("set", "Store VALUE under KEY, typed as the game reads that key");
  set->fallthrough();
  set->add_option("KEY", args->key, "Stored key")->required();
  set->add_option("VALUE", args->value, "Value: a whole number, a decimal number or a text")->required();
  set->add_option("--type", args->type, "Type for a key the game does not know")
      ->check(OneOf({"int", "float", "text"}));
  set->callback([&dataDir, args] { Set(dataDir, *args); });

  CLI::App* exp = store->add_subcommand("export", "Write the whole progress to FILE (JSON with a checksum)");
  exp->fallthrough();
  exp->add_option("FILE", args->value, "File to write")->required();
  exp->callback([&dataDir, args] { Export(dataDir, args->value); });

  CLI::App* imp = store->add_subcommand(
      "import", "Replace the progress by FILE's, keeping the old store beside it (close the game first)");
  imp->fallthrough();
  imp->add_option("FILE", args->value, "File written by store export")->required()->check(ReadableFile());
  imp->callback([&dataDir, args] { Import(dataDir, args->value); });
}

}  // namespace vorlix

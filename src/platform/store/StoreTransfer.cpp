/*
 * Carries a settings store through a checksummed JSON document and back, and swaps the SQLite
 * store for one built from a list of entries. EntriesJson writes the layout that EntryOf accepts,
 * and both directions hash with Dump and Checksum, so a change on one side must be matched on the
 * other. The reader passes on entries in strictly ascending key order; the swap compares them in
 * order with what the new store lists.
 */
#include "platform/store/StoreTransfer.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/store/SqliteStore.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "vorlix-progress";

// FNV-1a over the entries' compact text: catches a hand edit or a damaged copy (it is no seal
// against a player who recomputes it, and need not be: the progress is the player's own).
std::string Checksum(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  // Bytes are taken as unsigned, so one above 127, as in UTF-8 text, is not sign-extended into the
  // high bits of the hash.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// The order in which key, type and value are set is part of the checksum: ordered_json keeps it
// through writing and parsing, and the reader hashes the parsed entries again.
Json EntriesJson(const std::vector<SettingsStore::Entry>& entries) {
  Json list = Json::array();
  for (const auto& e : entries) {
    Json item;
    item["key"] = e.key;
    if (auto* n = std::get_if<int>(&e.value)) {
      item["type"] = "int";
      item["value"] = *n;
    } else if (auto* f = std::get_if<float>(&e.value)) {
      item["type"] = "float";
      // Widening to double is exact: 0.1f is written as 0.10000000149011612, and the cast in
      // EntryOf gives the same float back.
      item["value"] = *f;
    } else {
      item["type"] = "text";
      item["value"] = std::get<std::string>(e.value);
    }
    list.push_back(std::move(item));
  }
  return list;
}

// Indent -1 puts everything on one line, so the checksum does not depend on the tabs and line
// breaks of the file.
std::string Dump(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::strict);
}

std::optional<SettingsStore::Entry> EntryOf(const Json& item, std::size_t index, std::string& error) {
  const std::string where = "entry " + std::to_string(index);
  // The contains() tests come before the [] lookups, which on a const Json need the key to exist.
  // Size 3 then rules out extra fields.
  if (!item.is_object() || !item.contains("key") || !item.contains("type") || !item.contains("value") ||
      item.size() != 3 || !item["key"].is_string() || !item["type"].is_string()) {
    error = where + " is not {\"key\", \"type\", \"value\"}";
    return std::nullopt;
  }
  SettingsStore::Entry e{item["key"].get<std::string>(), 0};
  const std::string type = item["type"].get<std::string>();
  const Json& v = item["value"];
  // Stated type and value are tested together, and what fits no branch ends in the last one: type
  // int with 2147483648 is one above INT32_MAX, so the error says it has no valid int value.
  if (e.key.empty()) {
    error = where + " has an empty key";
  } else if (type == "int" && v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
             v.get<std::int64_t>() <= INT32_MAX) {
    e.value = static_cast<int>(v.get<std::int64_t>());
    return e;
  } else if (type == "float" && v.is_number() && std::isfinite(v.get<double>()) &&
             std::fabs(v.get<double>()) <= 3.4e38) {
    e.value = static_cast<float>(v.get<double>());
    return e;
  } else if (type == "text" && v.is_string()) {
    e.value = v.get<std::string>();
    return e;
  } else {
    error = where + " (\"" + e.key + "\") has no valid " + type + " value";
  }
  return std::nullopt;
}

void RemoveStoreFiles(const fs::path& file) {
  std::error_code ignored;
  // SQLite could take a leftover log or journal of this name as part of the next database made
  // here, so the side files go too. A missing file is no error.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ignored);
}

}  // namespace

bool ExportProgress(const SettingsStore& store, const fs::path& file, std::string& error) {
  const Json entries = EntriesJson(store.List());
  Json doc;
  doc["format"] = kFormat;
  doc["version"] = kProgressExportVersion;
  doc["entries"] = entries;
  doc["checksum"] = Checksum(Dump(entries));
  const fs::path partial = file.string() + ".partial";
  {
    // The inner scope closes the stream before the rename, which some platforms refuse for an open
    // file.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << doc.dump(1, '\t') << '\n';
    // Flushing brings a write error, such as a full disk, into the stream state before the test
    // below, which also catches a failed open.
    out.flush();
    if (!out) {
      error = "cannot write " + partial.string();
      std::error_code ignored;
      fs::remove(partial, ignored);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(partial, file, ec);
  if (ec) {
    error = "cannot write " + file.string() + ": " + ec.message();
    fs::remove(partial, ec);
    return false;
  }
  return true;
}

std::optional<std::vector<SettingsStore::Entry>> ReadProgressExport(const fs::path& file,
                                                                    std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json doc;
  try {
    doc = Json::parse(text.str());
  } catch (const std::exception&) {
    error = file.string() + " is not a whole progress file (it is cut short or is not JSON)";
    return std::nullopt;
  }
  if (!doc.is_object() || doc.value("format", Json()) != kFormat) {
    error = file.string() + " is not a progress file of this game";
    return std::nullopt;
  }
  if (!doc.contains("version") || !doc["version"].is_number_integer() ||
      doc["version"].get<std::int64_t>() < 1) {
    error = file.string() + " has no valid format version";
    return std::nullopt;
  }
  // Tested before the entries are looked at, so a newer layout is reported as newer and not as
  // damaged.
  if (doc["version"].get<std::int64_t>() > kProgressExportVersion) {
    error = file.string() + " was made by a newer version of the game (format " +
            std::to_string(doc["version"].get<std::int64_t>()) + "; this one reads up to " +
            std::to_string(kProgressExportVersion) + ")";
    return std::nullopt;
  }
  if (!doc.contains("entries") || !doc["entries"].is_array() || !doc.contains("checksum") ||
      !doc["checksum"].is_string()) {
    error = file.string() + " lacks its entries or checksum";
    return std::nullopt;
  }
  if (doc["checksum"].get<std::string>() != Checksum(Dump(doc["entries"]))) {
    error = file.string() + " was changed after it was written (its checksum does not match)";
    return std::nullopt;
  }
  std::vector<SettingsStore::Entry> entries;
  for (std::size_t i = 0; i < doc["entries"].size(); ++i) {
    auto e = EntryOf(doc["entries"][i], i, error);
    if (!e) {
      error = file.string() + ": " + error;
      return std::nullopt;
    }
    // One comparison catches both faults: after "b", a second "b" is repeated and an "a" is out of
    // order.
    if (!entries.empty() && entries.back().key >= e->key) {
      error = file.string() + ": entry " + std::to_string(i) + " (\"" + e->key +
              "\") is out of order or repeated";
      return std::nullopt;
    }
    entries.push_back(std::move(*e));
  }
  return entries;
}

bool ReplaceStoreFile(const fs::path& storeFile, const std::vector<SettingsStore::Entry>& entries,
                      const fs::path& movedAside, Log& log, std::string& error) {
  const fs::path building = storeFile.string() + ".import";
  RemoveStoreFiles(building);
  try {
    // Opening the current store first proves that no program holds it, and its clean close
    // folds its write-ahead log into the file that is kept aside.
    if (fs::exists(storeFile)) OpenSqliteStore(storeFile, log).reset();
    {
      // The scope closes this store before the check below opens it again, so the check reads what
      // reached the file.
      auto fresh = OpenSqliteStore(building, log);
      for (const auto& e : entries) {
        if (auto* n = std::get_if<int>(&e.value))
          fresh->SetInt(e.key, *n);
        else if (auto* f = std::get_if<float>(&e.value))
          fresh->SetFloat(e.key, *f);
        else
          fresh->SetString(e.key, std::get<std::string>(e.value));
      }
    }
    // The comparison includes order, so `entries` must come in the order List() returns. The
    // temporary store closes at the end of the condition, before the file is removed or renamed.
    if (OpenSqliteStore(building, log)->List() != entries) {
      error = "the new store did not read back as written (is the disk full?)";
      RemoveStoreFiles(building);
      return false;
    }
  } catch (const std::exception& e) {
    error = e.what();
    RemoveStoreFiles(building);
    return false;
  }
  std::error_code ec;
  if (fs::exists(storeFile)) {
    // A link, unlike a move, leaves the store's own name in place until the rename. It fails if
    // `movedAside` already exists, so the caller must pass an unused name.
    fs::create_hard_link(storeFile, movedAside, ec);
    if (ec) {
      error = "cannot keep the old progress as " + movedAside.string() + ": " + ec.message();
      RemoveStoreFiles(building);
      return false;
    }
  }
  fs::rename(building, storeFile, ec);
  if (ec) {
    error = "cannot move the new store into place: " + ec.message();
    RemoveStoreFiles(building);
    return false;
  }
  return true;
}

}  // namespace vorlix

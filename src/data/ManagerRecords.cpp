/*
 * Turns the tournament and tracking records into JSON text and back, and gives scenes their names.
 * Writing appends straight to a string in a fixed key order. Reading goes through ParseObject,
 * which yields a JSON object or a reason, and then through a Reader that fetches and checks one
 * member at a time. The parsers stop at the first failed check, so `error` keeps that reason and a
 * half-filled record is never returned. Keys the parsers don't ask for are ignored.
 */
#include "data/ManagerRecords.h"

#include <fmt/core.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace vorlix {
namespace {

using nlohmann::json;

// Ceiling for unsigned JSON numbers in IntValue, which compares in signed 64 bits.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr int kIntMax = std::numeric_limits<int>::max();

void AppendBool(std::string& out, bool v) {
  out += v ? "true" : "false";
}

// Takes the fixed slot array as well as the growing count vector. An empty range gives "[]", and
// {3, 7} gives "[3,7]".
template <typename Range>
void AppendIntArray(std::string& out, const Range& values) {
  out += '[';
  bool first = true;
  for (int v : values) {
    if (!first) out += ',';
    first = false;
    out += std::to_string(v);
  }
  out += ']';
}

// Reads the object's member `key` field by field; the first fault is kept in `error`.
class Reader {
 public:
  Reader(const json& object, std::string& error) : object_(object), error_(error) {}

  // Quotes the key for the message, so a fault reads like: "currentRound" is 5, outside 0 to 3.
  bool Int(const char* key, int& out, int min, int max) {
    const json* v = Member(key);
    if (!v) return false;
    return IntValue(*v, fmt::format("\"{}\"", key), out, min, max);
  }

  bool Bool(const char* key, bool& out) {
    const json* v = Member(key);
    if (!v) return false;
    return BoolValue(*v, fmt::format("\"{}\"", key), out);
  }

  /// The array under `key`; its length must lie in [minLength, maxLength].
  const json* Array(const char* key, std::size_t minLength, std::size_t maxLength) {
    const json* v = Member(key);
    if (!v) return nullptr;
    // Fail returns false, which is no pointer, so the comma operator drops it and the statement
    // returns nullptr.
    if (!v->is_array()) return Fail(fmt::format("\"{}\" is not an array", key)), nullptr;
    if (v->size() < minLength || v->size() > maxLength) {
      // Equal bounds mean a fixed length, and the message then names that length. With a true
      // range whose minimum is 0, as for "characters", just the upper bound can be broken.
      if (minLength == maxLength)
        return Fail(fmt::format("\"{}\" holds {} entries instead of {}", key, v->size(), minLength)), nullptr;
      return Fail(fmt::format("\"{}\" holds {} entries, more than {}", key, v->size(), maxLength)), nullptr;
    }
    return v;
  }

  // Leaves `out` untouched on failure. A number written as 3.0 is parsed as floating point and is
  // refused here, even though its value is whole.
  bool IntValue(const json& v, std::string_view what, int& out, int min, int max) {
    if (!v.is_number_integer()) return Fail(fmt::format("{} is not a whole number", what));
    std::int64_t n = 0;
    if (v.is_number_unsigned()) {
      const std::uint64_t u = v.get<std::uint64_t>();
      // A plain cast of a huge unsigned number could turn negative. Clamping keeps it large, so
      // the range check below rejects it, since `max` is an int.
      n = u > static_cast<std::uint64_t>(kInt64Max) ? kInt64Max : static_cast<std::int64_t>(u);
    } else {
      n = v.get<std::int64_t>();
    }
    if (n < min || n > max) return Fail(fmt::format("{} is {}, outside {} to {}", what, n, min, max));
    out = static_cast<int>(n);
    return true;
  }

  // The numbers 0 and 1 are refused; the JSON literals true and false are required.
  bool BoolValue(const json& v, std::string_view what, bool& out) {
    if (!v.is_boolean()) return Fail(fmt::format("{} is not true or false", what));
    out = v.get<bool>();
    return true;
  }

  // Returns false so that a check can report and leave in one statement. It overwrites `error`, so
  // a caller must stop after a failure for the first reason to survive.
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

 private:
  // The pointer leads into the parsed document and is valid only while that document lives
  // unchanged.
  const json* Member(const char* key) {
    auto it = object_.find(key);
    if (it == object_.end()) return Fail(fmt::format("\"{}\" is missing", key)), nullptr;
    return &*it;
  }

  const json& object_;
  std::string& error_;
};

// The parsed object, or nothing with the reason in `error`.
std::optional<json> ParseObject(std::string_view text, std::string& error) {
  // With exceptions off, bad text comes back as a discarded value, which has to be tested before
  // any other use.
  json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  return doc;
}

}  // namespace

std::string_view SceneName(TypeScene scene) {
  switch (scene) {
    case TypeScene::Menu:
      return "Menu";
    case TypeScene::StoryMode:
      return "StoryMode";
    case TypeScene::Tournament:
      return "Tournament";
    case TypeScene::Loading:
      return "Loading";
    case TypeScene::Gameplay:
      return "GamePlay";  // registered under this spelling
  }
  return {};
}

std::string ToJson(const DataTournament& record) {
  std::string out;
  // Room for a full bracket without regrowth: thirty two-digit slots, a one-digit round and every
  // flag false make 248 characters.
  out.reserve(256);
  out += "{\"listPlayer\":";
  AppendIntArray(out, record.listPlayer);
  out += ",\"listWin\":[";
  // The flags need their own loop: AppendIntArray would write them as 1 and 0, which BoolValue
  // refuses on reading.
  for (std::size_t i = 0; i < record.listWin.size(); ++i) {
    if (i) out += ',';
    AppendBool(out, record.listWin[i]);
  }
  out += "],\"currentRound\":" + std::to_string(record.currentRound);
  out += ",\"isWin\":";
  AppendBool(out, record.isWin);
  out += ",\"isLose\":";
  AppendBool(out, record.isLose);
  out += '}';
  return out;
}

std::string ToJson(const DataTracking& record) {
  std::string out;
  out.reserve(256);
  out += "{\"maxRound\":" + std::to_string(record.maxRound);
  out += ",\"totalSurvival\":" + std::to_string(record.totalSurvival);
  out += ",\"total\":" + std::to_string(record.total);
  out += ",\"totalWin\":" + std::to_string(record.totalWin);
  out += ",\"characters\":";
  // Written at its current length, so the list must not exceed kCharacters if ParseDataTracking is
  // to accept the text again.
  AppendIntArray(out, record.characters);
  out += '}';
  return out;
}

std::optional<DataTournament> ParseDataTournament(std::string_view text, std::string& error) {
  auto doc = ParseObject(text, error);
  if (!doc) return std::nullopt;
  // The Reader holds references to `doc` and `error`, so both must outlive it.
  Reader read(*doc, error);
  DataTournament r;
  const json* players = read.Array("listPlayer", DataTournament::kSlots, DataTournament::kSlots);
  if (!players) return std::nullopt;
  // Array has already fixed the length at kSlots, which makes indexing by slot valid. MAX itself
  // is refused as an entrant, hence the bound MAX - 1.
  for (int i = 0; i < DataTournament::kSlots; ++i)
    if (!read.IntValue((*players)[i], fmt::format("\"listPlayer\" entry {}", i), r.listPlayer[i], 0, MAX - 1))
      return std::nullopt;
  const json* wins = read.Array("listWin", DataTournament::kMatches, DataTournament::kMatches);
  if (!wins) return std::nullopt;
  for (int i = 0; i < DataTournament::kMatches; ++i)
    if (!read.BoolValue((*wins)[i], fmt::format("\"listWin\" entry {}", i), r.listWin[i]))
      return std::nullopt;
  if (!read.Int("currentRound", r.currentRound, 0, DataTournament::kFinalRound)) return std::nullopt;
  if (!read.Bool("isWin", r.isWin) || !read.Bool("isLose", r.isLose)) return std::nullopt;
  return r;
}

std::optional<DataTracking> ParseDataTracking(std::string_view text, std::string& error) {
  auto doc = ParseObject(text, error);
  if (!doc) return std::nullopt;
  Reader read(*doc, error);
  DataTracking r;
  // Short-circuiting stops at the first bad counter, so a later one can't replace its message.
  if (!read.Int("maxRound", r.maxRound, 0, kIntMax) ||
      !read.Int("totalSurvival", r.totalSurvival, 0, kIntMax) || !read.Int("total", r.total, 0, kIntMax) ||
      !read.Int("totalWin", r.totalWin, 0, kIntMax))
    return std::nullopt;
  const json* counts = read.Array("characters", 0, DataTracking::kCharacters);
  if (!counts) return std::nullopt;
  // Replaces the default list of kCharacters zeros, so the result has the stored length: 50 stored
  // counts give 50 entries, and an empty list gives none.
  r.characters.assign(counts->size(), 0);
  for (std::size_t i = 0; i < counts->size(); ++i)
    if (!read.IntValue((*counts)[i], fmt::format("\"characters\" entry {}", i), r.characters[i], 0, kIntMax))
      return std::nullopt;
  return r;
}

}  // namespace vorlix

// The store that keeps nothing: same rules as the SQLite one, held in a map.
#include <cmath>
#include <map>

#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

// Holds each value in a variant under its key, with all typed getters going through Get and all
// setters through Put. Nothing outlives the object.
class MemoryStore final : public SettingsStore {
 public:
  int GetInt(std::string_view key, int def) const override { return Get<int>(key, def); }
  float GetFloat(std::string_view key, float def) const override { return Get<float>(key, def); }
  std::string GetString(std::string_view key, std::string_view def) const override {
    return Get<std::string>(key, std::string(def));
  }
  void SetInt(std::string_view key, int value) override { Put(key, value); }
  void SetFloat(std::string_view key, float value) override {
    // The SQLite store cannot keep NaN either: both keep the old value.
    if (!std::isnan(value)) Put(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override { Put(key, std::string(value)); }
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
  // The map iterates in key order, which gives the ordering List promises without a sort.
  std::vector<Entry> List() const override {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
  }

 private:
  // The stored type must match exactly, with no conversion: after SetInt("a", 1), GetFloat("a", 5)
  // returns 5, though HasKey("a") is true.
  template <typename T>
  T Get(std::string_view key, T def) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<T>(it->second)) return def;
    return std::get<T>(it->second);
  }
  // Overwriting may change the type too, so a text can replace an integer under the same key. An
  // owned key string is built only for a new entry.
  void Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
      values_.emplace(std::string(key), std::move(value));
    else
      it->second = std::move(value);
  }

  // The transparent comparator lets find take a string_view without building a std::string.
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace

std::unique_ptr<SettingsStore> MakeMemoryStore() {
  return std::make_unique<MemoryStore>();
}

}  // namespace vorlix

#pragma once
// An in-memory settings store for tests: the same reads and writes as the real store, kept in a
// map, with a count of writes so a test can tell "changed nothing" from "wrote the same value".
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace vorlix {

class FakeStore : public SettingsStore {
 public:
  int GetInt(std::string_view key, int def = 0) const override { return Get<int>(key, def); }
  float GetFloat(std::string_view key, float def = 0) const override { return Get<float>(key, def); }
  std::string GetString(std::string_view key, std::string_view def = "") const override {
    return Get<std::string>(key, std::string(def));
  }
  void SetInt(std::string_view key, int value) override { Set(key, value); }
  void SetFloat(std::string_view key, float value) override { Set(key, value); }
  void SetString(std::string_view key, std::string_view value) override { Set(key, std::string(value)); }
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
  std::vector<Entry> List() const override {
    std::vector<Entry> out;
    for (const auto& [k, v] : values_) out.push_back({k, v});
    return out;
  }

  int writes = 0;  ///< every Set* call

 private:
  template <typename T>
  T Get(std::string_view key, T def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
  }
  void Set(std::string_view key, Value value) {
    ++writes;
    values_.insert_or_assign(std::string(key), std::move(value));
  }

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace vorlix

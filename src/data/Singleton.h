#pragma once
// The single-instance base of the game's long-lived components (Manager, the menu, the shop, ...).
// The remembered instance lives in the engine context, never in a file-scope static: two engines
// in one process (two tests) each have their own, and a destroyed instance is forgotten with it.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace vorlix {

template <typename T>
class Singleton : public Component {
 public:
  /// The instance of T in `engine`: the remembered one; else the first active one in the loaded
  /// scenes (it stays with its scene); else a new object "<kTypeName> (Singleton)" that survives
  /// scene loads. Main thread only. Called while a scene is being built, a new instance's Awake
  /// runs when that build ends.
  static T& Instance(Engine& engine) {
    if (T* t = Existing(engine)) return *t;
    GameObject& obj = engine.persistentScene().Create(std::string(T::kTypeName) + " (Singleton)");
    T& created = obj.template AddComponent<T>();
    Slot(engine).instance = &created;
    return created;
  }

  /// The remembered or found instance of T in `engine`, or nullptr; never creates one.
  static T* Existing(Engine& engine) {
    Holder& slot = Slot(engine);
    if (slot.instance && !slot.instance->gameObject().destroyed()) return static_cast<T*>(slot.instance);
    slot.instance = engine.FindObjectOfType<T>();
    return static_cast<T*>(slot.instance);
  }

  ~Singleton() override {
    // The object is going away with its scene or the engine: the next access searches again.
    if (Holder* slot = gameObject().engine().template Find<Holder>(); slot && slot->instance == this)
      slot->instance = nullptr;
  }

 private:
  // The engine service that stands for T's "static reference".
  struct Holder {
    Singleton* instance = nullptr;
  };

  static Holder& Slot(Engine& engine) {
    if (Holder* slot = engine.template Find<Holder>()) return *slot;
    auto slot = std::make_shared<Holder>();
    Holder& ref = *slot;
    engine.Provide<Holder>(std::move(slot));
    return ref;
  }
};

}  // namespace vorlix

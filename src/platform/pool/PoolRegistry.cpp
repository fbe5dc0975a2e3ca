/*
 * Reuses scene objects instead of building one for each use. AddItem fills an item's ready list
 * through Make; Spawn gets an instance from Take, poses it and switches it on; Despawn switches it
 * off and puts it back under the pool's inactive root. A PoolMark on each instance and root names
 * its pool by id and reaches the registry through the shared Link, so destroying an object
 * corrects the counts or drops the pool. Once the registry is gone the Link holds null and the
 * marks do nothing.
 */
#include "platform/pool/PoolRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/pool/PoolContent.h"

namespace vorlix {

/// Shared by a registry and everything that must reach it without outliving it.
struct Pool::Link {
  PoolRegistry* registry = nullptr;
};

/// Marks a pool's root object or one of its instances. Its destructor tells the registry, so a
/// pool never keeps a pointer to an object that is gone, whoever destroyed it.
class PoolMark final : public Component {
 public:
  PoolMark(std::shared_ptr<Pool::Link> registryLink, uint32_t pool, int itemIndex)
      : link(std::move(registryLink)), poolId(pool), item(itemIndex) {}
  // The pool is looked up by id because it may have been removed while its instances live on;
  // FindById then returns nullptr and there is nothing to settle.
  ~PoolMark() override {
    PoolRegistry* registry = link->registry;
    if (!registry) return;
    if (item < 0) {
      registry->OnRootGone(poolId);
    } else if (Pool* pool = registry->FindById(poolId)) {
      pool->Forget(*this);
    }
  }

  std::shared_ptr<Pool::Link> link;
  uint32_t poolId;
  int item;  // -1 on the root
  bool spawned = false;
};

struct Pool::Item {
  std::string name;
  std::string templateName;
  // Local pose of the first instance as built; Spawn restores from it because the last user may
  // have moved or scaled the object.
  Vector3 localPosition{};
  Vector3 localRotation{};
  Vector3 localScale{1, 1, 1};
  std::vector<PoolMark*> ready;  // inactive instances under the root, last despawned on top
  // Counts ready and spawned instances together, and also one that Take dropped as destroyed,
  // until its mark's destructor calls Forget.
  int total = 0;
  int spawned = 0;
};

namespace {

PoolMark* MarkOf(const GameObject& obj) {
  // Instances get their mark after the template's own components: look from the back.
  const auto& comps = obj.components();
  for (auto it = comps.rbegin(); it != comps.rend(); ++it)
    if (auto* mark = dynamic_cast<PoolMark*>(it->get())) return mark;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- Pool

Pool::Pool(std::shared_ptr<Link> link, uint32_t id, std::string name, Scene& scene)
    : link_(std::move(link)), id_(id), name_(std::move(name)), scene_(&scene) {
  root_ = &scene.Create("Pool " + name_);
  root_->SetActive(false);
  root_->AddComponent<PoolMark>(link_, id_, -1);
  items_.reserve(32);
  byName_.reserve(32);
}

Pool::~Pool() = default;

Transform& Pool::root() const {
  return root_->transform();
}

int Pool::itemCount() const {
  return static_cast<int>(items_.size());
}

void Pool::AddItem(std::string_view itemName, std::string_view templateName, int preload) {
  if (ItemNamed(itemName))
    throw std::invalid_argument("pool \"" + name_ + "\": item \"" + std::string(itemName) +
                                "\" exists already");
  const std::string tmpl(templateName);
  if (!scene_->engine().HasTemplate(tmpl))
    throw std::invalid_argument("pool \"" + name_ + "\": item \"" + std::string(itemName) +
                                "\": template \"" + tmpl + "\" is not registered");
  Item item;
  item.name = std::string(itemName);
  item.templateName = tmpl;
  // Without the max a negative preload would turn into a huge size_t; the loop below then makes no
  // instance.
  item.ready.reserve(static_cast<std::size_t>(std::max(preload, 4)));
  items_.push_back(std::move(item));
  const int index = static_cast<int>(items_.size()) - 1;
  // byName_ holds indexes into items_ sorted by name, so FindItem can use a binary search while
  // item indexes stay in order of addition: after "spark" (0) and "arc" (1) it reads 1, 0.
  auto at = std::lower_bound(byName_.begin(), byName_.end(), itemName,
                             [&](int i, std::string_view n) { return items_[i].name < n; });
  byName_.insert(at, index);
  for (int i = 0; i < preload; ++i) items_[index].ready.push_back(Make(index));
}

int Pool::FindItem(std::string_view itemName) const {
  auto at = std::lower_bound(byName_.begin(), byName_.end(), itemName,
                             [&](int i, std::string_view n) { return items_[i].name < n; });
  return at != byName_.end() && items_[*at].name == itemName ? *at : -1;
}

const Pool::Item* Pool::ItemNamed(std::string_view itemName) const {
  const int i = FindItem(itemName);
  return i < 0 ? nullptr : &items_[i];
}

PoolMark* Pool::Make(int index) {
  Item& item = items_[index];
  // Built under the inactive root, the instance stays inactive: its handlers first run when spawned.
  GameObject& obj = scene_->engine().Instantiate(item.templateName, root_, scene_);
  Transform& t = obj.transform();
  // True again once every instance has been destroyed, in which case the pose is recorded anew.
  if (item.total == 0) {
    item.localPosition = t.localPosition;
    item.localRotation = t.localRotation;
    item.localScale = t.localScale;
  }
  // The object's own flag must be off too: Take moves it out from under the inactive root, and it
  // could become active before Spawn has posed it.
  obj.SetActive(false);
  ++item.total;
  return &obj.AddComponent<PoolMark>(link_, id_, index);
}

// Hands out the most recently despawned instance, or builds one when none is left, so an empty
// list does not fail a spawn. The result is still inactive; the caller poses it and switches it
// on.
PoolMark* Pool::Take(int index, Transform* parent) {
  Item& item = items_[index];
  PoolMark* mark = nullptr;
  while (!item.ready.empty() && !mark) {
    mark = item.ready.back();
    item.ready.pop_back();
    if (mark->gameObject().destroyed()) mark = nullptr;  // destroyed by someone this frame
  }
  if (!mark) {
    mark = Make(index);
    scene_->engine().log().Debug("pool \"{}\" ran out of \"{}\": made instance {}", name_, item.name,
                                 item.total);
  }
  mark->spawned = true;
  ++item.spawned;
  mark->gameObject().transform().SetParent(parent, false);
  return mark;
}

Transform* Pool::Spawn(std::string_view itemName) {
  const int i = FindItem(itemName);
  if (i < 0) {
    scene_->engine().log().Error("pool \"{}\" has no item \"{}\"", name_, itemName);
    return nullptr;
  }
  return Spawn(i);
}

Transform* Pool::Spawn(std::string_view itemName, Transform& parent) {
  const int i = FindItem(itemName);
  if (i < 0) {
    scene_->engine().log().Error("pool \"{}\" has no item \"{}\"", name_, itemName);
    return nullptr;
  }
  return Spawn(i, parent);
}

Transform* Pool::Spawn(std::string_view itemName, Vector3 position, Vector3 rotation) {
  const int i = FindItem(itemName);
  if (i < 0) {
    scene_->engine().log().Error("pool \"{}\" has no item \"{}\"", name_, itemName);
    return nullptr;
  }
  return Spawn(i, position, rotation);
}

// The pose is set before SetActive so that enable handlers see it; Rigidbody2D::OnEnable, for one,
// places its body from the transform. A bad index gives nullptr without a log entry, unlike the
// name overloads.
Transform* Pool::Spawn(int index) {
  if (index < 0 || index >= itemCount()) return nullptr;
  const Item& item = items_[index];
  GameObject& obj = Take(index, nullptr)->gameObject();
  Transform& t = obj.transform();
  t.localPosition = item.localPosition;
  t.localRotation = item.localRotation;
  t.localScale = item.localScale;
  obj.SetActive(true);
  return &t;
}

Transform* Pool::Spawn(int index, Transform& parent) {
  if (index < 0 || index >= itemCount()) return nullptr;
  const Item& item = items_[index];
  GameObject& obj = Take(index, &parent)->gameObject();
  Transform& t = obj.transform();
  t.localPosition = item.localPosition;
  t.localRotation = item.localRotation;
  t.localScale = item.localScale;
  obj.SetActive(true);
  return &t;
}

Transform* Pool::Spawn(int index, Vector3 position, Vector3 rotation) {
  if (index < 0 || index >= itemCount()) return nullptr;
  const Item& item = items_[index];
  GameObject& obj = Take(index, nullptr)->gameObject();
  Transform& t = obj.transform();
  // The instance has no parent here, so local values are world values.
  t.localPosition = position;
  t.localRotation = rotation;
  t.localScale = item.localScale;
  obj.SetActive(true);
  return &t;
}

bool Pool::Despawn(Transform& instance) {
  GameObject& obj = instance.gameObject();
  PoolMark* mark = MarkOf(obj);
  // Turns away foreign objects, another pool's instances and a second Despawn. The root is caught
  // here too, as its spawned flag stays false, which keeps its item of -1 from being used as an
  // index.
  if (!mark || mark->poolId != id_ || !mark->spawned) {
    obj.SetActive(false);
    return false;
  }
  // Settle the books first: OnDisable handlers may spawn or despawn again.
  mark->spawned = false;
  Item& item = items_[mark->item];
  --item.spawned;
  obj.SetActive(false);
  instance.SetParent(&root_->transform(), false);
  // Comes last so that a Spawn made by a disable handler cannot take this instance while it is
  // still being put away.
  item.ready.push_back(mark);
  return true;
}

bool Pool::IsSpawned(const Transform& instance) const {
  const PoolMark* mark = MarkOf(instance.gameObject());
  return mark && mark->poolId == id_ && mark->spawned;
}

// Called from the mark's destructor, for waiting and spawned instances alike. With total 3,
// spawned 2 and one ready, losing a spawned one leaves total 2 and spawned 1.
void Pool::Forget(PoolMark& mark) {
  Item& item = items_[mark.item];
  auto it = std::find(item.ready.begin(), item.ready.end(), &mark);
  if (it != item.ready.end()) item.ready.erase(it);
  if (mark.spawned) --item.spawned;
  --item.total;
}

int Pool::InstanceCount(std::string_view itemName) const {
  const Item* item = ItemNamed(itemName);
  return item ? item->total : 0;
}

int Pool::SpawnedCount(std::string_view itemName) const {
  const Item* item = ItemNamed(itemName);
  return item ? item->spawned : 0;
}

int Pool::ReadyCount(std::string_view itemName) const {
  const Item* item = ItemNamed(itemName);
  return item ? static_cast<int>(item->ready.size()) : 0;
}

// ---------------------------------------------------------------- PoolRegistry

PoolRegistry::PoolRegistry() : link_(std::make_shared<Pool::Link>()) {
  link_->registry = this;
  pools_.reserve(8);
}

PoolRegistry::~PoolRegistry() {
  // The scenes may outlive the registry: their marks must find nobody to tell.
  link_->registry = nullptr;
}

PoolRegistry& PoolRegistry::Of(Engine& engine) {
  if (auto* registry = engine.Find<PoolRegistry>()) return *registry;
  auto registry = std::make_shared<PoolRegistry>();
  PoolRegistry& ref = *registry;
  engine.Provide<PoolRegistry>(std::move(registry));
  return ref;
}

Pool& PoolRegistry::CreatePool(Scene& scene, std::string_view name) {
  if (name.empty()) throw std::invalid_argument("a pool needs a name");
  // Names are unique across scenes, since the registry keeps a single list.
  if (FindPool(name)) throw std::invalid_argument("pool \"" + std::string(name) + "\" exists already");
  pools_.push_back(std::unique_ptr<Pool>(new Pool(link_, nextId_++, std::string(name), scene)));
  return *pools_.back();
}

Pool& PoolRegistry::CreatePool(Scene& scene, const PoolDef& def) {
  Pool& pool = CreatePool(scene, def.name);
  // The templates must be registered with the engine by now, or AddItem throws.
  for (const PoolItemDef& item : def.items) pool.AddItem(item.name, item.templateName, item.preload);
  return pool;
}

Pool* PoolRegistry::FindPool(std::string_view name) const {
  for (const auto& pool : pools_)
    if (pool->name() == name) return pool.get();
  return nullptr;
}

Pool* PoolRegistry::FindById(uint32_t poolId) const {
  for (const auto& pool : pools_)
    if (pool->id_ == poolId) return pool.get();
  return nullptr;
}

// The pool leaves pools_ before its root is destroyed, so marks that die with the root find no
// pool by id, and OnRootGone has nothing to erase.
void PoolRegistry::Destroy(std::size_t index) {
  std::unique_ptr<Pool> pool = std::move(pools_[index]);
  pools_.erase(pools_.begin() + static_cast<std::ptrdiff_t>(index));
  // Spawned instances stay with their users; the root takes the waiting ones along.
  pool->scene().Destroy(*pool->root_);
}

bool PoolRegistry::RemovePool(std::string_view name) {
  for (std::size_t i = 0; i < pools_.size(); ++i)
    if (pools_[i]->name() == name) {
      Destroy(i);
      return true;
    }
  return false;
}

void PoolRegistry::Clear() {
  while (!pools_.empty()) Destroy(pools_.size() - 1);
}

// Finds a pool only when the root was destroyed by something other than Destroy. Dropping the pool
// then keeps its root_ pointer from being used after the object is gone.
void PoolRegistry::OnRootGone(uint32_t poolId) {
  for (std::size_t i = 0; i < pools_.size(); ++i)
    if (pools_[i]->id_ == poolId) {
      pools_.erase(pools_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

}  // namespace vorlix

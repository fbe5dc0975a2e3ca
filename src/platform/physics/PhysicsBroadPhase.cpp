// How a physics world finds the new pairs of a step. Box2D pairs each moving proxy with every proxy
// its box overlaps and only then asks the contact filter, which throws away every pair of one
// thrower's own bolts: with two hundred bolts in the air, most of the step went into finding pairs
// only to drop them. Here the walk of the tree already leaves out what the filter would refuse: each
// node is labelled with the layers below it and the side all of them share, and a subtree whose
// leaves the moving proxy may not touch is not entered. The pairs that remain are found in the same
// order as Box2D's own walk, so contacts begin in the same order and a match plays the same.
//
// Box2D keeps its tree and move buffer private. Two explicit specializations of its member
// templates on types of ours (a member of the class may read its members) hand out a view of
// them; b2ContactManager::FindNewContacts, which the world calls through the dynamic linker,
// is defined in PhysicsWorld.cpp and comes here for the worlds of our physics.
#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/physics/PhysicsWorldImpl.h"

namespace vorlix {

/// The broad phase's proxies that moved in this step.
struct BroadPhaseMoves {
  b2DynamicTree* tree = nullptr;
  int32* moves = nullptr;
  int32* moveCount = nullptr;
};

/// The nodes of a proxy tree.
struct TreeNodes {
  b2TreeNode* nodes = nullptr;
  int32 root = b2_nullNode;
  int32 capacity = 0;
  int32 count = 0;  // nodes in use: a tree of n leaves has 2n - 1
};

}  // namespace vorlix

template <>
void b2BroadPhase::UpdatePairs<vorlix::BroadPhaseMoves>(vorlix::BroadPhaseMoves* view) {
  view->tree = &m_tree;
  view->moves = m_moveBuffer;
  view->moveCount = &m_moveCount;
}

template <>
void b2DynamicTree::Query<vorlix::TreeNodes>(vorlix::TreeNodes* view, const b2AABB& /*unused*/) const {
  view->nodes = m_nodes;
  view->root = m_root;
  view->capacity = m_nodeCapacity;
  view->count = m_nodeCount;
}

namespace vorlix {

namespace {

/// Up to this many leaves, new pairs are found by looking at every leaf.
constexpr std::size_t kFewLeaves = 96;

/// Four floats, tested together.
using Four = float __attribute__((vector_size(16)));
using FourMask = std::int32_t __attribute__((vector_size(16)));

Four LoadFour(const float* p) {
  Four v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

/// Bit j set for each lane j of `mask` that is set.
unsigned LanesOf(FourMask mask) {
#if defined(__SSE__)
  return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(mask)));
#else
  return (mask[0] & 1u) | (mask[1] & 2u) | (mask[2] & 4u) | (mask[3] & 8u);
#endif
}

/// The collider of a tree leaf.
const Collider2D* ColliderOfLeaf(const b2TreeNode& leaf) {
  const auto* proxy = static_cast<const b2FixtureProxy*>(leaf.userData);
  return proxy ? PhysicsWorld::Impl::ColliderOf(proxy->fixture) : nullptr;
}

}  // namespace

void PhysicsWorld::Impl::LabelSubtree(const b2TreeNode* nodes, int32 id) {
  const b2TreeNode& node = nodes[id];
  TreeLabel& label = treeLabels[static_cast<std::size_t>(id)];
  if (node.IsLeaf()) {
    const Collider2D* c = ColliderOfLeaf(node);
    const int layer = c ? LayerOf(*c) : -1;
    label.layer = static_cast<std::int8_t>(layer);
    label.layers = c ? 1u << layer : 0u;
    label.side = c ? c->side : nullptr;
    return;
  }
  // The walk of a query meets the second child's leaves first.
  LabelSubtree(nodes, node.child2);
  LabelSubtree(nodes, node.child1);
  const TreeLabel& one = treeLabels[static_cast<std::size_t>(node.child1)];
  const TreeLabel& two = treeLabels[static_cast<std::size_t>(node.child2)];
  label.layers = one.layers | two.layers;
  label.side = one.side == two.side ? one.side : nullptr;
}

void PhysicsWorld::Impl::FindNewPairs(b2ContactManager& manager) {
  BroadPhaseMoves moved;
  manager.m_broadPhase.UpdatePairs(&moved);
  TreeNodes tree;
  moved.tree->Query(&tree, b2AABB{});
  const int32 count = *moved.moveCount;
  if (count > 0 && tree.root != b2_nullNode) {
    newPairs.clear();
    // A fight's tree holds a few dozen leaves: a straight look at each costs less than the walk,
    // whose turns the processor cannot guess.
    const bool fewLeaves = static_cast<std::size_t>(tree.count + 1) / 2 <= kFewLeaves;
    if (fewLeaves) {
      CollectLeaves(tree.nodes, tree.root, static_cast<std::size_t>(tree.count + 1) / 2);
    } else {
      if (treeLabels.size() < static_cast<std::size_t>(tree.capacity))
        treeLabels.resize(static_cast<std::size_t>(tree.capacity));
      LabelSubtree(tree.nodes, tree.root);
    }
    for (int32 i = 0; i < count; ++i) {
      const int32 query = moved.moves[i];
      if (query == b2BroadPhase::e_nullProxy) continue;
      if (fewLeaves)
        PairsAmongLeaves(tree.nodes, query);
      else
        PairsOf(tree.nodes, tree.root, query);
    }
    // Box2D's own walk hands the pairs over only once every query is done; so does this one.
    for (const b2Pair& p : newPairs)
      manager.AddPair(tree.nodes[p.proxyIdA].userData, tree.nodes[p.proxyIdB].userData);
  }
  for (int32 i = 0; i < count; ++i)
    if (moved.moves[i] != b2BroadPhase::e_nullProxy) tree.nodes[moved.moves[i]].moved = false;
  *moved.moveCount = 0;
}

void PhysicsWorld::Impl::CollectLeaves(const b2TreeNode* nodes, int32 root, std::size_t leafCount) {
  TreeLeaves& leaves = treeLeaves;
  // Room for every leaf and the boxes that make the last four whole (overlapping nothing).
  const std::size_t padded = (leafCount + 3) / 4 * 4;
  for (auto* v : {&leaves.lowX, &leaves.lowY, &leaves.highX, &leaves.highY})
    if (v->size() < padded) v->resize(padded);
  if (leaves.ids.size() < leafCount) {
    leaves.ids.resize(leafCount);
    leaves.moved.resize(leafCount);
    leaves.labels.resize(leafCount);
    leaves.labelled.resize(leafCount);
  }
  // The walk of a query: the second child's leaves first.
  std::size_t n = 0;
  b2GrowableStack<int32, 256> stack;
  stack.Push(root);
  while (stack.GetCount() > 0) {
    const int32 id = stack.Pop();
    const b2TreeNode& node = nodes[id];
    if (!node.IsLeaf()) {
      stack.Push(node.child1);
      stack.Push(node.child2);
      continue;
    }
    if (n == leafCount) break;  // never: a tree holds the leaves its count says
    leaves.lowX[n] = node.aabb.lowerBound.x;
    leaves.lowY[n] = node.aabb.lowerBound.y;
    leaves.highX[n] = node.aabb.upperBound.x;
    leaves.highY[n] = node.aabb.upperBound.y;
    leaves.ids[n] = id;
    leaves.moved[n] = node.moved ? 1 : 0;
    ++n;
  }
  leaves.count = n;
  leaves.padded = (n + 3) / 4 * 4;
  constexpr float kFar = std::numeric_limits<float>::infinity();
  for (std::size_t i = n; i < leaves.padded; ++i) {
    leaves.lowX[i] = leaves.lowY[i] = kFar;
    leaves.highX[i] = leaves.highY[i] = -kFar;
  }
  std::fill_n(leaves.labelled.begin(), n, 0);
}

const TreeLabel& PhysicsWorld::Impl::LeafLabel(const b2TreeNode* nodes, std::size_t i) {
  TreeLabel& label = treeLeaves.labels[i];
  if (treeLeaves.labelled[i]) return label;
  treeLeaves.labelled[i] = 1;
  const Collider2D* c = ColliderOfLeaf(nodes[treeLeaves.ids[i]]);
  const int layer = c ? LayerOf(*c) : -1;
  label.layer = static_cast<std::int8_t>(layer);
  label.layers = c ? 1u << layer : 0u;
  label.side = c ? c->side : nullptr;
  return label;
}

// Every leaf the walk reports overlaps the query's box, and so does every node above it (a node's
// box holds its children's): the walk reports exactly the overlapping leaves it is let to, in its
// order, which is the order of `treeLeaves`. The boxes are tested as Box2D tests them (the same
// differences against zero), four at a time; only the leaves that overlap are looked at further.
void PhysicsWorld::Impl::PairsAmongLeaves(const b2TreeNode* nodes, int32 query) {
  const Collider2D* me = ColliderOfLeaf(nodes[query]);
  if (!me) return;
  const int myLayer = LayerOf(*me);
  const std::uint32_t touches = matrix[static_cast<std::size_t>(myLayer)];
  const void* mySide = me->side;
  const b2AABB box = nodes[query].aabb;
  const Four lowX = {box.lowerBound.x, box.lowerBound.x, box.lowerBound.x, box.lowerBound.x};
  const Four lowY = {box.lowerBound.y, box.lowerBound.y, box.lowerBound.y, box.lowerBound.y};
  const Four highX = {box.upperBound.x, box.upperBound.x, box.upperBound.x, box.upperBound.x};
  const Four highY = {box.upperBound.y, box.upperBound.y, box.upperBound.y, box.upperBound.y};
  const Four zero = {0, 0, 0, 0};
  const TreeLeaves& leaves = treeLeaves;
  for (std::size_t g = 0; g < leaves.padded; g += 4) {
    // b2TestOverlap(leaf, box): apart when box.lower - leaf.upper or leaf.lower - box.upper has
    // a part above zero.
    const FourMask apart =
        (lowX - LoadFour(&leaves.highX[g]) > zero) | (lowY - LoadFour(&leaves.highY[g]) > zero) |
        (LoadFour(&leaves.lowX[g]) - highX > zero) | (LoadFour(&leaves.lowY[g]) - highY > zero);
    for (unsigned near = ~LanesOf(apart) & 0xFu; near != 0; near &= near - 1) {
      const std::size_t i = g + static_cast<std::size_t>(__builtin_ctz(near));
      if (i >= leaves.count) continue;
      const int32 id = leaves.ids[i];
      // A proxy does not pair with itself, and of two moving proxies the later one's query finds
      // the pair.
      if (id == query || (leaves.moved[i] && id > query)) continue;
      const TreeLabel& label = LeafLabel(nodes, i);
      if (!(label.layers & touches) || (mySide && label.side == mySide)) continue;
      newPairs.push_back({std::min(id, query), std::max(id, query)});
    }
  }
}

void PhysicsWorld::Impl::PairsOf(const b2TreeNode* nodes, int32 root, int32 query) {
  const TreeLabel& self = treeLabels[static_cast<std::size_t>(query)];
  if (self.layer < 0) return;
  const std::uint32_t touches = matrix[static_cast<std::size_t>(self.layer)];
  const b2AABB box = nodes[query].aabb;
  // The same walk as Box2D's query (the second child first), with the refused subtrees left out.
  b2GrowableStack<int32, 256> stack;
  stack.Push(root);
  while (stack.GetCount() > 0) {
    const int32 id = stack.Pop();
    if (id == b2_nullNode) continue;
    const b2TreeNode& node = nodes[id];
    if (!b2TestOverlap(node.aabb, box)) continue;
    const TreeLabel& label = treeLabels[static_cast<std::size_t>(id)];
    if (!(label.layers & touches) || (self.side && label.side == self.side)) continue;
    if (!node.IsLeaf()) {
      stack.Push(node.child1);
      stack.Push(node.child2);
      continue;
    }
    // A proxy does not pair with itself, and of two moving proxies the later one's query finds
    // the pair.
    if (id == query || (node.moved && id > query)) continue;
    newPairs.push_back({std::min(id, query), std::max(id, query)});
  }
}

}  // namespace vorlix

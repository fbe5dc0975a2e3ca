#pragma once
// The templates of the pool items: each item of content/pools.json becomes a template of the same
// name whose object carries its look, its collider and the behaviour its settings name.
namespace vorlix {

class Engine;
struct PoolContent;

/// Registers one template per pool item of `pools` (the projectile, beam, blast and effect objects).
void RegisterPoolItemTemplates(Engine& engine, const PoolContent& pools);

}  // namespace vorlix

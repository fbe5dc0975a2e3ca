#pragma once
// The three body templates "Heroes/Goku", "Heroes/Goku 1" and "Heroes/Goku 2": a root whose first
// child is the fighter (controller, body, colliders, effects, AI) with its animated stick model.
namespace vorlix {

class Engine;
class AnimationLibrary;

void RegisterFighterTemplates(Engine& engine, const AnimationLibrary& anims);

}  // namespace vorlix

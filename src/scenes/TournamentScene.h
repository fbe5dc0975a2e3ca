#pragma once
// The tournament screen "Tournament": the bracket of sixteen fighters drawn from interface shapes
// (eight slots on each edge converging to the final in the middle), the banners, the prize, the coin
// counter with its coin shower, and the back, fight and reset buttons.
namespace vorlix {

class Scene;

void BuildTournament(Scene& scene);

}  // namespace vorlix

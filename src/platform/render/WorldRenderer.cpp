/*
 * Aims the renderer at the scene's camera and draws the particle effects that live in the world.
 * Install registers one painter with both the engine and the renderer. From then on BeginWorld
 * sets up the view for the frame, Claims picks the effects and Paint turns their living particles
 * into circles in the batch.
 */
#include "platform/render/WorldRenderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeBatch.h"

namespace vorlix {
namespace {

/// Particle effects of the interface (a skill button's ready burst) live in canvas units.
bool UnderCanvas(const GameObject& o) {
  // The walk starts at the object itself, so a Canvas beside the effect counts too.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return true;
  return false;
}

/// The living particles of an effect, in world units.
void DrawParticles(const ParticleEffect& effect, WorldDrawContext& ctx) {
  ShapeBatch& b = ctx.batch;
  b.SetTransform(ctx.worldToPixels);
  b.SetBlend(BlendMode::Additive);
  const ParticleSettings& s = effect.settings;
  for (const ParticleEffect::Particle& p : effect.particles()) {
    if (!p.alive) continue;
    // No lifetime counts as finished, which avoids dividing by zero; age 0.5 of life 2 gives 0.25,
    // a quarter of the way to the end colour and size.
    const float t = p.life > 0 ? Clamp01(p.age / p.life) : 1.f;
    const Color c = Color::Lerp(s.color, s.endColor, t);
    const float r = Lerp(s.size, s.endSize, t);
    if (r <= 0 || c.a <= 0.01f) continue;
    b.FillCircle(p.position, r * 1.8f, {c.r, c.g, c.b, c.a * 0.25f});
    b.FillCircle(p.position, r, c);
  }
}

}  // namespace

WorldRenderer& WorldRenderer::Install(Engine& engine) {
  if (auto* existing = engine.Find<WorldRenderer>()) return *existing;
  auto painter = std::make_shared<WorldRenderer>(engine);
  engine.Provide<WorldRenderer>(painter);
  // The renderer gets a bare pointer, so the engine's share must keep the painter alive.
  if (auto* renderer = engine.Find<Renderer>()) renderer->SetWorldPainter(painter.get());
  return *painter;
}

void WorldRenderer::BeginWorld(Renderer& renderer) {
  clock_ = static_cast<float>(engine_.time().unscaledTime);
  camera_ = engine_.FindObjectOfType<Camera>();
  if (camera_ && !camera_->enabled()) camera_ = nullptr;
  // Without an enabled camera the renderer's view and clear colour stay as they were.
  if (!camera_) return;
  const PixelSize screen =
      engine_.Find<RenderDevice>() ? engine_.Find<RenderDevice>()->OutputSize() : PixelSize{};
  if (screen.w > 0 && screen.h > 0) camera_->SetScreenSize(screen.w, screen.h);
  renderer.view.center = camera_->viewCenter();
  renderer.view.halfHeight = std::max(camera_->orthographicSize, 0.01f);
  renderer.clearColor = camera_->backgroundColor;
}

bool WorldRenderer::Claims(const Component& c, int& order) const {
  if (auto* fx = dynamic_cast<const ParticleEffect*>(&c)) {
    // Written even when the result is false, so callers must check the result first.
    order = kParticleOrder;
    return !fx->particles().empty() && !UnderCanvas(c.gameObject());
  }
  return false;
}

const char* WorldRenderer::FillSource(const Component& c) const {
  return dynamic_cast<const ParticleEffect*>(&c) ? "particles" : "world";
}

void WorldRenderer::Paint(const Component& c, WorldDrawContext& ctx) {
  if (auto* fx = dynamic_cast<const ParticleEffect*>(&c)) DrawParticles(*fx, ctx);
  // DrawParticles leaves the batch additive, which later drawing could otherwise inherit.
  ctx.batch.SetBlend(BlendMode::Alpha);
}

}  // namespace vorlix

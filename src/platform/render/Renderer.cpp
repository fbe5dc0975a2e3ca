/*
 * Draws a frame: the world's items sorted back to front, then the trees of the interface canvases
 * on top. Draw gathers all geometry in batch_ before the device's new frame starts, so a previous
 * frame held back by EndFrame can be presented in between. Whether some world item covers the
 * screen decides between BeginFrame and a full Clear. DrawUiNode passes look and tint down the
 * tree through one shared context, which each node puts back when it is done.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/FillMeter.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeStamps.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextCache.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIGraphic.h"
#include "platform/render/UIGroupTint.h"
#include "platform/render/UIMask.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIScrollView.h"
#include "platform/render/UiSystem.h"
#include "platform/render/WorldDrawable.h"

namespace vorlix {
namespace {

PixelRect PixelBounds(const Affine2& m, const Rect& r) {
  const Rect b = TransformedBounds(m, r);
  const float x0 = b.x, y0 = b.y, x1 = b.xMax(), y1 = b.yMax();
  // Rounds outwards so that partly covered pixels stay inside: 10.3 to 20.2 becomes x = 10, w =
  // 11.
  const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
  return {ix0, iy0, std::max(0, static_cast<int>(std::ceil(x1)) - ix0),
          std::max(0, static_cast<int>(std::ceil(y1)) - iy0)};
}

/// A particle effect of the interface (a skill button's ready burst) lives in canvas units.
void DrawCanvasParticles(const ParticleEffect& fx, UiDrawContext& ctx) {
  const ParticleSettings& s = fx.settings;
  ctx.batch.SetTransform(ctx.canvasToPixels * ctx.look);
  ctx.batch.SetBlend(BlendMode::Additive);
  for (const ParticleEffect::Particle& p : fx.particles()) {
    if (!p.alive) continue;
    // Age as a fraction of life drives both fades: age 0.1 of life 0.4 gives t = 0.25, so a size
    // going from 0.12 to 0.02 is drawn at 0.095. A life of 0 counts as finished and avoids the
    // division.
    const float t = p.life > 0 ? Clamp01(p.age / p.life) : 1.f;
    const Color c = Multiply(Color::Lerp(s.color, s.endColor, t), ctx.tint);
    const float r = Lerp(s.size, s.endSize, t);
    if (r > 0 && c.a > 0.01f) ctx.batch.FillCircle(p.position, r, c);
  }
  ctx.batch.SetBlend(BlendMode::Alpha);
}

}  // namespace

Renderer::Renderer(Engine& engine, RenderDevice& device, TextCache* text, SpriteAtlas* atlas, UiSystem* ui)
    : Renderer(engine, device, text, atlas, ui, nullptr) {}

Renderer::Renderer(Engine& engine, RenderDevice& device, TextCache* text, SpriteAtlas* atlas, UiSystem* ui,
                   std::unique_ptr<ShapeStamps> stamps)
    : engine_(engine), device_(device), text_(text), atlas_(atlas), ui_(ui) {
  world_.reserve(512);
  // Stamps exist only for a device that filters textures. If the upload fails, the batch and the
  // text are never pointed at them and carry on without.
  if (device_.FiltersTextures()) {
    stamps_ = stamps ? std::move(stamps) : std::make_unique<ShapeStamps>();
    if (stamps_->Upload(device_)) {
      stamps_->ForgetPixels();  // the texture has them; nothing here reads them again
      batch_.UseStamps(stamps_.get());
      // Labels pack into the stamps' spare rows: text and shapes then share submissions.
      if (text_)
        text_->ShareTexture(stamps_->texture(), {stamps_->width(), stamps_->height()}, stamps_->spareArea());
    }
  }
}

Renderer::~Renderer() {
  if (!stamps_) return;
  // The text has to let go of the shared texture before it is released. This also means that the
  // device and the text cache must outlive the renderer.
  if (text_) text_->StopSharing();
  stamps_->Release(device_);
}

Affine2 Renderer::WorldToPixels() const {
  const PixelSize s = device_.OutputSize();
  // Pixels per world unit: a 720 pixel high output with halfHeight 5 gives 72. The floor of 1e-3
  // prevents division by zero. The y scale is negative because world y points up and pixel y down;
  // view.center lands in the middle of the output.
  const float ppu = static_cast<float>(s.h) / (2 * std::max(view.halfHeight, 1e-3f));
  Affine2 m;
  m.a = ppu;
  m.d = -ppu;
  m.tx = static_cast<float>(s.w) * 0.5f - view.center.x * ppu;
  m.ty = static_cast<float>(s.h) * 0.5f + view.center.y * ppu;
  return m;
}

Vector2 Renderer::WorldToScreen(Vector2 world) const {
  return WorldToPixels().Apply(Vector3{world.x, world.y, 0}).xy();
}

Vector2 Renderer::ScreenToWorld(Vector2 screen) const {
  return WorldToPixels().Inverse().Apply(Vector3{screen.x, screen.y, 0}).xy();
}

void Renderer::CollectWorld() {
  world_.clear();
  int index = 0;
  auto scan = [&](Scene* scene) {
    if (!scene) return;
    for (const auto& o : scene->objects()) {
      if (o->destroyed() || !o->activeInHierarchy()) continue;
      for (const auto& comp : o->components()) {
        if (!comp->enabled()) continue;
        // A component that draws itself is taken first, and the painter is asked only about the
        // others. Thus each item has exactly one of `drawable` and `painted` set, and a painted
        // item implies that painter_ is not null.
        if (auto* d = dynamic_cast<WorldDrawable*>(comp.get())) {
          world_.push_back({d, nullptr, d->SortingOrder(), o->transform().position().z, index++});
          continue;
        }
        int order = 0;
        if (painter_ && painter_->Claims(*comp, order))
          world_.push_back({nullptr, comp.get(), order, o->transform().position().z, index++});
      }
    }
  };
  scan(&engine_.persistentScene());
  scan(engine_.activeScene());
  // Lower orders are drawn first. Within an order, larger z comes first, so smaller z ends up on
  // top. The index settles ties in scan order, persistent scene first, which keeps equal items
  // from swapping places between frames, as std::sort alone does not keep their order.
  std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.index < b.index;
  });
}

void Renderer::Draw() {
  if (painter_) painter_->BeginWorld(*this);
  CollectWorld();
  // A world that paints every pixel itself needs no clear under it.
  auto covers = [&](const WorldItem& item) { return item.painted && painter_->CoversScreen(*item.painted); };
  const bool covered = std::any_of(world_.begin(), world_.end(), covers);
  batch_.Clear();
  batch_.SetCurveTolerance(ShapeBatch::kScreenCurveTolerance);  // for the world and the controls
  const PixelSize screen = device_.OutputSize();

  WorldDrawContext wctx{
      batch_, atlas_,          text_,
      view,   WorldToPixels(), static_cast<float>(screen.h) / (2 * std::max(view.halfHeight, 1e-3f)),
      screen};
  for (const WorldItem& item : world_) {
    if (item.drawable) {
      batch_.SetFillSource(item.drawable->FillSource());
      item.drawable->DrawWorld(wctx);
    } else {
      batch_.SetFillSource(painter_->FillSource(*item.painted));
      painter_->Paint(*item.painted, wctx);
    }
    // Items may leave another blend mode set, so the next one is given Alpha to start from.
    batch_.SetBlend(BlendMode::Alpha);
    // The rasteriser can fill the backdrop while the rest of the frame is sent.
    if (covered && covers(item)) batch_.MarkRasterPoint();
  }

  if (ui_) {
    ui_->LayoutAll();  // Update may have moved, shown or hidden boxes
    for (Canvas* canvas : ui_->canvases()) {
      UiDrawContext ctx{batch_, text_,       atlas_, canvas->CanvasToPixels(), canvas->scaleFactor(),
                        {},     {1, 1, 1, 1}};
      DrawUiNode(canvas->gameObject(), ctx);
    }
  }
  // A frame held back is shown now, before this one is sent: the rasteriser finished it while
  // this one was prepared.
  if (presentPending_) {
    device_.Present();
    presentPending_ = false;
  }
  if (covered) {
    device_.BeginFrame();
  } else {
    device_.Clear(clearColor);
    if (meter_) meter_->CountClear(screen);
  }
  // Pictures first drawn this frame may still be being painted on their own threads.
  if (atlas_) atlas_->FinishPictures();
  batch_.Flush(device_, meter_);
  if (meter_) meter_->EndFrame(screen);
  lastDrawCalls_ = device_.Stats().drawCalls;
  if (text_) text_->EndFrame();
}

void Renderer::EndFrame() {
  Draw();
  // The hook runs while the frame is drawn but not yet presented, which is when SaveScreenshot has
  // to be called.
  if (beforePresent) beforePresent(device_);
  // Holding the frame back lets the rasteriser work while the next one is prepared; the next Draw
  // then presents it. Otherwise it is shown at once.
  if (presentLate && device_.RastersInBackground()) {
    device_.Flush();
    presentPending_ = true;
  } else {
    device_.Present();
  }
}

void Renderer::DrawUiNode(GameObject& node, UiDrawContext& ctx) {
  // The context is shared by reference with the whole tree, so these copies keep a node's changes
  // from leaking to its siblings.
  const Affine2 savedLook = ctx.look;
  const Color savedTint = ctx.tint;
  if (auto* group = node.GetComponent<UIGroupTint>(); group && group->enabled())
    ctx.tint = Multiply(ctx.tint, group->tint);
  if (auto* button = node.GetComponent<UIButton>(); button && button->enabled()) {
    // A disabled button takes only its disabled tint, even if it is also pressed.
    if (!button->interactable) {
      ctx.tint = Multiply(ctx.tint, button->disabledTint);
    } else if (button->isPressed()) {
      ctx.tint = Multiply(ctx.tint, button->pressedTint);
      // Shrink the button's contents about its pivot.
      const Affine2 m = node.transform().LocalToWorld();
      Affine2 s;
      s.a = s.d = button->pressedScale;
      // Read from right to left: into the button's local space, scale there, back out, then apply
      // the look inherited from its parents. With pressedScale 0.9, a point 10 local units from
      // the pivot is drawn 9 away, and the pivot stays put.
      ctx.look = ctx.look * m * s * m.Inverse();
    }
  }
  for (const auto& comp : node.components())
    if (auto* g = dynamic_cast<UIGraphic*>(comp.get()); g && g->enabled()) {
      batch_.SetFillSource(g->FillSource());
      g->DrawUi(ctx);
    }
  if (auto* fx = node.GetComponent<ParticleEffect>(); fx && fx->enabled()) {
    batch_.SetFillSource("interface");
    DrawCanvasParticles(*fx, ctx);
  }

  bool clipped = false;
  // The clip is pushed after the node's own graphics, so it limits the children and not the node
  // itself. Without a UIRect there is no box to clip to, and `clipped` keeps the pop matched to
  // the push.
  if (node.GetComponent<UIScrollView>() || node.GetComponent<UIMask>()) {
    if (const UIRect* r = node.GetComponent<UIRect>()) {
      batch_.PushClip(PixelBounds(ctx.LocalToPixels(node.transform()), r->LocalRect()));
      clipped = true;
    }
  }
  for (Transform* child : node.transform().children()) {
    GameObject& go = child->gameObject();
    if (go.activeSelf() && !go.destroyed()) DrawUiNode(go, ctx);
  }
  if (clipped) batch_.PopClip();
  ctx.look = savedLook;
  ctx.tint = savedTint;
}

}  // namespace vorlix

#pragma once
// Where the fight's on-screen stick and buttons sit and how big they are, as the player arranged
// them. A layout belongs to a shape of screen (its width-to-height class): the canvas of one shape
// is the same size in canvas units whatever the pixels, so a layout made on one 16:9 screen fits
// every 16:9 screen, and a window made squarer or wider gets the layout of its new shape. Layouts
// live in the settings store under "touch_layout_<class>"; a missing or unreadable one is the
// default layout.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace vorlix {

class Engine;
class Log;
class SettingsStore;

/// One movable control of the fight as the fight builds it.
struct TouchControlDef {
  std::string_view id;     ///< the control's object name ("joystick", "btnAttack", ...)
  std::string_view label;  ///< the string-table key naming it to the player
  Vector2 anchor;          ///< the screen point its position is measured from (fractions of the canvas)
  Vector2 centre;          ///< default centre, canvas units from `anchor`
  Vector2 size;            ///< default box, canvas units
  float minSize = 0;       ///< the smallest width the player may give it, canvas units
  float maxSize = 0;       ///< the largest
};

inline constexpr std::size_t kTouchControlCount = 10;

/// The movable controls, in the order the layout page lists them.
std::span<const TouchControlDef, kTouchControlCount> TouchControls();
/// The index of control `id` in TouchControls(), or -1.
int TouchControlIndex(std::string_view id);

/// Where one control sits: its centre from its anchor and its width (the height follows the
/// default box's shape), canvas units.
struct TouchPlace {
  Vector2 centre;
  float size = 0;
  friend bool operator==(const TouchPlace&, const TouchPlace&) = default;
};

struct TouchLayout {
  std::array<TouchPlace, kTouchControlCount> places{};
  /// The layout the fight is built with.
  static TouchLayout Defaults();
  friend bool operator==(const TouchLayout&, const TouchLayout&) = default;
};

/// A screen's shape, as a ratio of small whole numbers ("16x9").
struct ScreenClass {
  int w = 16, h = 9;
  std::string Name() const;
  friend bool operator==(const ScreenClass&, const ScreenClass&) = default;
};

/// The shape class nearest to a canvas of `canvasSize` (any size; a degenerate one is 16:9).
ScreenClass ScreenClassOf(Vector2 canvasSize);

/// `place` for control `index` kept within the canvas: its width between the control's least and
/// largest, and its whole box on screen.
TouchPlace ClampPlace(std::size_t index, TouchPlace place, Vector2 canvasSize);
/// Every place of `layout` clamped for a canvas of `canvasSize`.
TouchLayout ClampLayout(const TouchLayout& layout, Vector2 canvasSize);
/// The scale that turns control `index`'s default box into `place`'s width.
float TouchScale(std::size_t index, const TouchPlace& place);

class TouchLayouts {
 public:
  /// `store` may be null (nothing kept); `log` may be null (an unreadable record goes unreported).
  TouchLayouts(SettingsStore* store, Log* log);

  /// The stored layout of screens of class `cls` (not clamped), or the defaults when there is none
  /// or it cannot be read (each unreadable control takes its default alone).
  TouchLayout Get(const ScreenClass& cls) const;
  /// Stores `layout` for class `cls`.
  void Set(const ScreenClass& cls, const TouchLayout& layout);
  /// Forgets the stored layout of class `cls`: its screens get the defaults again.
  void Reset(const ScreenClass& cls);
  /// Whether a layout is stored for `cls`.
  bool Has(const ScreenClass& cls) const;
  /// Changes with every Set and Reset, so a fight applies the layout again only when needed.
  int version() const { return version_; }

  /// The store key of class `cls`.
  static std::string Key(const ScreenClass& cls);
  /// The stored text of `layout`.
  static std::string Format(const TouchLayout& layout);
  /// `text` read over the defaults; nullopt when it is no layout at all.
  static std::optional<TouchLayout> Parse(std::string_view text);

 private:
  SettingsStore* store_;
  Log* log_;
  int version_ = 0;
};

/// The player's touch layouts of `engine` (made on first use, on the engine's store).
TouchLayouts& FightTouchLayouts(Engine& engine);

}  // namespace vorlix

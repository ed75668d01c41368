#pragma once
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

// Small builders for code-made interface layouts: rectangles placed by anchor, pictures, labels
// and buttons in the game's look. Sizes and positions are canvas units (720 × 1280 reference).
namespace content::ui {

using engine::Color;
using engine::Vec2;
using engine::ui::RectTransform;

// Anchor points of the parent's rectangle (also used as pivots).
namespace Anchor {
inline constexpr Vec2 TopLeft{0.f, 1.f}, Top{0.5f, 1.f}, TopRight{1.f, 1.f};
inline constexpr Vec2 Left{0.f, 0.5f}, Center{0.5f, 0.5f}, Right{1.f, 0.5f};
inline constexpr Vec2 BottomLeft{0.f, 0.f}, Bottom{0.5f, 0.f}, BottomRight{1.f, 0.f};
}  // namespace Anchor

// The game's colours for interface text and tints.
namespace Palette {
inline constexpr Color Ink{0.13f, 0.17f, 0.33f, 1.f};  // dark navy text on light panels
inline constexpr Color White{1.f, 1.f, 1.f, 1.f};
inline constexpr Color Gold{1.f, 0.83f, 0.25f, 1.f};      // coin amounts
inline constexpr Color SoftInk{0.36f, 0.42f, 0.6f, 1.f};  // captions on light panels
}  // namespace Palette

// A rectangle of `size` whose pivot sits `pos` away from the parent's `anchor` point; the pivot
// defaults to the anchor, so (0, 0) puts the rectangle flush into that corner or edge.
RectTransform* Node(const char* name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size);
RectTransform* Node(const char* name, RectTransform* parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
                    Vec2 size);
// A rectangle filling the parent, inset by `inset` on every side.
RectTransform* Fill(const char* name, RectTransform* parent, float inset = 0.f);
// A rectangle spanning the parent's width along its top (or bottom) edge, `height` tall.
RectTransform* TopBand(const char* name, RectTransform* parent, float height);
RectTransform* BottomBand(const char* name, RectTransform* parent, float height);

// A picture on the rectangle; sliced pictures keep their rounded borders at any size. Pictures
// do not take the pointer unless `raycast`.
engine::ui::Image* AddImage(RectTransform* rect, std::string_view sprite,
                            engine::ui::Image::Type type = engine::ui::Image::Type::Simple,
                            Color color = Palette::White, bool raycast = false);
// A label over the whole rectangle. Labels never take the pointer.
engine::ui::Text* AddText(RectTransform* rect, std::string_view text, float fontSize,
                          engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                          Color color = Palette::White);
// A child label filling `parent` (inset on the sides), in one call.
engine::ui::Text* Label(const char* name, RectTransform* parent, std::string_view text,
                        float fontSize,
                        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                        Color color = Palette::White, float inset = 0.f);
// A clickable picture: the image takes the pointer and shows the button's press tint.
engine::ui::Button* AddButton(RectTransform* rect, std::string_view sprite,
                              engine::ui::Image::Type type = engine::ui::Image::Type::Sliced);
// A white glyph centred in `parent`, `size` wide.
engine::ui::Image* Icon(const char* name, RectTransform* parent, std::string_view sprite,
                        float size, Vec2 offset = {});

}  // namespace content::ui

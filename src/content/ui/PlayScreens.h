#pragma once

namespace engine {
class GameObject;
namespace ui {
class Canvas;
}
}  // namespace engine

class MenuUI;
class PlayUI;

namespace content {

// Sort order of the screens' canvas; dialogs draw above it.
inline constexpr int kPlayScreensSortOrder = 0;

// The menu's middle room, between its bars' contents: this far from the screen's bottom and top
// edges (canvas units). It holds the title and the start prompt; the toast shows at its top.
inline constexpr float kMenuMiddleBottom = 290.f;
inline constexpr float kMenuMiddleTop = 340.f;

struct PlayScreens {
    engine::ui::Canvas* Canvas = nullptr;
    ::PlayUI* PlayUI = nullptr;
    ::MenuUI* MenuUI = nullptr;
};

// Builds the play stage's screen-space canvas with the in-play HUD and the main menu laid out,
// both active so that they hide their panels on their first frame. `parent` (optional) should sit
// at the origin: the canvas keeps to the overlay's space. Call it from a stage builder (or inside
// a World::BuildScope) and hand the states to the play controller.
PlayScreens BuildPlayScreens(engine::GameObject* parent = nullptr);

}  // namespace content

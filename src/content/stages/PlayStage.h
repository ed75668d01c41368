#pragma once

namespace engine {
class World;
}

namespace content {

// The play stage "Play": camera, background and cannon parents, the play field with its floor
// and walls, the shield, the level generator, the survival spawner, the effect dispatcher, the
// HUD and menu canvas, and the play control wired to all of them.
void BuildPlayStage(engine::World& world);

}  // namespace content

#pragma once

namespace engine {
class GameObject;
}
class ServiceListScreen;

namespace content::ui {

// The hidden full-screen list of the local game services (leaderboard, achievements) under
// `parent`, on a canvas of its own.
ServiceListScreen* BuildServiceListScreen(engine::GameObject* parent);

}  // namespace content::ui

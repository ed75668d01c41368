#pragma once

// Registers everything the game loads by path or name: pictures, sounds, skeletons, templates,
// physics layers and stages. Once per process, before the first stage is loaded.
namespace content {

void RegisterContent();

}  // namespace content

#pragma once

namespace content {

// The first stage's name: it holds the application root with its services and the loader.
inline constexpr const char* kFirstStage = "Load";

// Registers the code-built stages "Load", "Main" and "Play".
void RegisterStages();

}  // namespace content

#pragma once

class AdsController;
class GooglePlayServiceManager;

namespace content {

// Resource paths of the services' templates.
namespace service_templates {
inline constexpr const char* kServiceList = "Prefabs/Services/ServiceListScreen";
inline constexpr const char* kServerBoard = "Prefabs/Services/ServerBoardScreen";
inline constexpr const char* kVideoCard = "Prefabs/Services/VideoCard";
}  // namespace service_templates

// Registers the templates of the services' screens under their paths (built on first load):
// the list of the local game services (leaderboard, achievements) and the card a local
// network's video plays on. Each is a hidden full-screen layout on a canvas of its own.
void RegisterServiceTemplates();

// Sets the registered templates on the controllers that make those screens when first needed.
void WireServiceScreens(AdsController& ads, GooglePlayServiceManager& services);

}  // namespace content

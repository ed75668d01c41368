#include "content/Content.h"

#include "content/art/ArtCatalog.h"
#include "content/skeletons/Skeletons.h"
#include "content/sounds/Sounds.h"
#include "content/stages/Stages.h"
#include "content/templates/PhysicsLayers.h"
#include "content/templates/Templates.h"
#include "content/ui/DialogLayouts.h"
#include "content/ui/ServiceScreens.h"

namespace content {

void RegisterContent() {
    RegisterArt();
    RegisterSounds();
    skeletons::RegisterSkeletons();
    layers::RegisterPhysicsLayers();
    templates::RegisterTemplates();
    RegisterDialogTemplates();
    RegisterServiceTemplates();
    RegisterStages();
}

}  // namespace content

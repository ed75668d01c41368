#include "content/templates/Templates.h"

#include <memory>

#include "content/templates/EffectTemplates.h"
#include "content/templates/TemplateKit.h"
#include "content/templates/WeaponTemplates.h"
#include "engine/core/Resources.h"

namespace content::templates {

void RegisterTemplate(const std::string& path, const std::string& name,
                      engine::Prefab::Builder build) {
    engine::Resources::Register<engine::Prefab>(
        path, [name, build] { return std::make_shared<engine::Prefab>(name, build); });
}

void RegisterTemplates() {
    RegisterGameplayTemplates();
    RegisterWeaponTemplates();
    RegisterCannonTemplates();
    RegisterSceneryTemplates();
    RegisterButtonEffectTemplates();
    RegisterEffectTemplates();
}

}  // namespace content::templates

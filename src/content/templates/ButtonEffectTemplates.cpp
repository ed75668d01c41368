#include "content/templates/TemplateKit.h"
#include "content/ui/UiKit.h"
#include "data/DATA_RESOURCES.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "screens/EffectButton.h"

namespace content::templates {
namespace {

// A ring picture centred on whatever it is put under, sized by EffectButton when it plays.
void BuildRing(engine::GameObject& root, const char* sprite, engine::ui::Image::Type type) {
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Ensure(&root);
    rect->SetAnchors(ui::Anchor::Center, ui::Anchor::Center);
    rect->SetPivot(ui::Anchor::Center);
    rect->SetAnchoredPosition({0.f, 0.f});
    rect->SetSizeDelta({0.f, 0.f});
    ui::AddImage(rect, sprite, type);  // takes no pointer: presses go to the button below
    root.AddComponent<EffectButton>();
}

}  // namespace

void RegisterButtonEffectTemplates() {
    RegisterTemplate(DATA_RESOURCES::PREFAB::CIRCLE_BUTTON_EFFECT, "CircleButtonEff",
                     [](engine::GameObject& go) {
                         BuildRing(go, "Images/Effect/ring", engine::ui::Image::Type::Simple);
                     });
    RegisterTemplate(DATA_RESOURCES::PREFAB::REC_BUTTON_EFFECT, "RecButtonEff",
                     [](engine::GameObject& go) {
                         BuildRing(go, "Images/UI/rect_outline", engine::ui::Image::Type::Sliced);
                     });
}

}  // namespace content::templates

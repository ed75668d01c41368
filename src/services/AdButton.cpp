#include "services/AdButton.h"

#include "app/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/AdsController.h"

AdButton* AdButton::Attach(engine::ui::Button* button) {
    if (!button) return nullptr;
    engine::GameObject* go = button->gameObject();
    auto* governor = go->AddComponent<AdButton>();
    governor->Button = button;
    engine::ui::RectTransform* icon = nullptr;
    for (engine::Transform* child : go->transform().children()) {
        if (child->gameObject()->name == "Icon")
            icon = engine::ui::RectTransform::Of(child->gameObject());
    }
    if (!icon) return governor;
    governor->Icon = icon->gameObject()->GetComponent<engine::ui::Image>();
    engine::ui::RectTransform* spinner =
        engine::ui::RectTransform::Create("Load", engine::ui::RectTransform::Of(go));
    spinner->SetAnchors(icon->anchorMin(), icon->anchorMax());
    spinner->SetPivot(icon->pivot());
    spinner->SetSizeDelta(icon->sizeDelta() * 0.8f);
    spinner->SetAnchoredPosition(icon->anchoredPosition());
    auto* image = spinner->gameObject()->AddComponent<engine::ui::Image>();
    image->SetSprite("Images/UI/icon_retry");
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    governor->Load = image;
    spinner->gameObject()->SetActive(false);
    return governor;
}

void AdButton::Update() {
    const AdsController* ads = GameController::AdsController.Get();
    const bool ready = ads && ads->IsReady();
    if (Load && Load->gameObject()->activeSelf() == ready) Load->gameObject()->SetActive(!ready);
    if (Icon && Icon->gameObject()->activeSelf() != ready) Icon->gameObject()->SetActive(ready);
    if (Button && Button->interactable() != ready) Button->SetInteractable(ready);
    if (!ready && Load) {
        // A full turn every kTurnSeconds, starting over at each turn.
        _angle -= 360.f * engine::Time::unscaledDeltaTime / kTurnSeconds;
        if (_angle <= -360.f) _angle += 360.f;
        Load->gameObject()->transform().SetLocalRotation(_angle);
    }
}

#include "dialogs/MissionItem.h"

#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

constexpr engine::Color kDisabled{0.5f, 0.5f, 0.5f, 1.f};

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void MissionItem::SetValue(int value, bool isDone) {
    SetActive(GoDone.Get(), isDone);
    engine::GameObject* button = ButtonCollect ? ButtonCollect->gameObject() : nullptr;
    SetActive(button, !isDone);
    const bool reached = value >= NeedValue;
    SetActive(Slider ? Slider->gameObject() : nullptr, !reached);
    SetActive(Complete.Get(), reached);
    if (button) {
        if (auto* group = button->GetComponent<engine::ui::CanvasGroup>())
            group->SetAlpha(reached ? 1.f : 0.6f);
        if (auto* image = button->GetComponent<engine::ui::Image>())
            image->SetColor(reached ? engine::Color::White() : kDisabled);
    }
    if (reached) return;
    if (TextValue) TextValue->SetText(std::to_string(value) + "/" + std::to_string(NeedValue));
    if (Slider && NeedValue > 0)
        Slider->SetValue(static_cast<float>(value) / static_cast<float>(NeedValue));
}

bool MissionItem::CollectEnabled() const {
    if (!ButtonCollect || !ButtonCollect->gameObject()->activeSelf()) return false;
    const auto* group = ButtonCollect->GetComponent<engine::ui::CanvasGroup>();
    return !group || group->alpha() >= 1.f;
}

#include "content/ui/MenuColumn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShrinkToFit.h"

namespace content {

void MenuColumn::OnEnable() { Apply(); }

void MenuColumn::LateUpdate() { Apply(); }

void MenuColumn::Apply() {
    auto* column = engine::ui::RectTransform::Of(gameObject());
    const engine::ui::RectTransform* room = column ? column->parentRect() : nullptr;
    if (!room || !Title) return;
    const bool cardsShown = ModeCards && ModeCards->activeSelf();
    const bool shut = !cardsShown && room->Resolve().y < OpenHeight;
    const float height = shut ? ShutHeight : OpenHeight;
    const float titleY = shut ? ShutTitleY : OpenTitleY;
    _shut = shut;
    if (column->sizeDelta().y != height) column->SetSizeDelta({column->sizeDelta().x, height});
    if (Title->anchoredPosition().y != titleY) Title->SetAnchoredY(titleY);
    if (Fit && Fit->needed().y != height) Fit->SetNeeded({Fit->needed().x, height});
}

}  // namespace content

#pragma once
#include <vector>

#include "dialogs/Popup.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Button;
class Image;
class ScrollSnap;
class Text;
}  // namespace engine::ui

class CanonItem;

// The cannon shop: a paged list of cannon cards. The card in the middle is focused (it grows,
// fires previews) and the dialog offers what can be done with it: use it, buy it for coins, or
// nothing until a level has been cleared.
class DialogShopCanon : public Popup {
  public:
    // Set in the template.
    engine::Ref<engine::ui::ScrollSnap> HorizontalScrollSnap;
    engine::Ref<engine::ui::Button> ButtonUse;
    engine::Ref<engine::ui::Button> ButtonBuy;
    engine::Ref<engine::ui::Button> ButtonNext;
    engine::Ref<engine::ui::Button> ButtonPre;
    engine::Ref<engine::ui::Text> TextPrice;
    engine::Ref<engine::ui::Image> ImageCoin;
    engine::Ref<engine::ui::Text> TextName;
    engine::Ref<engine::ui::Text> TextCoin;
    engine::Ref<engine::ui::Text> TextUnlock;
    engine::Ref<engine::ui::Button> ButtonBack;
    CanonItem* _currentCanonItem = nullptr;
    // In the order of the list's pages.
    std::vector<CanonItem*> CanonItems;

    // Opens at the selected cannon.
    void Show() override;
    // Opens at cannon `id` (the daily reward's trial days).
    void Show(int id);
    void SetFocus(CanonItem* canonItem);
    // What the toast says when the coins do not cover a cannon.
    static constexpr const char* kNotEnoughCoins = "Not enough coins";
    void BuyCannonByCoin(int id);
    CanonItem* GetCanonItem(int cannonID) const;
    void UpdateScale();

    void Update() override;

  protected:
    void Start() override;

  private:
    engine::Routine Opening(int id);
    CanonItem* ItemOf(engine::GameObject* page) const;
    void UseFocused();
    void BuyFocused();
    void Wire();

    bool _wired = false;
    int64_t _shownCoin = -1;
};

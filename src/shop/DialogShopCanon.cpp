#include "shop/DialogShopCanon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "data/FormatUtil.h"
#include "data/Preference.h"
#include "dialogs/DialogManager.h"
#include "dialogs/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "gameplay/PlayController.h"
#include "screens/MenuUI.h"
#include "screens/RefuseShake.h"
#include "services/AnalyticsController.h"
#include "shop/CanonItem.h"

namespace {

DataGame& Data() { return Preference::Instance().DataGame; }

void SetShown(engine::Component* c, bool on) {
    if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

void Log(const char* event, int id) {
    if (GameController::AnalyticsController)
        GameController::AnalyticsController->LogEvent(event, "id", static_cast<float>(id));
}

}  // namespace

void DialogShopCanon::Start() { Wire(); }

void DialogShopCanon::Wire() {
    if (_wired) return;
    _wired = true;
    if (HorizontalScrollSnap) {
        HorizontalScrollSnap->OnPageChangeStart.AddListener([this] { SetFocus(nullptr); });
        HorizontalScrollSnap->OnPageChangeEnd.AddListener(
            [this](int) { SetFocus(ItemOf(HorizontalScrollSnap->CurrentPageObject())); });
        HorizontalScrollSnap->OnScroll.AddListener([this](float) { UpdateScale(); });
    }
    if (ButtonUse) ButtonUse->onClick.AddListener([this] { UseFocused(); });
    if (ButtonBack) ButtonBack->onClick.AddListener([this] { Hide(); });
    SetShown(ButtonUse.Get(), false);
    SetShown(ButtonBuy.Get(), false);
    if (ButtonBuy) ButtonBuy->onClick.AddListener([this] { BuyFocused(); });
    if (ButtonNext)
        ButtonNext->onClick.AddListener([this] {
            if (HorizontalScrollSnap) HorizontalScrollSnap->NextScreen();
        });
    if (ButtonPre)
        ButtonPre->onClick.AddListener([this] {
            if (HorizontalScrollSnap) HorizontalScrollSnap->PreviousScreen();
        });
}

void DialogShopCanon::UseFocused() {
    if (!_currentCanonItem) return;
    const int id = _currentCanonItem->CanonId;
    Hide();
    if (::PlayController* play = PlayController()) play->SetCanon(id);
    Log("use_cannon", id);
}

void DialogShopCanon::BuyFocused() {
    if (!_currentCanonItem) return;
    const int id = _currentCanonItem->CanonId;
    BuyCannonByCoin(id);
    Log("click_buy_cannon", id);
}

void DialogShopCanon::Show() { Show(Data().CurrenCanon); }

void DialogShopCanon::Show(int id) {
    Popup::Show();
    Wire();
    StartCoroutine(Opening(id));
}

engine::Routine DialogShopCanon::Opening(int id) {
    co_await engine::EndOfFrame();
    if (HorizontalScrollSnap) {
        int page = HorizontalScrollSnap->CurrentPage();
        for (size_t i = 0; i < CanonItems.size(); ++i)
            if (CanonItems[i] && CanonItems[i]->CanonId == id) page = static_cast<int>(i);
        HorizontalScrollSnap->SetCurrentPage(page);
        UpdateScale();
    }
    co_await engine::EndOfFrame();
    if (HorizontalScrollSnap) SetFocus(ItemOf(HorizontalScrollSnap->CurrentPageObject()));
}

CanonItem* DialogShopCanon::ItemOf(engine::GameObject* page) const {
    return page ? page->GetComponent<CanonItem>() : nullptr;
}

CanonItem* DialogShopCanon::GetCanonItem(int cannonID) const {
    for (CanonItem* item : CanonItems)
        if (item && item->CanonId == cannonID) return item;
    return nullptr;
}

void DialogShopCanon::SetFocus(CanonItem* canonItem) {
    _currentCanonItem = canonItem;
    if (canonItem) {
        const DataGame& data = Data();
        if (TextName) TextName->SetText(canonItem->CanonName);
        SetShown(ImageCoin.Get(), true);
        if (TextPrice) TextPrice->SetText(FormatUtil::FormatMoneyDetail(canonItem->PriceCoin));
        const int id = canonItem->CanonId;
        const bool known = id >= 0 && id < static_cast<int>(data.CannonStatuses.size());
        const CannonStatus status =
            known ? data.CannonStatuses[static_cast<size_t>(id)] : CannonStatus{};
        engine::ui::Text* label =
            ButtonUse ? ButtonUse->gameObject()->GetComponentInChildren<engine::ui::Text>(true)
                      : nullptr;
        if (status.IsOpen || canonItem->PriceCoin == 0) {
            SetShown(ButtonUse.Get(), true);
            if (label) label->SetText("USE");
        } else if (status.NumTry > 0) {
            SetShown(ButtonUse.Get(), true);
            if (label) label->SetText("USE\n(" + std::to_string(status.NumTry) + " time)");
        } else {
            SetShown(ButtonUse.Get(), false);
        }
        SetShown(ButtonBuy.Get(), !(ButtonUse && ButtonUse->gameObject()->activeSelf()));

        // The arrows dim at the ends of the catalogue.
        const int firstId =
            CanonItems.empty() || !CanonItems.front() ? 0 : CanonItems.front()->CanonId;
        const int lastId =
            CanonItems.empty() || !CanonItems.back() ? 0 : CanonItems.back()->CanonId;
        if (ButtonNext)
            if (auto* image = ButtonNext->gameObject()->GetComponent<engine::ui::Image>())
                image->SetColor({1.f, 1.f, 1.f, id == lastId ? 0.1f : 0.5f});
        if (ButtonPre)
            if (auto* image = ButtonPre->gameObject()->GetComponent<engine::ui::Image>())
                image->SetColor({1.f, 1.f, 1.f, id == firstId ? 0.1f : 0.5f});

        if (CanonItem::Locked(id)) {
            SetShown(TextUnlock.Get(), true);
            if (TextUnlock)
                TextUnlock->SetText("Clear level <color=yellow>" +
                                    std::to_string(CanonItem::UnlockLevel(id)) +
                                    "</color> to unlock");
            SetShown(ButtonUse.Get(), false);
            SetShown(ButtonBuy.Get(), false);
        } else {
            SetShown(TextUnlock.Get(), false);
        }
    }
    if (HorizontalScrollSnap)
        for (engine::GameObject* page : HorizontalScrollSnap->ChildObjects())
            if (CanonItem* item = ItemOf(page)) item->SetFocus(item == canonItem);
}

void DialogShopCanon::BuyCannonByCoin(int id) {
    CanonItem* item = GetCanonItem(id);
    DataGame& data = Data();
    if (!item || id < 0 || id >= static_cast<int>(data.CannonStatuses.size())) {
        Hide();
        return;
    }
    if (data.Coin < item->PriceCoin) {
        // The shop still closes, but says why: the upgrade buttons' refusal and a word.
        Hide();
        RefuseShake::Refuse(ButtonBuy.Get());
        if (DialogManager* dialogs = GameController::DialogManager.Get())
            if (Toast* toast = dialogs->Toast()) toast->Show(kNotEnoughCoins);
        return;
    }
    Preference::Instance().Wallet.Spend(item->PriceCoin);
    data.CannonStatuses[static_cast<size_t>(id)].IsOpen = true;
    Preference::Instance().SaveData();
    Hide();
    if (::PlayController* play = PlayController()) play->SetCanon(id);
    if (GameController::AudioController)
        GameController::AudioController->PlayOneShot(DATA_RESOURCES::AUDIO::SUCCESS);
    if (::MenuUI* menu = MenuUI()) menu->UpgradePrice();
}

void DialogShopCanon::UpdateScale() {
    if (!HorizontalScrollSnap) return;
    const float c = HorizontalScrollSnap->pageWidth();
    if (c <= 0.f) return;
    engine::ui::RectTransform* content = HorizontalScrollSnap->content();
    const float x0 = content ? content->transform().localPosition().x : 0.f;
    for (engine::GameObject* page : HorizontalScrollSnap->ChildObjects()) {
        CanonItem* item = ItemOf(page);
        if (!item || !item->SkeletonGraphic) continue;
        const float d = std::fabs(x0 + page->transform().localPosition().x + c * 0.5f);
        const float scale = std::clamp((d / (-2.f * c) + 1.f) * 1.2f, 0.9f, 1.2f);
        item->SkeletonGraphic->transform().SetLocalScale(scale);
    }
}

void DialogShopCanon::Update() {
    const int64_t coin = Data().Coin;
    if (coin == _shownCoin || !TextCoin) return;
    _shownCoin = coin;
    TextCoin->SetText(FormatUtil::FormatMoney(coin));
}

#include "content/ui/ShopLayout.h"

#include <string>

#include "content/art/CannonArt.h"
#include "content/skeletons/SkeletonNames.h"
#include "content/templates/Templates.h"
#include "content/ui/CannonCatalogue.h"
#include "content/ui/DialogKit.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprites.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/ShrinkToFit.h"
#include "engine/ui/Text.h"
#include "screens/AdditionButton.h"
#include "shop/BulletUI.h"
#include "shop/CanonItem.h"
#include "shop/DialogShopCanon.h"
#include "shop/RocketPluginUI.h"
#include "shop/RocketUI.h"

using engine::GameObject;
using engine::TextAnchor;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

namespace content {
namespace {

using namespace content::ui;
using dialog_kit::Register;
using dialog_kit::Template;

// ---- look, canvas units (720 wide, y up) ----
constexpr Vec2 kPanelSize{680.f, 900.f};
constexpr float kScreenMargin = 20.f;
// The title ribbon's centre below the panel's top edge; the rest of it rises above the panel.
constexpr float kRibbonHeight = 124.f;
constexpr float kRibbonDrop = 40.f;
constexpr Color kBackdrop{0.04f, 0.06f, 0.17f, 0.8f};
// The list: one page per card, narrower than the panel so that the neighbours show beside it.
constexpr Vec2 kViewSize{380.f, 420.f};
constexpr float kPanelBorder = 16.f;  // the panel picture's frame, left and right
constexpr Vec2 kCardSize{330.f, 400.f};
constexpr float kShowcaseY = 10.f;      // the list's centre above the panel's centre
constexpr float kCannonBase = 48.f;     // the cannon's ground line above the card's bottom
constexpr float kPreviewScale = 0.85f;  // cannon pixels to canvas units inside a card
constexpr Vec2 kBulletSize{26.f, 52.f};
constexpr Vec2 kRocketSize{22.f, 50.f};
constexpr float kSmokeSize = 34.f;

void BuildBulletUI(GameObject& go) {
    RectTransform* rt = RectTransform::Ensure(&go);
    rt->SetSizeDelta(kBulletSize);
    AddImage(rt, templates::BulletSpritePath(0));
    go.AddComponent<BulletUI>();
}

void BuildSmokeUI(GameObject& go, const char* image) {
    RectTransform* rt = RectTransform::Ensure(&go);
    rt->SetSizeDelta({kSmokeSize, kSmokeSize});
    AddImage(rt, image);
}

void BuildRocketUI(GameObject& go) {
    RectTransform* rt = RectTransform::Ensure(&go);
    rt->SetSizeDelta(kRocketSize);
    AddImage(rt, "Images/Gameplay/Weapon/rocket");
    auto* rocket = go.AddComponent<RocketUI>();
    rocket->Color1 = Color::FromBytes(255, 214, 120);
    rocket->Color2 = Color::FromBytes(150, 150, 160);
    rocket->Dust1 = Template(shop_templates::kSmokeUI1);
    rocket->Dust2 = Template(shop_templates::kSmokeUI2);
}

Vec2 CannonPoint(Vec2 px) { return {px.x, px.y}; }

// The rocket launcher's preview: launch points at the pods, hidden until the card is focused.
GameObject* RocketPreview(RectTransform* cannon, CanonItem* item) {
    using Rig = art::CannonRig;
    RectTransform* root = Node("RocketPluginUI", cannon, Anchor::Center, {0.f, 0.f}, {0.f, 0.f});
    RectTransform* left =
        Node("RocketLEmitter", root, Anchor::Center, CannonPoint(Rig::kRocketLaunchL), {0.f, 0.f});
    RectTransform* right =
        Node("RocketREmitter", root, Anchor::Center, CannonPoint(Rig::kRocketLaunchR), {0.f, 0.f});
    auto* plugin = root->gameObject()->AddComponent<RocketPluginUI>();
    plugin->CanonItem = item;
    plugin->RocketLEmitter = &left->transform();
    plugin->RocketREmitter = &right->transform();
    plugin->RocketBulletUI = Template(shop_templates::kRocketUI);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// The laser's preview: two beams from the arms' tips that sweep like the real ones.
GameObject* LaserPreview(RectTransform* cannon, CanonItem* item) {
    using Rig = art::CannonRig;
    RectTransform* root = Node("LaserPluginUI", cannon, Anchor::Center, {0.f, 0.f}, {0.f, 0.f});
    for (Vec2 tip : {Rig::kLaserTipL, Rig::kLaserTipR}) {
        RectTransform* hand =
            Node("Hand", root, Anchor::Center, Anchor::Center, CannonPoint(tip), {0.f, 0.f});
        RectTransform* beam =
            Node("Beam", hand, Anchor::Center, Anchor::Bottom, {0.f, 0.f}, {18.f, 230.f});
        AddImage(beam, "Images/Gameplay/Weapon/laser_beam");
        AddImage(Node("Glow", hand, Anchor::Center, {0.f, 0.f}, {40.f, 40.f}),
                 "Images/Gameplay/Weapon/laser_hand");
        item->LaserHands.push_back(&hand->transform());
    }
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

CanonItem* Card(RectTransform* content, const CannonEntry& entry) {
    RectTransform* page =
        RectTransform::Create(std::string("Card_") + std::to_string(entry.id), content);
    page->SetSizeDelta(kViewSize);
    auto* item = page->gameObject()->AddComponent<CanonItem>();
    RectTransform* card = Node("Frame", page, Anchor::Center, {0.f, 0.f}, kCardSize);
    AddImage(card, "Images/UI/panel_inset", Image::Type::Sliced);

    // The skeleton's origin (the cannon's ground line) near the card's bottom edge.
    RectTransform* cannon =
        Node("Cannon", card, Anchor::Bottom, Anchor::Center, {0.f, kCannonBase}, {0.f, 0.f});
    auto* skeleton = cannon->gameObject()->AddComponent<engine::SkeletonGraphic>();
    skeleton->skeletonDataPath = skeletons::CannonSkeletonPath(entry.id);
    skeleton->startingAnimation = skeletons::kCannonIdle;
    skeleton->pixelsPerUnit = 100.f * kPreviewScale;
    skeleton->unscaledTime = true;
    // The lock label: the skeleton picture's first text.
    RectTransform* lock =
        Node("Lock", cannon, Anchor::Center, Anchor::Center, {0.f, 250.f}, {260.f, 60.f});
    Text* lockText = AddText(lock, "LOCKED", 34.f, TextAnchor::MiddleCenter, Palette::Ink);
    lockText->gameObject()->SetActive(false);

    RectTransform* muzzle = Node("BulletEmitter", cannon, Anchor::Center, Anchor::Center,
                                 art::CannonRig::kMuzzle * kPreviewScale, {0.f, 0.f});
    item->CanonId = entry.id;
    item->SkeletonGraphic = skeleton;
    item->IdleName = skeletons::kCannonIdle;
    item->FireName = skeletons::kCannonFire;
    item->BulletEmitter = muzzle->gameObject();
    item->BulletPrefab = Template(shop_templates::kBulletUI);
    item->CanonName = entry.name;
    item->PriceCoin = entry.price;
    item->SpriteBullet = engine::Sprites::Get(templates::BulletSpritePath(entry.bulletSprite));
    // Attachments hang off a node in cannon pixels, scaled like the skeleton.
    RectTransform* parts = Node("Parts", cannon, Anchor::Center, {0.f, 0.f}, {0.f, 0.f});
    parts->transform().SetLocalScale(kPreviewScale);
    const art::CannonAttachment kind = art::kCannonAttachment[entry.id];
    if (kind == art::CannonAttachment::Rocket) item->GoPlugin = RocketPreview(parts, item);
    if (kind == art::CannonAttachment::Laser) item->GoPlugin = LaserPreview(parts, item);
    return item;
}

Button* ColouredButton(const char* name, RectTransform* group, Vec2 pos, Vec2 size,
                       const char* colour, const char* text, float font) {
    RectTransform* rt = Node(name, group, Anchor::Bottom, Anchor::Center, pos, size);
    Button* button = AddButton(rt, std::string("Images/UI/button_") + colour);
    button->gameObject()->AddComponent<AdditionButton>()->EffectType =
        AdditionButton::EFFECT_TYPE::RECTANGLE;
    RectTransform* label = Fill("Label", rt);
    label->SetOffsetMin({16.f, 10.f});
    label->SetOffsetMax({-16.f, -4.f});
    Text* t = AddText(label, text, font);
    t->SetBestFit(true, 24.f, font);
    return button;
}

Button* Arrow(const char* name, RectTransform* group, float x, const char* icon) {
    RectTransform* rt =
        Node(name, group, Anchor::Center, Anchor::Center, {x, kShowcaseY}, {84.f, 84.f});
    Button* button = AddButton(rt, std::string("Images/UI/icon_") + icon, Image::Type::Simple);
    button->gameObject()->GetComponent<Image>()->SetColor({1.f, 1.f, 1.f, 0.5f});
    button->gameObject()->AddComponent<AdditionButton>()->EffectType =
        AdditionButton::EFFECT_TYPE::CIRCLE;
    return button;
}

}  // namespace

void RegisterShopTemplates() {
    Register(shop_templates::kBulletUI, BuildBulletUI);
    Register(shop_templates::kSmokeUI1,
             [](GameObject& go) { BuildSmokeUI(go, "Images/Gameplay/Weapon/smoke_1"); });
    Register(shop_templates::kSmokeUI2,
             [](GameObject& go) { BuildSmokeUI(go, "Images/Gameplay/Weapon/smoke_2"); });
    Register(shop_templates::kRocketUI, BuildRocketUI);
}

void BuildShopCanon(GameObject& go) {
    RectTransform* root = RectTransform::Ensure(&go);
    root->Stretch();
    go.AddComponent<engine::ui::CanvasGroup>();
    go.AddComponent<engine::ui::ShrinkToFit>()->SetNeeded(
        {kPanelSize.x + 2.f * kScreenMargin,
         kPanelSize.y + 2.f * (kRibbonHeight / 2.f - kRibbonDrop + kScreenMargin)});
    Image* blur = AddImage(Fill("BackgroundBlur", root), "", Image::Type::Simple, kBackdrop, true);
    RectTransform* g = Node("Group", root, Anchor::Center, {0.f, 0.f}, kPanelSize);
    auto* dialog = go.AddComponent<DialogShopCanon>();
    dialog->Group = g;
    dialog->BackgroundBlur = blur;

    AddImage(Fill("Panel", g), "Images/UI/panel_blue", Image::Type::Sliced);
    RectTransform* band = Node("Title", g, Anchor::Top, Anchor::Center, {0.f, -kRibbonDrop},
                               {kPanelSize.x - 40.f, kRibbonHeight});
    AddImage(band, "Images/UI/ribbon_orange", Image::Type::Sliced);
    Label("Text", Node("Text", band, Anchor::Center, {0.f, 8.f}, {400.f, 80.f}), "CANNONS", 50.f);

    // The way back, top left; the balance, top right.
    RectTransform* back =
        Node("ButtonBack", g, Anchor::TopLeft, Anchor::Center, {70.f, -180.f}, {84.f, 84.f});
    dialog->ButtonBack = AddButton(back, "Images/UI/button_round_red", Image::Type::Simple);
    dialog->ButtonBack->gameObject()->AddComponent<AdditionButton>()->EffectType =
        AdditionButton::EFFECT_TYPE::CIRCLE;
    Icon("Icon", back, "Images/UI/icon_close", 46.f, {0.f, 3.f});
    RectTransform* wallet =
        Node("Wallet", g, Anchor::TopRight, Anchor::Center, {-150.f, -180.f}, {230.f, 70.f});
    AddImage(wallet, "Images/UI/panel_dark", Image::Type::Sliced);
    AddImage(Node("Coin", wallet, Anchor::Left, Anchor::Center, {38.f, 0.f}, {48.f, 48.f}),
             "Images/UI/coin");
    RectTransform* amount = Fill("TextCoin", wallet);
    amount->SetOffsetMin({70.f, 0.f});
    amount->SetOffsetMax({-18.f, 0.f});
    dialog->TextCoin = AddText(amount, "0", 36.f, TextAnchor::MiddleCenter, Palette::Gold);

    // The list: its parent is where the previews fly (300 units above the list's middle at most).
    // It clips the cards and their previews to the panel's inside, so that the neighbours
    // beside the focused card end at the panel's frame and nothing outlives the panel's slide.
    RectTransform* showcase = Node("Showcase", g, Anchor::Center, Anchor::Center, {0.f, kShowcaseY},
                                   {kPanelSize.x - 2.f * kPanelBorder, 600.f});
    showcase->gameObject()->AddComponent<engine::ui::RectMask2D>();
    RectTransform* view =
        Node("HorizontalScrollSnap", showcase, Anchor::Center, {0.f, 0.f}, kViewSize);
    AddImage(view, "", Image::Type::Simple, Color::Clear(), true);  // takes the drags
    auto* snap = view->gameObject()->AddComponent<engine::ui::ScrollSnap>();
    snap->vertical = false;
    RectTransform* content = RectTransform::Create("Content", view);
    snap->SetContent(content);
    for (const CannonEntry& entry : kCannonCatalogue)
        dialog->CanonItems.push_back(Card(content, entry));
    dialog->HorizontalScrollSnap = snap;
    dialog->ButtonPre = Arrow("ButtonPre", g, -kViewSize.x / 2.f - 34.f, "arrow_left");
    dialog->ButtonNext = Arrow("ButtonNext", g, kViewSize.x / 2.f + 34.f, "arrow_right");

    // The focused cannon: name, price, lock message, then what can be done with it.
    dialog->TextName = AddText(
        Node("TextName", g, Anchor::Bottom, Anchor::Center, {0.f, 222.f}, {560.f, 70.f}), "", 52.f);
    RectTransform* price =
        Node("Price", g, Anchor::Bottom, Anchor::Center, {0.f, 165.f}, {300.f, 60.f});
    dialog->ImageCoin =
        AddImage(Node("ImageCoin", price, Anchor::Left, Anchor::Center, {30.f, 0.f}, {50.f, 50.f}),
                 "Images/UI/coin");
    RectTransform* priceText = Fill("TextPrice", price);
    priceText->SetOffsetMin({64.f, 0.f});
    dialog->TextPrice = AddText(priceText, "0", 42.f, TextAnchor::MiddleCenter, Palette::Gold);
    Text* unlock =
        AddText(Node("TextUnlock", g, Anchor::Bottom, Anchor::Center, {0.f, 75.f}, {600.f, 70.f}),
                "", 38.f);
    unlock->SetRichText(true);
    dialog->TextUnlock = unlock;
    unlock->gameObject()->SetActive(false);
    dialog->ButtonUse =
        ColouredButton("ButtonUse", g, {0.f, 75.f}, {340.f, 124.f}, "green", "USE", 44.f);
    // The title ribbon over the previews that fly up to it.
    band->transform().SetAsLastSibling();
    dialog->ButtonBuy =
        ColouredButton("ButtonBuy", g, {0.f, 75.f}, {340.f, 124.f}, "orange", "BUY", 44.f);
}

}  // namespace content

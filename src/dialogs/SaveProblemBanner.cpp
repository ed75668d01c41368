#include "dialogs/SaveProblemBanner.h"

#include "data/Preference.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "engine/util/Log.h"

using engine::ui::RectTransform;

namespace {

// Canvas units (720 × 1280): across the menu's title, clear of the top buttons, the level
// ribbon and the start prompt, and of the HUD's level bar in play.
constexpr float kStripHeightShare = 0.685f;
constexpr engine::Vec2 kStripSize{660.f, 138.f};
constexpr float kTextInset = 34.f;
constexpr float kFontMax = 34.f;
constexpr float kFontMin = 22.f;
// A warm dark card, readable over sky, sea and sand alike.
constexpr engine::Color kCard{0.62f, 0.16f, 0.12f, 1.f};

}  // namespace

SaveProblemBanner* SaveProblemBanner::Create(engine::GameObject* parent) {
    engine::World::BuildScope scope(engine::World::Current());
    engine::ui::Canvas* canvas = engine::ui::Canvas::Create("SaveProblemBanner", kSortOrder);
    engine::GameObject* root = canvas->gameObject();
    if (parent) root->transform().SetParent(&parent->transform(), false);

    RectTransform* strip = RectTransform::Create("Strip", root);
    strip->SetAnchors({0.5f, kStripHeightShare}, {0.5f, kStripHeightShare});
    strip->SetPivot({0.5f, 0.5f});
    strip->SetSizeDelta(kStripSize);
    strip->SetAnchoredPosition({0.f, 0.f});
    auto* fade = strip->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    fade->SetBlocksRaycasts(false);
    fade->SetInteractable(false);
    auto* card = strip->gameObject()->AddComponent<engine::ui::Image>();
    card->SetSprite("Images/UI/panel");
    card->SetType(engine::ui::Image::Type::Sliced);
    card->SetColor(kCard);
    card->SetRaycastTarget(false);

    RectTransform* line = RectTransform::Create("Text", strip);
    line->Stretch();
    line->SetOffsetMin({kTextInset, 10.f});
    line->SetOffsetMax({-kTextInset, -10.f});
    auto* text = line->gameObject()->AddComponent<engine::ui::Text>();
    text->SetWrap(true);
    text->SetBestFit(true, kFontMin, kFontMax);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor(engine::Color::White());
    text->SetRichText(false);
    text->SetRaycastTarget(false);
    strip->gameObject()->SetActive(false);

    auto* banner = root->AddComponent<SaveProblemBanner>();
    banner->Strip = strip->gameObject();
    banner->Fade = fade;
    banner->Text = text;
    return banner;
}

bool SaveProblemBanner::Showing() const { return Strip && Strip->activeSelf(); }

void SaveProblemBanner::Update() {
    if (_told) return;
    const std::string& problem = Preference::Instance().SaveProblem();
    if (!problem.empty()) Show(problem);
}

void SaveProblemBanner::Show(const std::string& problem) {
    _told = true;
    _message.assign(kLead);
    _message += problem;
    engine::Log::Info("Told the player: %s", _message.c_str());
    if (Text) Text->SetText(_message);
    if (Fade) Fade->SetAlpha(1.f);
    if (Strip) Strip->SetActive(true);
    StartCoroutine(HideLater());
}

engine::Routine SaveProblemBanner::HideLater() {
    co_await engine::Wait(kTimeShown);
    if (Fade) engine::ui::UITweens::Fade(*Fade, 0.f, kTimeFade);
    co_await engine::Wait(kTimeFade);
    if (Strip) Strip->SetActive(false);
}

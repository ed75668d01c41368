#include "services/VideoCard.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "content/ui/UiKit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kit = content::ui;
using engine::ui::RectTransform;

namespace {

constexpr engine::Color kBackdrop{0.05f, 0.07f, 0.16f, 1.f};
constexpr engine::Color kStage{0.16f, 0.3f, 0.58f, 1.f};
constexpr float kOrbit = 190.f;
constexpr float kBallSize = 96.f;

}  // namespace

VideoCard* VideoCard::Create(engine::GameObject* parent) {
    engine::World::BuildScope scope(engine::World::Current());
    engine::ui::Canvas* canvas = engine::ui::Canvas::Create("VideoCard", kSortOrder);
    engine::GameObject* root = canvas->gameObject();
    if (parent) root->transform().SetParent(&parent->transform(), false);
    auto* card = root->AddComponent<VideoCard>();

    RectTransform* rootRect = root->GetComponent<RectTransform>();
    RectTransform* back = kit::Fill("Card", rootRect);
    // The backdrop takes every press: nothing behind the video can be touched.
    kit::AddImage(back, "Images/UI/panel", engine::ui::Image::Type::Sliced, kBackdrop, true);
    card->Card = back->gameObject();

    kit::Label("Title",
               kit::Node("TitleBand", back, kit::Anchor::Top, {0.f, -150.f}, {640.f, 80.f}),
               "SPONSORED VIDEO", 44.f);
    RectTransform* stage =
        kit::Node("Stage", back, kit::Anchor::Center, {0.f, 40.f}, {620.f, 620.f});
    kit::AddImage(stage, "Images/UI/panel", engine::ui::Image::Type::Sliced, kStage);
    for (int i = 0; i < kBalls; ++i) {
        const std::string sprite = "Images/Gameplay/Ball/ball_" + std::to_string(1 + i % 4);
        RectTransform* ball =
            kit::Node("Ball", stage, kit::Anchor::Center, {0.f, 0.f}, {kBallSize, kBallSize});
        kit::AddImage(ball, sprite)->SetPreserveAspect(true);
        card->Balls[static_cast<size_t>(i)] = ball;
    }
    RectTransform* coin = kit::Node("Coin", stage, kit::Anchor::Center, {0.f, 0.f}, {150.f, 150.f});
    kit::AddImage(coin, "Images/UI/coin")->SetPreserveAspect(true);
    card->Coin = coin;

    card->TextCountdown = kit::Label(
        "Countdown",
        kit::Node("CountdownBand", back, kit::Anchor::Bottom, {0.f, 210.f}, {640.f, 80.f}), "",
        40.f, engine::TextAnchor::MiddleCenter, kit::Palette::Gold);

    RectTransform* close =
        kit::Node("ButtonClose", back, kit::Anchor::TopRight, {-40.f, -60.f}, {96.f, 96.f});
    engine::ui::Button* button = kit::AddButton(close, "Images/UI/button_round_orange");
    kit::Icon("Icon", close, "Images/UI/icon_close", 56.f);
    card->ButtonClose = button;
    button->onClick.AddListener([card] { card->Close(); });

    back->gameObject()->SetActive(false);
    return card;
}

void VideoCard::Play(float seconds, float closeAfter, VideoEnded ended) {
    if (_showing) End(false);
    _ended = std::move(ended);
    _length = seconds;
    _closeAfter = closeAfter;
    _elapsed = 0.f;
    _shownSeconds = -1;
    _showing = true;
    if (Card) Card->SetActive(true);
    PauseGame(true);
    Animate();
}

void VideoCard::Close() {
    if (_showing) End(false);
}

void VideoCard::Update() {
    if (!_showing) return;
    _elapsed += engine::Time::unscaledDeltaTime;
    if (_closeAfter >= 0.f && _elapsed >= _closeAfter && _elapsed < _length) {
        End(false);
        return;
    }
    if (_elapsed >= _length) {
        End(true);
        return;
    }
    Animate();
}

void VideoCard::Animate() {
    const float t = _elapsed;
    for (int i = 0; i < kBalls; ++i) {
        const float phase = t * 1.6f + static_cast<float>(i) * 6.2831853f / kBalls;
        const float radius = kOrbit * (0.75f + 0.25f * std::sin(t * 3.f + static_cast<float>(i)));
        if (RectTransform* ball = Balls[static_cast<size_t>(i)].Get()) {
            ball->SetAnchoredPosition({radius * std::cos(phase), radius * std::sin(phase)});
            ball->gameObject()->transform().SetLocalRotation(-t * 120.f);
        }
    }
    if (RectTransform* coin = Coin.Get())
        coin->gameObject()->transform().SetLocalScale(engine::Vec2{std::cos(t * 4.f), 1.f});
    const int left = static_cast<int>(std::ceil(std::fmax(0.f, _length - _elapsed)));
    if (left != _shownSeconds && TextCountdown) {
        _shownSeconds = left;
        std::snprintf(_countdown, sizeof _countdown, "Reward in %d s", left);
        TextCountdown->SetText(_countdown);
    }
}

void VideoCard::End(bool watchedToEnd) {
    _showing = false;
    if (Card) Card->SetActive(false);
    PauseGame(false);
    VideoEnded ended = std::move(_ended);
    _ended = nullptr;
    if (ended) ended(watchedToEnd);
}

void VideoCard::PauseGame(bool paused) {
    if (paused) {
        _savedTimeScale = engine::Time::timeScale;
        engine::Time::timeScale = 0.f;
    } else {
        engine::Time::timeScale = _savedTimeScale;
    }
    gameObject()->world().System<engine::AudioSystem>().mixer().PauseAll(paused);
}

void VideoCard::OnDestroy() {
    if (_showing) {
        _showing = false;
        PauseGame(false);
    }
}

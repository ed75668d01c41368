#include "screens/SlideToShoot.h"

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

using engine::ui::Image;
namespace UITweens = engine::ui::UITweens;

namespace {

constexpr engine::Color kClearWhite{1.f, 1.f, 1.f, 0.f};

engine::Vec2 LocalPos(const engine::Ref<Image>& image) {
    return image ? image->transform().localPosition() : engine::Vec2{};
}

// Puts the picture one sweep left of `rest`, white and transparent.
void PlaceAtStart(Image* image, engine::Vec2 rest) {
    image->transform().SetLocalPosition({rest.x - SlideToShoot::SWEEP, rest.y});
    image->SetColor(kClearWhite);
}

// Slides the picture back to `rest` after `delay`, then fades it out after `hold`.
void SlideBack(Image* image, engine::Vec2 rest, float delay, float hold) {
    engine::Ref<Image> target(image);
    engine::Tweens::LocalMoveX(image->transform(), rest.x, SlideToShoot::SLIDE)
        .SetEase(engine::Ease::OutQuad)
        .SetDelay(delay)
        .OnComplete([target, hold] {
            if (target) UITweens::Fade(*target, 0.f, SlideToShoot::FADE_OUT).SetDelay(hold);
        });
}

}  // namespace

void SlideToShoot::Start() {
    _handPos = LocalPos(ImageHand);
    _sw1Pos = LocalPos(ImageSwoosh1);
    _sw2Pos = LocalPos(ImageSwoosh2);
    _sw3Pos = LocalPos(ImageSwoosh3);
    SwipeHand();
}

void SlideToShoot::SwipeHand() {
    if (ImageHand) PlaceAtStart(ImageHand.Get(), _handPos);
    engine::Tweens::NewSequence()
        .AppendCallback([this] { ShowAtStart(); })
        .AppendInterval(FADE_IN)
        .AppendCallback([this] { Slide(); })
        .AppendInterval(REST)
        .OnComplete([this] { SwipeHand(); })
        .SetTarget(gameObject());
}

void SlideToShoot::ShowAtStart() {
    if (Image* hand = ImageHand.Get()) {
        PlaceAtStart(hand, _handPos);
        UITweens::Fade(*hand, 1.f, FADE_IN);
    }
    const engine::Ref<Image>* marks[] = {&ImageSwoosh1, &ImageSwoosh2, &ImageSwoosh3};
    const engine::Vec2 rests[] = {_sw1Pos, _sw2Pos, _sw3Pos};
    for (int i = 0; i < 3; ++i) {
        Image* mark = marks[i]->Get();
        if (!mark) continue;
        PlaceAtStart(mark, rests[i]);
        UITweens::Fade(*mark, SWOOSH_ALPHA, FADE_IN);
    }
}

void SlideToShoot::Slide() {
    // The marks leave 0.1 s apart and wait less the later they arrive, so all four fade together.
    if (Image* hand = ImageHand.Get()) SlideBack(hand, _handPos, 0.f, 0.3f);
    if (Image* mark = ImageSwoosh1.Get()) SlideBack(mark, _sw1Pos, 0.1f, 0.2f);
    if (Image* mark = ImageSwoosh2.Get()) SlideBack(mark, _sw2Pos, 0.2f, 0.1f);
    if (Image* mark = ImageSwoosh3.Get()) SlideBack(mark, _sw3Pos, 0.3f, 0.f);
}

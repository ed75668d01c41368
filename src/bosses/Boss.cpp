#include "bosses/Boss.h"

#include "engine/core/GameObject.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "screens/PlayUI.h"

void Boss::SetOrigilHearth(float hearth) {
    OrigilHearth = hearth > 0.f ? hearth : 1.f;
    Hearth = OrigilHearth;
    _dead = false;
}

void Boss::Bleed(float power) {
    FrameGame* field = gameObject()->GetComponentInParent<FrameGame>();
    if (_dead || !field || !field->PlayController) return;
    ::PlayController& pc = *field->PlayController;
    if (pc.GameStatus != PlayController::Game_Status::PLAYING) return;
    Hearth -= power;
    if (pc.PlayUI) pc.PlayUI->UpdateProgress2((1.f - Hearth / OrigilHearth) * 100.f);
    if (Hearth > 0.f) return;
    _dead = true;
    field->EndBoss();
}

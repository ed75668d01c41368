#pragma once

// Resource paths of the templates and sound clips code loads by name; relative to
// the resource folder, without extension.
struct DATA_RESOURCES {
    struct PREFAB {
        static constexpr const char* BASE = "Prefabs/";
        static constexpr const char* BALL = "Prefabs/Components/Ball";
        static constexpr const char* COIN = "Prefabs/Components/Coin";
        static constexpr const char* EFFECT_BASE = "Prefabs/Effect/";
        static constexpr const char* CIRCLE_BUTTON_EFFECT = "Prefabs/Effect/CircleButtonEff";
        static constexpr const char* REC_BUTTON_EFFECT = "Prefabs/Effect/RecButtonEff";
        static constexpr const char* TEXT_COIN = "Prefabs/Effect/TextCoin";
    };
    struct AUDIO {
        static constexpr const char* BASE = "Audios/Effect/";
        static constexpr const char* BACKGROUND = "Audios/background";
        static constexpr const char* BACKGROUND2 = "Audios/background2";
        static constexpr const char* EFFECT_CLICK = "Audios/Effect/button_click_04";
        static constexpr const char* BALL_BREAK1 = "Audios/Effect/ball_break_01";
        static constexpr const char* BALL_BREAK2 = "Audios/Effect/ball_break_02";
        static constexpr const char* BOSS = "Audios/Effect/monster";
        static constexpr const char* GUN_FIRE = "Audios/Effect/gun_fire";
        static constexpr const char* REWARD = "Audios/Effect/reward";
        static constexpr const char* BOSS_DIE = "Audios/Effect/boss_die";
        static constexpr const char* BOMB = "Audios/Effect/bomb";
        static constexpr const char* ROCKET = "Audios/Effect/rocket";
        static constexpr const char* COIN_FLY = "Audios/Effect/coin_fly";
        static constexpr const char* SUCCESS = "Audios/Effect/success";
        static constexpr const char* LEVEL_UP = "Audios/Effect/levelup";
        static constexpr const char* COIN_COLLECT = "Audios/Effect/coin_collect";
        static constexpr const char* APPEAR = "Audios/Effect/appear";
        // The soft "no" of a button that cannot act.
        static constexpr const char* REFUSE = "Audios/Effect/refuse";
    };
};

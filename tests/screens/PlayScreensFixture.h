#pragma once
#include "ScreensFixture.h"
#include "content/art/ArtCatalog.h"
#include "content/ui/PlayScreens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/MenuUI.h"
#include "screens/PlayUI.h"

// The play stage's two screens as the game lays them out, after their first frame.
class PlayScreensFixture : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        content::RegisterArt();
        screens = content::BuildPlayScreens();
        hud = screens.PlayUI;
        menu = screens.MenuUI;
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(menu, nullptr);
        RunFrames(1);
    }

    static std::string TextOf(const engine::Ref<engine::ui::Text>& text) {
        return text ? text->text() : "<none>";
    }
    static bool PanelShown(const engine::Ref<engine::ui::Text>& text) {
        return text && text->gameObject()->parent()->activeSelf();
    }
    float Bar() const { return hud->Progress->value(); }

    content::PlayScreens screens;
    PlayUI* hud = nullptr;
    MenuUI* menu = nullptr;
};

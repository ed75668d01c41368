#pragma once
// The dialog stage at each window size of the test's parameter, for the tests that write
// pictures to look at when KESTRONY_ART_DIR names a folder (skipped otherwise). Pictures are
// named `name` + a suffix: none at 720×1280, "-phone" at 390×844, "-wide" at 1280×720 and
// "-WxH" at other sizes.
#include <gtest/gtest.h>

#include <string>

#include "DialogFixture.h"
#include "support/PictureShots.h"

class DialogShotsFixture : public DialogFixture,
                           public ::testing::WithParamInterface<engine::SizeInt> {
  protected:
    // `what` names the pictures in the message of a skipped run; `coins` is the balance shown
    // (the record's own when negative).
    explicit DialogShotsFixture(const char* what, int coins = -1) : _what(what), _coins(coins) {}

    void SetUp() override {
        if (!picture_shots::OpenFolder(_dir))
            GTEST_SKIP() << "set KESTRONY_ART_DIR to write the " << _what << " pictures";
        screen = GetParam();
        DialogFixture::SetUp();
        play->SetBackground(0);
        if (_coins >= 0) data().Coin = _coins;
        RunSeconds(0.6f);
    }
    static std::string Suffix(engine::SizeInt size) {
        if (size == engine::SizeInt{720, 1280}) return "";
        if (size == engine::SizeInt{390, 844}) return "-phone";
        if (size == engine::SizeInt{1280, 720}) return "-wide";
        return "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
    }
    void Shoot(const std::string& name) {
        picture_shots::RenderToPng(*world, screen, _dir + "/" + name + Suffix(screen) + ".png");
    }

  private:
    const char* _what;
    int _coins;
    std::string _dir;
};

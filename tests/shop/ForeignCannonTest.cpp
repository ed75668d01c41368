#include <gtest/gtest.h>

#include "../gameplay/PlayStageFixture.h"

namespace {

// A stored record whose selected cannon is neither owned nor on trial (a trial that ran out
// while the game was closed, or an edited file): the play stage opens with cannon 0.
class ForeignCannonTest : public PlayStageFixture {
  protected:
    void SetUp() override {
        engine::KeyValueStore::SetCurrent(&store);
        Preference::ResetForTests();
        DataGame& d = Preference::Instance().DataGame;
        d.CurrenCanon = 7;
        d.CannonStatuses[7].IsOpen = false;
        d.CannonStatuses[7].NumTry = 0;
        d.CannonStatuses[5].IsOpen = true;
        Preference::Instance().SaveData();
        PlayStageFixture::SetUp();
    }
};

TEST_F(ForeignCannonTest, IsPlayedAsCannonZero) {
    ASSERT_EQ(play->GameStatus, Status::START);
    EXPECT_EQ(play->Canon->CanonId, 0);
    EXPECT_EQ(data().CurrenCanon, 0);
    play->SetCanon(5);
    play->SetGameStatus(Status::START);
    EXPECT_EQ(play->Canon->CanonId, 5) << "an owned cannon stays";
}

}  // namespace

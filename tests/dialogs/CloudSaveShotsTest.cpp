// Renders the cloud save's dialog to PNG files for looking at, when KESTRONY_ART_DIR names a
// folder; skipped otherwise.
#include <gtest/gtest.h>

#include "DialogShotsFixture.h"
#include "dialogs/DialogCloudSave.h"

namespace {

class CloudSaveShots : public DialogShotsFixture {
  protected:
    CloudSaveShots() : DialogShotsFixture("cloud save") {}
};

TEST_P(CloudSaveShots, ConflictAndNewer) {
    dialogs().DialogCloudSave()->Show(true, {12, 1234567, 3}, {15, 980, 10});
    RunSeconds(0.6f);
    Shoot("cloud-save-conflict");
    dialogs().DialogCloudSave()->Hide();
    RunSeconds(0.5f);
    dialogs().DialogCloudSave()->Show(false, {1, 0, 2}, {240, 98765, 6});
    RunSeconds(0.6f);
    Shoot("cloud-save-newer");
}

INSTANTIATE_TEST_SUITE_P(Sizes, CloudSaveShots,
                         ::testing::Values(engine::SizeInt{720, 1280}, engine::SizeInt{390, 844},
                                           engine::SizeInt{600, 800}),
                         picture_shots::SizeName);

}  // namespace

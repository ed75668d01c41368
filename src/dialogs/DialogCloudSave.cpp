/*
 * Puts the two summaries on the card and turns the player's answer into one call on the current
 * CloudSave: Choose for a button, Postpone for the back key. The card itself replaces no data, and
 * an answer given while no CloudSave exists just closes it.
 */
#include "dialogs/DialogCloudSave.h"

#include <string>

#include "data/FormatUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

void Fill(const DialogCloudSave::Side& side, const CloudSave::Summary& summary) {
    if (side.TextLevel) side.TextLevel->SetText("LEVEL " + std::to_string(summary.level));
    if (side.TextCoin) side.TextCoin->SetText(FormatUtil::FormatMoney(summary.coins));
    if (side.TextCannons)
        side.TextCannons->SetText(std::to_string(summary.cannons) +
                                  (summary.cannons == 1 ? " cannon" : " cannons"));
}

}  // namespace

void DialogCloudSave::Start() {
    if (Device.Button)
        Device.Button->onClick.AddListener([this] { Choose(CloudSave::Choice::Device); });
    if (Cloud.Button)
        Cloud.Button->onClick.AddListener([this] { Choose(CloudSave::Choice::Cloud); });
}

void DialogCloudSave::Show(bool conflict, const CloudSave::Summary& device,
                           const CloudSave::Summary& cloud) {
    if (TextCaption) TextCaption->SetText(conflict ? CAPTION_CONFLICT : CAPTION_NEWER);
    Fill(Device, device);
    Fill(Cloud, cloud);
    Popup::Show();
}

void DialogCloudSave::Choose(CloudSave::Choice choice) {
    if (!IsOpen()) return;
    // Hidden before the answer is passed on: if CloudSave opened this card again in reply, a Hide
    // coming afterwards would close the new question.
    Hide();
    if (CloudSave* cloud = CloudSave::Current()) cloud->Choose(choice);
}

void DialogCloudSave::OnBackPressed() {
    if (!IsOpen()) return;
    Hide();
    if (CloudSave* cloud = CloudSave::Current()) cloud->Postpone();
}

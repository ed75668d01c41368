#include "engine/skeleton/Slot.h"

namespace engine {

void Slot::SetAttachment(int index) {
    if (index < 0 || index >= static_cast<int>(data_->attachments.size())) {
        attachment_ = nullptr;
        attachmentIndex_ = -1;
        return;
    }
    attachment_ = &data_->attachments[static_cast<size_t>(index)];
    attachmentIndex_ = index;
}

bool Slot::SetAttachment(std::string_view attachmentName) {
    if (attachmentName.empty()) {
        SetAttachment(-1);
        return true;
    }
    const int index = data_->FindAttachment(attachmentName);
    if (index < 0) return false;
    SetAttachment(index);
    return true;
}

const Sprite* Slot::sprite() const { return attachment_ ? attachment_->sprite() : nullptr; }

void Slot::SetToSetupPose() {
    color = data_->color;
    visible = true;
    SetAttachment(data_->setupAttachment);
}

}  // namespace engine

#include "engine/skeleton/Slot.h"

namespace engine {

void Slot::SetAttachment(int index) {
    if (index < 0 || index >= static_cast<int>(_data->attachments.size())) {
        _attachment = nullptr;
        _attachmentIndex = -1;
        return;
    }
    _attachment = &_data->attachments[static_cast<size_t>(index)];
    _attachmentIndex = index;
}

bool Slot::SetAttachment(std::string_view attachmentName) {
    if (attachmentName.empty()) {
        SetAttachment(-1);
        return true;
    }
    const int index = _data->FindAttachment(attachmentName);
    if (index < 0) return false;
    SetAttachment(index);
    return true;
}

const Sprite* Slot::sprite() const { return _attachment ? _attachment->sprite() : nullptr; }

void Slot::SetToSetupPose() {
    color = _data->color;
    visible = true;
    SetAttachment(_data->setupAttachment);
}

}  // namespace engine

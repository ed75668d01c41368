#include "dialogs/DialogSetting.h"

#include "engine/ui/Button.h"

void DialogSetting::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { Hide(); });
}

#include "dialogs/DialogDailyMission.h"

#include "engine/ui/Button.h"

void DialogDailyMission::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { Hide(); });
}

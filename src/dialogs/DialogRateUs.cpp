#include "dialogs/DialogRateUs.h"

#include "engine/ui/Button.h"

void DialogRateUs::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { Hide(); });
}

#include "shop/DialogShopCanon.h"

#include "engine/ui/Button.h"

void DialogShopCanon::Start() {
    if (ButtonBack) ButtonBack->onClick.AddListener([this] { Hide(); });
}

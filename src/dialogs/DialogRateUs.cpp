#include "dialogs/DialogRateUs.h"

#include "app/GameController.h"
#include "engine/platform/WebAddress.h"
#include "engine/ui/Button.h"
#include "services/AnalyticsController.h"

namespace {

void LogEvent(const char* name) {
    if (AnalyticsController* analytics = GameController::AnalyticsController.Get())
        analytics->LogEvent(name);
}

}  // namespace

void DialogRateUs::Start() {
    if (Button14Stars) Button14Stars->onClick.AddListener([this] { Rate14Stars(); });
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { Close(); });
    if (Button5Stars) Button5Stars->onClick.AddListener([this] { Rate5Stars(); });
}

void DialogRateUs::Rate14Stars() {
    if (!IsOpen()) return;
    Hide();
    LogEvent("rate_14_star");
}

void DialogRateUs::Close() {
    if (!IsOpen()) return;
    Hide();
    LogEvent("rate_close");
}

void DialogRateUs::Rate5Stars() {
    if (!IsOpen()) return;
    Hide();
    if (const ::GameController* root = GameController::Instance())
        engine::WebAddress::Open(root->LinkGame());
    else
        engine::WebAddress::Open(GameController::StorePageAddress);
    LogEvent("rate_5_star");
}

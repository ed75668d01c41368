#include "engine/platform/ReplayOffer.h"

#include <utility>

namespace engine {
namespace {
std::function<void()>& Way() {
    static std::function<void()> way;
    return way;
}
}  // namespace

void ReplayOffer::Set(std::function<void()> offer) { Way() = std::move(offer); }
bool ReplayOffer::Available() { return static_cast<bool>(Way()); }
void ReplayOffer::Offer() {
    if (Way()) Way()();
}

}  // namespace engine

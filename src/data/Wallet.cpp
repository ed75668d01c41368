#include "data/Wallet.h"

#include <algorithm>
#include <limits>

#include "data/DataGame.h"

namespace {

constexpr int64_t kMaxCoins = std::numeric_limits<int32_t>::max();

// A balance is never negative and never passes the int maximum, however it was reached.
int32_t Clamped(int64_t coins) {
    return static_cast<int32_t>(std::clamp<int64_t>(coins, 0, kMaxCoins));
}

}  // namespace

int32_t Wallet::Balance() const { return Clamped(_record.Coin); }

int32_t Wallet::StoredBalance() const {
    // Each promise is below the maximum, so the sum cannot overflow before the clamp.
    int64_t total = Balance();
    for (const PromiseEntry& p : _promises) total = std::min(total + p.coins, kMaxCoins);
    return Clamped(total);
}

void Wallet::Credit(int64_t coins) {
    if (coins <= 0) return;
    _record.Coin = Clamped(static_cast<int64_t>(Balance()) + std::min(coins, kMaxCoins));
    Changed();
}

bool Wallet::Spend(int64_t price) {
    if (price < 0 || Balance() < price) return false;
    _record.Coin = Clamped(static_cast<int64_t>(Balance()) - price);
    Changed();
    return true;
}

Wallet::Ticket Wallet::Promise(int64_t coins) {
    if (coins <= 0) return kNoTicket;
    if (++_lastTicket == kNoTicket) ++_lastTicket;
    _promises.push_back({_lastTicket, std::min(coins, kMaxCoins)});
    return _lastTicket;
}

Wallet::Ticket Wallet::Raise(Ticket ticket, int64_t coins) {
    if (coins <= 0) return ticket;
    for (PromiseEntry& p : _promises)
        if (p.ticket == ticket && ticket != kNoTicket) {
            p.coins = std::min(p.coins + std::min(coins, kMaxCoins), kMaxCoins);
            return ticket;
        }
    return Promise(coins);
}

void Wallet::Land(Ticket ticket) {
    if (ticket == kNoTicket) return;
    auto it = std::find_if(_promises.begin(), _promises.end(),
                           [ticket](const PromiseEntry& p) { return p.ticket == ticket; });
    if (it == _promises.end()) return;
    const int64_t coins = it->coins;
    _promises.erase(it);
    Credit(coins);
}

void Wallet::LandAll() {
    while (!_promises.empty()) Land(_promises.front().ticket);
}

int64_t Wallet::Promised() const {
    int64_t total = 0;
    for (const PromiseEntry& p : _promises) total += p.coins;
    return total;
}

int Wallet::AddListener(std::function<void()> listener) {
    // Slots of removed listeners are reused, so listening never grows the list without end.
    const int id = ++_lastListener;
    for (Listener& l : _listeners)
        if (!l.call) {
            l = {id, std::move(listener)};
            return id;
        }
    _listeners.push_back({id, std::move(listener)});
    return id;
}

void Wallet::RemoveListener(int id) {
    for (Listener& l : _listeners)
        if (l.id == id) l = {0, nullptr};
}

void Wallet::Changed() {
    // By index: a listener may add or remove listeners while it is told.
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        if (_listeners[i].call) {
            std::function<void()> call = _listeners[i].call;
            call();
        }
}

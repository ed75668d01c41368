#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct DataGame;

// The one owner of the coin balance (the record's `Coin`). Coins are credited at once, spent when
// the balance covers the price, or promised: a promise is the player's from the moment it is made
// (every save stores it in the balance) and reaches the balance in memory when it is landed, which
// the menu does as its first flying coin arrives. Every change tells the listeners.
class Wallet {
  public:
    using Ticket = uint32_t;
    static constexpr Ticket kNoTicket = 0;

    explicit Wallet(::DataGame& record) : _record(record) {}
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    // The coins the player can spend now.
    int32_t Balance() const;
    // The balance with every promise still to land: what a save stores.
    int32_t StoredBalance() const;
    // Adds `coins` (nothing when not positive), saturating at the int maximum.
    void Credit(int64_t coins);
    // Takes `price` off when the balance covers it; false (and nothing taken) otherwise or when
    // the price is negative.
    bool Spend(int64_t price);

    // Promises `coins`; kNoTicket when there is nothing to promise.
    Ticket Promise(int64_t coins);
    // Adds `coins` to the open promise `ticket`, or promises them anew when it has landed
    // already; the ticket that holds them.
    Ticket Raise(Ticket ticket, int64_t coins);
    // Credits a promise; a ticket landed before (or unknown) credits nothing.
    void Land(Ticket ticket);
    // Credits every promise still open (their effect is gone, the coins are not).
    void LandAll();
    // Coins promised and not landed yet.
    int64_t Promised() const;
    // Drops the promises without crediting them: a newly loaded record already holds them.
    void ForgetPromises() { _promises.clear(); }

    // Called after every change of the balance; the id removes it again.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);

  private:
    struct PromiseEntry {
        Ticket ticket;
        int64_t coins;
    };
    struct Listener {
        int id;
        std::function<void()> call;
    };
    void Changed();

    ::DataGame& _record;
    std::vector<PromiseEntry> _promises;
    Ticket _lastTicket = kNoTicket;
    std::vector<Listener> _listeners;
    int _lastListener = 0;
};

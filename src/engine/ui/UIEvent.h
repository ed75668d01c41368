#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// A list of listeners called in the order they were added (Unity's UnityEvent). Listeners may
// add or remove listeners, themselves included, while the event runs: additions are called from
// the next invocation on, removals take effect at once. Invoking allocates nothing.
template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener listener) {
        // While invoking, the running listener lives in entries_: never move it under its feet.
        (depth_ > 0 ? pending_ : entries_).push_back({nextId_, std::move(listener), true});
        return nextId_++;
    }
    void RemoveListener(ListenerId id) {
        for (auto* list : {&entries_, &pending_})
            for (auto& e : *list)
                if (e.id == id) e.alive = false;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.alive = false;
        for (auto& e : pending_) e.alive = false;
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& e : entries_) n += e.alive ? 1 : 0;
        for (const auto& e : pending_) n += e.alive ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].alive) entries_[i].fn(args...);
        --depth_;
        Compact();
    }

  private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool alive;
    };
    void Compact() {
        if (depth_ > 0) return;
        size_t w = 0;
        for (size_t r = 0; r < entries_.size(); ++r)
            if (entries_[r].alive) {
                if (w != r) entries_[w] = std::move(entries_[r]);
                ++w;
            }
        entries_.resize(w);
        for (auto& e : pending_)
            if (e.alive) entries_.push_back(std::move(e));
        pending_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine::ui

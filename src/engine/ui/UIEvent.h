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
        // While invoking, the running listener lives in _entries: never move it under its feet.
        (_depth > 0 ? _pending : _entries).push_back({_nextId, std::move(listener), true});
        return _nextId++;
    }
    void RemoveListener(ListenerId id) {
        for (auto* list : {&_entries, &_pending})
            for (auto& e : *list)
                if (e.id == id) e.alive = false;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : _entries) e.alive = false;
        for (auto& e : _pending) e.alive = false;
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& e : _entries) n += e.alive ? 1 : 0;
        for (const auto& e : _pending) n += e.alive ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_depth;
        for (size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].alive) _entries[i].fn(args...);
        --_depth;
        Compact();
    }

  private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool alive;
    };
    void Compact() {
        if (_depth > 0) return;
        size_t w = 0;
        for (size_t r = 0; r < _entries.size(); ++r)
            if (_entries[r].alive) {
                if (w != r) _entries[w] = std::move(_entries[r]);
                ++w;
            }
        _entries.resize(w);
        for (auto& e : _pending)
            if (e.alive) _entries.push_back(std::move(e));
        _pending.clear();
    }

    std::vector<Entry> _entries;
    std::vector<Entry> _pending;
    ListenerId _nextId = 1;
    int _depth = 0;
};

}  // namespace engine::ui

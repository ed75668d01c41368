#include "server/ConnectionPool.h"

#include <stdexcept>

namespace {

// What the calling thread holds: one connection of one pool at a time (a store never takes a
// second while it holds one).
struct Held {
    const ConnectionPool* pool = nullptr;
    SqlDatabase* connection = nullptr;
};
thread_local Held held;

}  // namespace

ConnectionPool::ConnectionPool(std::vector<std::unique_ptr<SqlDatabase>> connections)
    : _connections(std::move(connections)) {
    if (_connections.empty()) throw std::invalid_argument("a pool needs a connection");
    for (const auto& connection : _connections) _free.push_back(connection.get());
}

void ConnectionPool::lock() {
    std::unique_lock lock(_mutex);
    _returned.wait(lock, [this] { return !_free.empty(); });
    held = {this, _free.back()};
    _free.pop_back();
}

void ConnectionPool::unlock() {
    {
        std::lock_guard lock(_mutex);
        _free.push_back(held.connection);
        held = {};
    }
    _returned.notify_one();
}

SqlDatabase* ConnectionPool::operator->() const {
    return held.pool == this ? held.connection : _connections.front().get();
}

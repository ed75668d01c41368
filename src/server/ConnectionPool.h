#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "server/SqlDatabase.h"

// A few connections to one database, each used by one thread at a time, so that requests of
// one process run on the database side by side. lock() takes a free connection for the calling
// thread (waiting while every one is in use) and unlock() gives it back; in between, `->` is
// that thread's connection. It is a lockable, so std::lock_guard holds a connection for a
// scope, and with one connection it is a plain mutex around it.
class ConnectionPool {
  public:
    explicit ConnectionPool(std::vector<std::unique_ptr<SqlDatabase>> connections);

    void lock();
    void unlock();
    // The connection this thread holds; without one, the first (only for what asks nothing
    // of the connection, like its kind).
    SqlDatabase* operator->() const;
    SqlDatabase& Held() const { return *operator->(); }
    std::size_t Size() const { return _connections.size(); }

  private:
    std::vector<std::unique_ptr<SqlDatabase>> _connections;
    std::vector<SqlDatabase*> _free;
    std::mutex _mutex;
    std::condition_variable _returned;
};

#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

// Content loaded by path ("Prefabs/Components/Ball", "Audios/Effect/bomb", ...). Content code
// registers a loader per path and type; the first Load runs it and keeps the result.
class Resources {
  public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>()>;

    template <class T>
    static void Register(std::string path, Loader<T> loader) {
        Entry& e = Table()[Key{std::move(path), typeid(T)}];
        e.value.reset();
        e.loader = [l = std::move(loader)]() -> std::shared_ptr<void> { return l(); };
    }
    template <class T>
    static void Put(std::string path, std::shared_ptr<T> value) {
        Entry& e = Table()[Key{std::move(path), typeid(T)}];
        e.value = std::move(value);
        e.loader = nullptr;
    }
    // Null when nothing of that type is registered under the path.
    template <class T>
    static T* Load(std::string_view path) {
        auto it = Table().find(Key{std::string(path), typeid(T)});
        if (it == Table().end()) return nullptr;
        Entry& e = it->second;
        if (!e.value && e.loader) e.value = e.loader();
        return static_cast<T*>(e.value.get());
    }
    template <class T>
    static bool Has(std::string_view path) {
        return Table().count(Key{std::string(path), typeid(T)}) > 0;
    }
    // Drops loaded values (loaders stay), e.g. between tests.
    static void UnloadAll() {
        for (auto& [k, e] : Table())
            if (e.loader) e.value.reset();
    }

  private:
    struct Key {
        std::string path;
        std::type_index type;
        bool operator<(const Key& o) const {
            return path < o.path || (path == o.path && type < o.type);
        }
    };
    struct Entry {
        std::shared_ptr<void> value;
        std::function<std::shared_ptr<void>()> loader;
    };
    static std::map<Key, Entry>& Table() {
        static std::map<Key, Entry> table;
        return table;
    }
};

}  // namespace engine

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
        auto it = Table().find(KeyView{path, typeid(T)});
        if (it == Table().end()) return nullptr;
        Entry& e = it->second;
        if (!e.value && e.loader) e.value = e.loader();
        return static_cast<T*>(e.value.get());
    }
    template <class T>
    static bool Has(std::string_view path) {
        return Table().count(KeyView{path, typeid(T)}) > 0;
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
    };
    // Looks a path up without copying it into a string (loads happen mid-play, on spawns).
    struct KeyView {
        std::string_view path;
        std::type_index type;
    };
    struct KeyOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const std::string_view pa = a.path, pb = b.path;
            return pa < pb || (pa == pb && a.type < b.type);
        }
    };
    struct Entry {
        std::shared_ptr<void> value;
        std::function<std::shared_ptr<void>()> loader;
    };
    static std::map<Key, Entry, KeyOrder>& Table() {
        static std::map<Key, Entry, KeyOrder> table;
        return table;
    }
};

}  // namespace engine

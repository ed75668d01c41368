#include "engine/store/MemoryKeyValueStore.h"

namespace engine {

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::string MemoryKeyValueStore::GetString(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? std::string() : it->second;
}

bool MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::string(value));
    } else {
        it->second.assign(value.data(), value.size());
    }
    return true;
}

std::string MemoryKeyValueStore::KeepBackup(std::string_view key, std::string_view suffix) {
    auto it = _values.find(key);
    if (it == _values.end()) return {};
    std::string base = std::string(key) + "~" + std::string(suffix);
    std::string name = base;
    for (int n = 2; HasKey(name); ++n) name = base + "-" + std::to_string(n);
    _values.emplace(name, it->second);
    return name;
}

void MemoryKeyValueStore::Remove(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void MemoryKeyValueStore::Clear() { _values.clear(); }

std::vector<std::string> MemoryKeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& entry : _values) keys.push_back(entry.first);
    return keys;
}

}  // namespace engine

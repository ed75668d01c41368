#include "engine/store/MemoryKeyValueStore.h"

namespace engine {

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::string MemoryKeyValueStore::GetString(std::string_view key) const {
    std::string value;
    ReadString(key, value);
    return value;
}

bool MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    return WriteString(key, value).ok;
}

KeyValueStore::ReadResult MemoryKeyValueStore::ReadString(std::string_view key, std::string& out,
                                                          std::size_t maxBytes) const {
    out.clear();
    ReadResult result;
    auto it = _values.find(key);
    if (it == _values.end()) return result;
    if (auto fault = _readFaults.find(key); fault != _readFaults.end()) {
        result.status = ReadStatus::Failed;
        result.reason = fault->second;
        return result;
    }
    if (it->second.size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.size = it->second.size();
        return result;
    }
    out = it->second;
    result.status = ReadStatus::Value;
    return result;
}

KeyValueStore::WriteResult MemoryKeyValueStore::WriteString(std::string_view key,
                                                            std::string_view value) {
    if (!_writeFault.empty()) return {false, _writeFault};
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::string(value));
    } else {
        it->second.assign(value.data(), value.size());
    }
    return {};
}

std::string MemoryKeyValueStore::KeepBackup(std::string_view key, std::string_view suffix) {
    std::string value;
    if (ReadString(key, value).status != ReadStatus::Value) return {};
    std::vector<std::string> backups;
    for (const auto& entry : _values) {
        if (IsBackupOf(entry.first, key)) backups.push_back(entry.first);
    }
    const std::string name = NextBackupName(backups, BackupName(key, suffix));
    if (!WriteString(name, value).ok) return {};
    for (const std::string& old : BackupsToRemove(std::move(backups), BACKUPS_KEPT - 1)) {
        Remove(old);
    }
    return name;
}

void MemoryKeyValueStore::Remove(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void MemoryKeyValueStore::Clear() {
    _values.clear();
    _readFaults.clear();
    _writeFault.clear();
}

std::vector<std::string> MemoryKeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& entry : _values) keys.push_back(entry.first);
    return keys;
}

void MemoryKeyValueStore::SetReadFault(std::string_view key, std::string reason) {
    auto it = _readFaults.find(key);
    if (reason.empty()) {
        if (it != _readFaults.end()) _readFaults.erase(it);
    } else if (it == _readFaults.end()) {
        _readFaults.emplace(std::string(key), std::move(reason));
    } else {
        it->second = std::move(reason);
    }
}

void MemoryKeyValueStore::SetWriteFault(std::string reason) { _writeFault = std::move(reason); }

}  // namespace engine

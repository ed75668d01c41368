#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine {

// A store that lives only as long as the process: the default before a file
// store is installed, and the store tests run against. Faults can be switched on to
// stand in for a store that cannot be read or written.
class MemoryKeyValueStore final : public KeyValueStore {
  public:
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    ReadResult ReadString(std::string_view key, std::string& out,
                          std::size_t maxBytes = NO_LIMIT) const override;
    WriteResult WriteString(std::string_view key, std::string_view value) override;
    // The copy is stored under the key "<key>~<suffix>" (numbered if that is taken).
    std::string KeepBackup(std::string_view key, std::string_view suffix) override;

    void Remove(std::string_view key);
    void Clear();
    // Every stored key in sorted order.
    std::vector<std::string> Keys() const;

    // Reads of `key` fail with `reason` (the key still exists); an empty reason ends it.
    void SetReadFault(std::string_view key, std::string reason);
    // Every write, backups included, fails with `reason`; an empty reason ends it.
    void SetWriteFault(std::string reason);

  private:
    std::map<std::string, std::string, std::less<>> _values;
    std::map<std::string, std::string, std::less<>> _readFaults;
    std::string _writeFault;
};

}  // namespace engine

#pragma once
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store the game keeps its records in.
// One implementation is current at a time; tests install an in-memory one.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    // Returns the stored string, or an empty string when the key is absent.
    virtual std::string GetString(std::string_view key) const = 0;
    // Returns false when the value could not be stored (the failure is logged).
    virtual bool SetString(std::string_view key, std::string_view value) = 0;

    // Keeps a copy of the value under `key` beside the store, tagged with `suffix`
    // (e.g. "damaged-20250101-120000"), so a record about to be replaced is not lost.
    // Returns where the copy went (a file path or a key), or an empty string when
    // the key is absent or no copy could be made. Stores without backups keep none.
    virtual std::string KeepBackup(std::string_view key, std::string_view suffix) {
        (void)key;
        (void)suffix;
        return {};
    }

    // The store used by the game; never null (an in-memory store until one is installed).
    static KeyValueStore& Current();
    // Installs a store; the caller keeps ownership and must outlive its use.
    // Passing nullptr goes back to the built-in in-memory store.
    static void SetCurrent(KeyValueStore* store);
};

}  // namespace engine

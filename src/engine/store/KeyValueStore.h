#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The persistent key-value store the game keeps its records in.
// One implementation is current at a time; tests install an in-memory one.
class KeyValueStore {
  public:
    // What a read found. A failed read (permission, I/O error, storage refused) is not an
    // absent key and not a damaged value: the stored value may be intact.
    enum class ReadStatus { Value, Absent, TooLarge, Failed };
    struct ReadResult {
        ReadStatus status = ReadStatus::Absent;
        // Failed: why, in the system's words ("Permission denied"); empty otherwise.
        std::string reason;
        // TooLarge: the stored size in bytes.
        std::uint64_t size = 0;
    };
    struct WriteResult {
        bool ok = true;
        // When !ok: a short reason fit for the player ("the disk is full").
        std::string reason;
    };

    static constexpr std::size_t NO_LIMIT = std::numeric_limits<std::size_t>::max();
    // Backups kept per key; older ones are removed when a new one is made.
    static constexpr std::size_t BACKUPS_KEPT = 3;

    virtual ~KeyValueStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    // Returns the stored string, or an empty string when the key is absent or unreadable.
    virtual std::string GetString(std::string_view key) const = 0;
    // Returns false when the value could not be stored (the failure is logged).
    virtual bool SetString(std::string_view key, std::string_view value) = 0;

    // Reads the value under `key` into `out` (cleared unless the status is Value). A value
    // of more than `maxBytes` is refused without being read. The default tells only absent
    // and present apart, for stores that cannot fail a read.
    virtual ReadResult ReadString(std::string_view key, std::string& out,
                                  std::size_t maxBytes = NO_LIMIT) const;
    // SetString with the reason of a failure. The default reports a generic reason.
    virtual WriteResult WriteString(std::string_view key, std::string_view value);

    // The suffix of a backup of a damaged value: "damaged-" and the local date and time
    // ("damaged-20250101-120000").
    static std::string DamagedSuffix();

    // Keeps a copy of the value under `key` beside the store, tagged with `suffix`
    // (e.g. "damaged-20250101-120000"), so a record about to be replaced is not lost, and
    // removes all but the newest BACKUPS_KEPT copies of that key.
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

  protected:
    // The name of a backup of `key` made with `suffix`: "<key>~<suffix>".
    static std::string BackupName(std::string_view key, std::string_view suffix);
    // The name for a new backup `base` ("<key>~<suffix>") beside the backups `existing` of
    // the same key: `base`, or numbered past every number taken ("<base>-2", ...), so that
    // a newer backup always sorts after the older ones.
    static std::string NextBackupName(const std::vector<std::string>& existing,
                                      const std::string& base);
    // True when `name` is a backup of `key`.
    static bool IsBackupOf(std::string_view name, std::string_view key);
    // Of the backup names of one key, those beyond the newest `keep`: backups are named by
    // time stamp and numbered within one second, so the order is that of the names with
    // digit runs compared as numbers ("x-9" before "x-10").
    static std::vector<std::string> BackupsToRemove(std::vector<std::string> names,
                                                    std::size_t keep);
};

}  // namespace engine

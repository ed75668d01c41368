#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine {

// A store kept as one file per key in a folder under the user's data directory.
// Every write goes to a temporary file beside the file it replaces, is flushed to disk
// and renamed over it, so a crash or power loss mid-save leaves either the old or the
// new value, never a mix. A key's file that is a symbolic link is written through to
// the link's target (the link stays), and a replaced file keeps its permissions.
class FileKeyValueStore final : public KeyValueStore {
  public:
    // Creates the folder (and its parents) when missing; a folder that cannot be
    // made is logged and every write then fails (logged, returns false). Removes the
    // temporaries that crashed writers left, never those of a writer still running.
    // Also takes an advisory lock on the folder for as long as the store lives. When
    // another instance holds it, that is said plainly in the log and this store never
    // writes the folder (every write fails with the reason, no backup is made, no
    // temporary is removed), so the instance that holds it is the only one saving there.
    explicit FileKeyValueStore(std::string folder);
    ~FileKeyValueStore() override;
    FileKeyValueStore(const FileKeyValueStore&) = delete;
    FileKeyValueStore& operator=(const FileKeyValueStore&) = delete;

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    // Checks the file's size before reading it; an unreadable file is Failed, with the
    // system's reason.
    ReadResult ReadString(std::string_view key, std::string& out,
                          std::size_t maxBytes = NO_LIMIT) const override;
    WriteResult WriteString(std::string_view key, std::string_view value) override;
    // Copies the key's file to "<file>~<suffix>" (numbered if that is taken) with the
    // file's permissions, and removes all but the newest BACKUPS_KEPT such copies.
    // '~' never appears in a key's file name, so a backup cannot shadow a key.
    std::string KeepBackup(std::string_view key, std::string_view suffix) override;

    const std::string& Folder() const { return _folder; }
    // True when another running instance held the folder's lock when this store opened; the
    // store is then read-only.
    bool SharedWithAnotherInstance() const { return _shared; }
    // The reason a write fails while another instance holds the folder.
    static constexpr const char* kHeldElsewhere =
        "another instance of the game is using the save folder";
    std::string PathForKey(std::string_view key) const;

    // The file name of a key: letters, digits, '.', '_' and '-' stay, every other
    // byte becomes %XX; "", "." and ".." are escaped too, so no key names a path
    // outside the folder and different keys never share a file.
    static std::string FileNameForKey(std::string_view key);
    // True when the store keeps the file `name` for `key`: the key's file, a backup of it or
    // a temporary of a save in progress.
    static bool IsFileOfKey(std::string_view name, std::string_view key);
    // $KESTRONY_DATA_DIR, else UserFolder().
    static std::string DefaultFolder();
    // $XDG_DATA_HOME/kestrony, else $HOME/.local/share/kestrony; a relative value does not
    // count (it would move with the current folder). Empty when neither names a folder.
    static std::string UserFolder();

    // A temporary older than this is left over whoever made it.
    static constexpr int STALE_TEMPORARY_SECONDS = 60;

  private:
    void RemoveStaleTemporaries() const;
    // The file names of the key's backups.
    std::vector<std::string> BackupsOf(std::string_view key) const;

    std::string _folder;
    int _lock = -1;
    bool _shared = false;
};

}  // namespace engine

#pragma once
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace engine {

// A store kept as one file per key in a folder under the user's data directory.
// Every write goes to a temporary file in the same folder, is flushed to disk and
// renamed over the old file, so a crash or power loss mid-save leaves either the
// old or the new value, never a mix.
class FileKeyValueStore final : public KeyValueStore {
  public:
    // Creates the folder (and its parents) when missing; a folder that cannot be
    // made is logged and every write then fails (logged, returns false).
    explicit FileKeyValueStore(std::string folder);

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    // Copies the key's file to "<file>~<suffix>" (numbered if that is taken).
    // '~' never appears in a key's file name, so a backup cannot shadow a key.
    std::string KeepBackup(std::string_view key, std::string_view suffix) override;

    const std::string& Folder() const { return _folder; }
    std::string PathForKey(std::string_view key) const;

    // The file name of a key: letters, digits, '.', '_' and '-' stay, every other
    // byte becomes %XX; "", "." and ".." are escaped too, so no key names a path
    // outside the folder and different keys never share a file.
    static std::string FileNameForKey(std::string_view key);
    // $KESTRONY_DATA_DIR, else $XDG_DATA_HOME/kestrony, else $HOME/.local/share/kestrony.
    static std::string DefaultFolder();

  private:
    bool WriteAtomically(const std::string& fileName, std::string_view value,
                         std::string_view what) const;
    void RemoveStaleTemporaries() const;

    std::string _folder;
};

}  // namespace engine

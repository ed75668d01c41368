#pragma once
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace engine {

// The browser's localStorage as the store (WebAssembly build only): each key is the
// localStorage item of the same name, so the record is the item "Kestrony" and survives a
// reload. Values are text (UTF-8 here, the browser's strings there). A full storage or one
// the browser blocks (private modes, blocked site data) fails the write, which is logged;
// reads then fail and play goes on with what is in memory.
class WebKeyValueStore final : public KeyValueStore {
  public:
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    // A storage the browser refuses is Failed: the item may well be there.
    ReadResult ReadString(std::string_view key, std::string& out,
                          std::size_t maxBytes = NO_LIMIT) const override;
    WriteResult WriteString(std::string_view key, std::string_view value) override;
    // The copy goes to the item "<key>~<suffix>" (numbered if that is taken); all but the
    // newest BACKUPS_KEPT copies of the key are removed.
    std::string KeepBackup(std::string_view key, std::string_view suffix) override;

    // True inside a browser page (node has no localStorage).
    static bool InBrowserPage();

  private:
    void ReportBlockedRead() const;

    mutable bool _blockedReadReported = false;
};

}  // namespace engine

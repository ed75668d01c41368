#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Replaces a small file so that a crash or a power loss leaves the old one or the new one
// whole: the new text goes into a temporary beside it, which is flushed, renamed over the
// file, and the rename made durable by syncing the folder.
class AtomicFile {
  public:
    // Fills the open temporary; false with errno set on a failure.
    using Body = std::function<bool(int fd)>;

    struct Result {
        bool ok = true;
        // On a failure: the step that failed ("write", "close", "rename to"), the path it
        // failed on and errno's value then.
        const char* step = "";
        std::string path;
        int error = 0;
        // errno of a folder sync that failed (0 when it was synced); the file is in place.
        int folderError = 0;
    };

    // A new file at `temp` for writing: never one already there nor through a link. Given
    // `mode` when not negative, else 0644 (both less the umask). -1 with errno set when not.
    static int CreateTemporary(const std::string& temp, int mode);

    // Gives the temporary `fd` (made by CreateTemporary at `temp`) exactly `mode` unless
    // negative, fills it with `body`, flushes and closes it and renames it over `target`. The
    // temporary is removed on a failure.
    static Result Finish(int fd, const std::string& temp, const std::string& target, int mode,
                         const Body& body);

    // `text` as the whole of `target`, with exactly `mode`, through "<target>.new" (one left
    // by a crash is replaced). False with errno set on a failure.
    static bool WriteText(const std::string& target, std::string_view text, int mode);
};

}  // namespace engine

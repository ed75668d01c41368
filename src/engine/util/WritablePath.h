#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Checks, before any work is done, that the program will be able to write where it was told
// to; each check says why not in plain words ("'/x' is a file, not a folder").
class WritablePath {
  public:
    // The folder exists afterwards (made with its parents when missing), is a folder and may be
    // written to.
    static bool PrepareFolder(const std::string& folder, std::string& why);
    // A file may be written at `path`: its folder exists and may be written to, and the path
    // is not a folder, a pipe or a device (nor an existing file that may not be replaced).
    // Makes nothing.
    static bool CanCreateFile(const std::string& path, std::string& why);
    // True when writing `path` would reach a file of `folder` whose name `kept` accepts: the
    // path names it once links are followed (also a file not made yet), or it is the same file
    // by device and inode (a hard link from elsewhere).
    static bool ReachesKeptFile(const std::string& path, const std::string& folder,
                                const std::function<bool(std::string_view name)>& kept);
};

}  // namespace engine

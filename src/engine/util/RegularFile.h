#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Reads a small file that came from outside (a settings file, say) without trusting it: it is
// opened non-blocking, so a pipe or device in its place cannot stall the caller, only a
// regular file is read, and one larger than the caller's limit is refused before any of it
// is read.
class RegularFile {
  public:
    enum class Status { Read, Absent, NotRegular, TooLarge, Failed };
    struct Result {
        Status status = Status::Absent;
        // Failed: the system's reason ("Permission denied"); NotRegular: what it is instead.
        std::string reason;
        // TooLarge: the size found, in bytes.
        std::uint64_t size = 0;
    };

    // Whether a link at `path` is followed, or refused (a file the program keeps for itself).
    enum class Links { Follow, Refuse };

    // Reads `path` into `out`; `out` is cleared unless the status is Read.
    static Result Read(const std::string& path, std::string& out, std::size_t maxBytes,
                       Links links = Links::Follow);
};

}  // namespace engine

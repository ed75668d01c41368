#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Opens the files the program is told about (flags, settings) without trusting them: never
// waits on a pipe or a device put in a file's place, and takes regular files only. Each
// failure says why in plain words ("'/x' is not a regular file").
class SafeFile {
  public:
    // For reading; -1 with `why` when it is missing, unreadable or not a regular file.
    static int OpenForReading(const std::string& path, std::string& why);
    // For writing, made when missing (links followed); an existing file is emptied only once
    // it is known to be a regular file. -1 with `why` when not.
    static int OpenForWriting(const std::string& path, std::string& why);
    // OpenForWriting as a buffered stream; null with `why` when not.
    static std::FILE* OpenStreamForWriting(const std::string& path, std::string& why);
    // Writes all of `data`, again after interruptions; false with errno set on a failure.
    static bool WriteAll(int fd, std::string_view data);
    // Closes `fd`; false, with `why` set from errno, when the close reports a lost write.
    static bool Close(int fd, std::string& why);
};

}  // namespace engine

#pragma once
#include <string>

namespace engine {

// Where the running program's file lives, so that data installed beside it (a shipped font)
// can be found wherever the program was installed or built.
class ExecutablePath {
  public:
    // The folder holding the program's file, without a trailing slash; empty where the
    // platform cannot tell (the web page).
    static std::string Folder();
};

}  // namespace engine

#pragma once
#include <string>

namespace engine {

// The product's name where the engine shows or stores it: the window title ("Kestrony"), and
// in lower case the log prefix and the data folder, in upper case the prefix of the
// environment variables it reads (NAME_DATA_DIR, NAME_FONT). The application sets it from
// ApplicationOptions::productName; the program sets it first thing, for what runs before one.
class ProductName {
  public:
    static void Set(const std::string& title);
    static const std::string& Title();                // as written, e.g. "Kestrony"
    static const std::string& Lower();                // "kestrony"
    static std::string Variable(const char* suffix);  // "KESTRONY_" + suffix
};

}  // namespace engine

#include "engine/util/ProductName.h"

#include <cctype>

namespace engine {
namespace {

// Until a product names itself the engine writes a neutral name.
std::string g_title = "Game";
std::string g_lower = "game";

}  // namespace

void ProductName::Set(const std::string& title) {
    if (title.empty()) return;
    g_title = title;
    g_lower.clear();
    for (char c : title) g_lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

const std::string& ProductName::Title() { return g_title; }
const std::string& ProductName::Lower() { return g_lower; }

std::string ProductName::Variable(const char* suffix) {
    std::string name;
    for (char c : g_title) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + "_" + suffix;
}

}  // namespace engine

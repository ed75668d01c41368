#include "engine/util/Log.h"

#include <cstdio>

#include "engine/util/ProductName.h"

namespace engine {
namespace {
LogLevel g_level = LogLevel::Info;
int g_warnings = 0;
const char* const kNames[] = {"debug", "info", "warning", "error"};
}  // namespace

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }
int Log::WarningCount() { return g_warnings; }

void Log::Write(LogLevel level, const char* fmt, va_list args) {
    if (level >= LogLevel::Warning) ++g_warnings;
    if (level < g_level) return;
    std::fprintf(stderr, "[%s %s] ", ProductName::Lower().c_str(), kNames[static_cast<int>(level)]);
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
}

#define KESTRONY_LOG_FN(Name, Lvl)         \
    void Log::Name(const char* fmt, ...) { \
        va_list args;                      \
        va_start(args, fmt);               \
        Write(LogLevel::Lvl, fmt, args);   \
        va_end(args);                      \
    }
KESTRONY_LOG_FN(Debug, Debug)
KESTRONY_LOG_FN(Info, Info)
KESTRONY_LOG_FN(Warning, Warning)
KESTRONY_LOG_FN(Error, Error)
#undef KESTRONY_LOG_FN

}  // namespace engine

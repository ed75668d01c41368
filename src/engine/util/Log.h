#pragma once
#include <cstdarg>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

// Diagnostic lines to stderr; never shown in the game.
class Log {
  public:
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static void Debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    // Counts lines written at Warning or above; tests use it to check that something was reported.
    static int WarningCount();

  private:
    static void Write(LogLevel level, const char* fmt, va_list args);
};

}  // namespace engine

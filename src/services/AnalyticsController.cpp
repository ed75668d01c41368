#include "services/AnalyticsController.h"

#include <cmath>

#include "engine/core/Time.h"

namespace {

// `text` as a JSON string body: quotes, backslashes and control characters escaped.
void PutJsonString(std::FILE* out, std::string_view text) {
    std::fputc('"', out);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            std::fprintf(out, "\\%c", c);
        else if (u < 0x20)
            std::fprintf(out, "\\u%04x", u);
        else
            std::fputc(c, out);
    }
    std::fputc('"', out);
}

}  // namespace

bool AnalyticsController::OpenLog(const std::string& path) {
    CloseLog();
    _log = std::fopen(path.c_str(), "w");
    _logged = 0;
    return _log != nullptr;
}

void AnalyticsController::CloseLog() {
    if (_log) std::fclose(_log);
    _log = nullptr;
}

void AnalyticsController::Write(std::string_view name, std::string_view param,
                                const char* valueJson) {
    if (!_log) return;
    std::fputs("{\"name\":", _log);
    PutJsonString(_log, name);
    std::fputs(",\"parameter\":", _log);
    if (param.empty())
        std::fputs("null", _log);
    else
        PutJsonString(_log, param);
    std::fprintf(_log, ",\"value\":%s,\"time\":%.3f}\n", valueJson, engine::Time::unscaledTime);
    std::fflush(_log);
    ++_logged;
}

void AnalyticsController::LogEvent(std::string_view eventName) { Write(eventName, {}, "null"); }

void AnalyticsController::LogEvent(std::string_view eventName, std::string_view paramName,
                                   float paramValue) {
    char value[48];
    if (std::isfinite(paramValue))
        std::snprintf(value, sizeof value, "%.9g", static_cast<double>(paramValue));
    else
        std::snprintf(value, sizeof value, "null");
    Write(eventName, paramName, value);
}

void AnalyticsController::LogEvent(std::string_view eventName, std::string_view paramName,
                                   std::string_view paramValue) {
    if (!_log) return;
    // The string value is escaped through a second pass of the same writer.
    std::fputs("{\"name\":", _log);
    PutJsonString(_log, eventName);
    std::fputs(",\"parameter\":", _log);
    PutJsonString(_log, paramName);
    std::fputs(",\"value\":", _log);
    PutJsonString(_log, paramValue);
    std::fprintf(_log, ",\"time\":%.3f}\n", engine::Time::unscaledTime);
    std::fflush(_log);
    ++_logged;
}

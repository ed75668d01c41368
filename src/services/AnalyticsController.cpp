#include "services/AnalyticsController.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/util/Log.h"
#include "engine/util/SafeFile.h"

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
    _logged = 0;
    _lost = 0;
    _problem.clear();
    _path = path;
    _log = engine::SafeFile::OpenStreamForWriting(path, _problem);
    return _log != nullptr;
}

bool AnalyticsController::CloseLog() {
    if (!_log) return _problem.empty();
    const bool flushed = std::fflush(_log) == 0 && !std::ferror(_log);
    const int error = errno;
    const bool closed = std::fclose(_log) == 0;
    if ((!flushed || !closed) && _problem.empty()) {
        _problem = std::strerror(flushed ? errno : error);
        engine::Log::Warning("The analytics log %s is incomplete: %s", _path.c_str(),
                             _problem.c_str());
    }
    _log = nullptr;
    return _problem.empty();
}

void AnalyticsController::Finish() {
    // Each line reaches the file at once, so that a run that is killed keeps its events.
    if (std::fflush(_log) == 0 && !std::ferror(_log)) {
        ++_logged;
        return;
    }
    ++_lost;
    if (_problem.empty()) {
        _problem = std::strerror(errno);
        engine::Log::Warning("The analytics log %s cannot be written (%s); its events are lost",
                             _path.c_str(), _problem.c_str());
    }
    // The log stops here and later events are only counted: a log with a gap in the middle
    // would pass for a whole one.
}

bool AnalyticsController::OpenLine(std::string_view name, std::string_view param,
                                   bool emptyParamIsNull) {
    if (!_log) return false;
    if (!_problem.empty()) {
        ++_lost;
        return false;
    }
    std::fputs("{\"name\":", _log);
    PutJsonString(_log, name);
    std::fputs(",\"parameter\":", _log);
    if (param.empty() && emptyParamIsNull)
        std::fputs("null", _log);
    else
        PutJsonString(_log, param);
    return true;
}

void AnalyticsController::Write(std::string_view name, std::string_view param,
                                const char* valueJson) {
    if (!OpenLine(name, param, true)) return;
    std::fprintf(_log, ",\"value\":%s,\"time\":%.3f}\n", valueJson, engine::Time::unscaledTime);
    Finish();
}

void AnalyticsController::WriteString(std::string_view name, std::string_view param,
                                      std::string_view value) {
    if (!OpenLine(name, param, false)) return;
    std::fputs(",\"value\":", _log);
    PutJsonString(_log, value);
    std::fprintf(_log, ",\"time\":%.3f}\n", engine::Time::unscaledTime);
    Finish();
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
    WriteString(eventName, paramName, paramValue);
}

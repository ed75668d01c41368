#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The JSON of the game server's record requests. Answers are read by JsonReader, as hostile
// text: strict (one object, no trailing text, bounded nesting, well-formed UTF-8, whole escapes
// and surrogate pairs).
class CloudJson {
  public:
    // {"version": N, "record": "..."} (other members skipped): false when the answer is not
    // that, or N is not a whole number from 1. `version` and `record` are untouched then.
    static bool ParseRecordAnswer(std::string_view json, int64_t& version, std::string& record);
    // {"version": N} of an accepted put (other members skipped), N from 1.
    static bool ParseVersionAnswer(std::string_view json, int64_t& version);
    // The body of a put: {"base_version": N, "record": "..."}.
    static std::string PutBody(int64_t baseVersion, std::string_view record);
};

/*
 * Builds and reads the small JSON messages exchanged with the game server about a record. Both
 * answer parsers go through JsonReader and the same version check, and they write to the caller's
 * variables only after the checks have passed. The put body is assembled by hand, with the record
 * escaped into a JSON string.
 */
#include "services/CloudJson.h"

#include <cstdio>
#include <utility>

#include "services/JsonReader.h"

namespace {

void Escape(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
                    out += code;
                } else {
                    out += c;
                }
        }
    }
}

// The value of the last member `key` of `root`, as JsonReader::Value::Find picks it.
JsonReader::Value* Member(JsonReader::Value& root, std::string_view key) {
    // Searching from the back makes the last duplicate win: {"version":1,"version":2} gives 2.
    for (auto it = root.members.rbegin(); it != root.members.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

// The version of an answer: a whole number from 1.
bool ReadVersion(JsonReader::Value& root, int64_t& version) {
    const JsonReader::Value* v = root.IsObject() ? Member(root, "version") : nullptr;
    if (!v || !v->IsInteger() || v->integer <= 0) return false;
    version = v->integer;
    return true;
}

}  // namespace

bool CloudJson::ParseRecordAnswer(std::string_view json, int64_t& version, std::string& record) {
    JsonReader::Value root;
    std::string problem;
    int64_t v = 0;
    if (!JsonReader::Parse(json, root, problem) || !ReadVersion(root, v)) return false;
    JsonReader::Value* text = Member(root, "record");
    if (!text || !text->IsString()) return false;
    // Both outputs are set only here, after the last check, so a bad record cannot leave a new
    // version beside an old text.
    version = v;
    record = std::move(text->text);
    return true;
}

bool CloudJson::ParseVersionAnswer(std::string_view json, int64_t& version) {
    JsonReader::Value root;
    std::string problem;
    return JsonReader::Parse(json, root, problem) && ReadVersion(root, version);
}

std::string CloudJson::PutBody(int64_t baseVersion, std::string_view record) {
    std::string body = "{\"base_version\": " + std::to_string(baseVersion) + ", \"record\": \"";
    // An eighth more than the record is set aside for escapes, 1000 bytes for a record of 8000.
    // Heavier escaping only makes the string grow again.
    body.reserve(body.size() + record.size() + record.size() / 8 + 4);
    Escape(body, record);
    body += "\"}";
    return body;
}

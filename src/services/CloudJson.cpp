#include "services/CloudJson.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

struct JsonReader {
    std::string_view text;
    std::size_t at = 0;

    void Space() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }
    bool Eat(char c) {
        Space();
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    }
    static void PutUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    bool Hex4(uint32_t& out) {
        if (at + 4 > text.size()) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[at++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    bool String(std::string* out) {
        if (!Eat('"')) return false;
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                if (out) *out += c;
                continue;
            }
            if (at >= text.size()) return false;
            const char e = text[at++];
            char plain = 0;
            switch (e) {
                case '"':
                    plain = '"';
                    break;
                case '\\':
                    plain = '\\';
                    break;
                case '/':
                    plain = '/';
                    break;
                case 'b':
                    plain = '\b';
                    break;
                case 'f':
                    plain = '\f';
                    break;
                case 'n':
                    plain = '\n';
                    break;
                case 'r':
                    plain = '\r';
                    break;
                case 't':
                    plain = '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        uint32_t low = 0;
                        if (at + 2 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
                            return false;
                        at += 2;
                        if (!Hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp < 0xE000) {
                        return false;
                    }
                    if (out) PutUtf8(*out, cp);
                    continue;
                }
                default:
                    return false;
            }
            if (out) *out += plain;
        }
        return false;
    }
    bool Integer(int64_t& out) {
        Space();
        const std::size_t start = at;
        int64_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (at - start >= 18) return false;
            value = value * 10 + (text[at++] - '0');
        }
        if (at == start) return false;
        // A fraction or an exponent is not a version.
        if (at < text.size() && (text[at] == '.' || text[at] == 'e' || text[at] == 'E'))
            return false;
        out = value;
        return true;
    }
    // Any value, not kept; nesting is bounded.
    bool Skip(int depth = 0) {
        Space();
        if (at >= text.size() || depth > 16) return false;
        const char c = text[at];
        if (c == '"') return String(nullptr);
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++at;
            if (Eat(close)) return true;
            do {
                if (c == '{' && (!String(nullptr) || !Eat(':'))) return false;
                if (!Skip(depth + 1)) return false;
            } while (Eat(','));
            return Eat(close);
        }
        const std::size_t start = at;
        while (at < text.size() &&
               (std::strchr("+-.eE", text[at]) || (text[at] >= '0' && text[at] <= '9') ||
                (text[at] >= 'a' && text[at] <= 'z')))
            ++at;
        return at > start;
    }
};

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

// The members of one object: `member(key)` reads the value of each; false ends the read.
template <class Member>
bool ReadObject(std::string_view json, Member member) {
    JsonReader r{json};
    if (!r.Eat('{')) return false;
    if (!r.Eat('}')) {
        do {
            std::string key;
            if (!r.String(&key) || !r.Eat(':')) return false;
            if (!member(r, key)) return false;
        } while (r.Eat(','));
        if (!r.Eat('}')) return false;
    }
    r.Space();
    return r.at == json.size();
}

}  // namespace

bool CloudJson::ParseRecordAnswer(std::string_view json, int64_t& version, std::string& record) {
    bool haveVersion = false, haveRecord = false;
    int64_t v = 0;
    std::string text;
    const bool read = ReadObject(json, [&](JsonReader& r, const std::string& key) {
        if (key == "version" && !haveVersion) return haveVersion = r.Integer(v) && v > 0;
        if (key == "record" && !haveRecord) return haveRecord = r.String(&text);
        return r.Skip();
    });
    if (!read || !haveVersion || !haveRecord) return false;
    version = v;
    record = std::move(text);
    return true;
}

bool CloudJson::ParseVersionAnswer(std::string_view json, int64_t& version) {
    bool haveVersion = false;
    int64_t v = 0;
    const bool read = ReadObject(json, [&](JsonReader& r, const std::string& key) {
        if (key == "version" && !haveVersion) return haveVersion = r.Integer(v) && v > 0;
        return r.Skip();
    });
    if (!read || !haveVersion) return false;
    version = v;
    return true;
}

std::string CloudJson::PutBody(int64_t baseVersion, std::string_view record) {
    std::string body = "{\"base_version\": " + std::to_string(baseVersion) + ", \"record\": \"";
    body.reserve(body.size() + record.size() + record.size() / 8 + 4);
    Escape(body, record);
    body += "\"}";
    return body;
}

/*
 * Parses a JSON text into a tree of values by recursive descent, in one pass over a single read
 * position. Document reads one value and demands that nothing but blanks follows; Element picks
 * the reader by the first character, and Object and Array call it again for what they contain. The
 * first failure records its reason and byte position, and false then travels up through every
 * caller. Element count and nesting depth are limited, and strings come out as well-formed UTF-8.
 */
#include "services/JsonReader.h"

#include <cstdio>

namespace {

// Serves one text only: the position, the element count and the problem are never reset. Each
// reader starts at its first character and on success leaves the position just after its last one.
class Parser {
  public:
    explicit Parser(std::string_view text) : _text(text) {}

    bool Document(JsonReader::Value& out) {
        Space();
        if (!Element(out, 0)) return false;
        Space();
        return _at == _text.size() || Fail("text after the value");
    }

    std::string problem;

  private:
    bool Fail(const char* why) {
        // Keeps the first reason, the one nearest the cause, should a caller fail again on the way
        // out.
        if (problem.empty()) {
            char where[32];
            std::snprintf(where, sizeof where, " at byte %zu", _at);
            problem = std::string(why) + where;
        }
        return false;
    }

    void Space() {
        while (_at < _text.size() && (_text[_at] == ' ' || _text[_at] == '\t' ||
                                      _text[_at] == '\n' || _text[_at] == '\r'))
            ++_at;
    }

    bool Literal(std::string_view word) {
        // Looks only at the word's own length, so "truex" passes here and is refused by the
        // caller, which finds an x where the value should have ended.
        if (_text.substr(_at, word.size()) != word) return Fail("an unknown word");
        _at += word.size();
        return true;
    }

    bool Element(JsonReader::Value& out, int depth) {
        // Counts over the whole document, containers included: [1,2] makes three. This bounds the
        // memory a wide text can take, as the depth limit bounds the recursion.
        if (++_elements > JsonReader::kMaxElements) return Fail("too many elements");
        if (_at >= _text.size()) return Fail("the text ends where a value should be");
        const char c = _text[_at];
        if (c == '{' || c == '[') {
            // The outermost container is at depth 0, so exactly kMaxDepth containers may nest;
            // with a limit of 2, [[1]] would pass and [[[1]]] fail.
            if (depth >= JsonReader::kMaxDepth) return Fail("nested too deep");
            return c == '{' ? Object(out, depth + 1) : Array(out, depth + 1);
        }
        if (c == '"') {
            out.kind = JsonReader::Kind::String;
            return String(out.text);
        }
        if (c == 't') {
            out.kind = JsonReader::Kind::Bool;
            out.boolean = true;
            return Literal("true");
        }
        if (c == 'f') {
            out.kind = JsonReader::Kind::Bool;
            // Neither this branch nor the one for null writes a content field, so both rely on
            // being handed a fresh Value.
            return Literal("false");
        }
        if (c == 'n') return Literal("null");
        return Number(out);
    }

    bool Object(JsonReader::Value& out, int depth) {
        out.kind = JsonReader::Kind::Object;
        ++_at;
        Space();
        if (_at < _text.size() && _text[_at] == '}') {
            ++_at;
            return true;
        }
        for (;;) {
            Space();
            if (_at >= _text.size() || _text[_at] != '"') return Fail("a member without a name");
            // The member is added first and its name and value are read in place. Repeated names
            // are all kept in text order, which Find depends on.
            out.members.emplace_back();
            if (!String(out.members.back().first)) return false;
            Space();
            if (_at >= _text.size() || _text[_at] != ':') return Fail("a name without ':'");
            ++_at;
            Space();
            if (!Element(out.members.back().second, depth)) return false;
            Space();
            if (_at < _text.size() && _text[_at] == ',') {
                // After a comma the loop demands another name, so {"a":1,} fails.
                ++_at;
                continue;
            }
            if (_at < _text.size() && _text[_at] == '}') {
                ++_at;
                return true;
            }
            return Fail("an object not closed");
        }
    }

    bool Array(JsonReader::Value& out, int depth) {
        out.kind = JsonReader::Kind::Array;
        ++_at;
        Space();
        if (_at < _text.size() && _text[_at] == ']') {
            ++_at;
            return true;
        }
        for (;;) {
            Space();
            out.items.emplace_back();
            // After a comma an element must follow: in [1,] the closing bracket reaches Number,
            // which refuses it as not a value.
            if (!Element(out.items.back(), depth)) return false;
            Space();
            if (_at < _text.size() && _text[_at] == ',') {
                ++_at;
                continue;
            }
            if (_at < _text.size() && _text[_at] == ']') {
                ++_at;
                return true;
            }
            return Fail("an array not closed");
        }
    }

    bool Number(JsonReader::Value& out) {
        out.kind = JsonReader::Kind::Number;
        bool negative = false;
        if (_at < _text.size() && _text[_at] == '-') {
            negative = true;
            ++_at;
        }
        // Element sends every unrecognised first character here, so this also refuses stray text,
        // not just a minus without digits.
        if (_at >= _text.size() || _text[_at] < '0' || _text[_at] > '9') return Fail("not a value");
        if (_text[_at] == '0' && _at + 1 < _text.size() && _text[_at + 1] >= '0' &&
            _text[_at + 1] <= '9')
            return Fail("a number with a leading zero");
        // Accumulated negatively so that INT64_MIN fits.
        int64_t value = 0;
        bool fits = true;
        while (_at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9') {
            const int digit = _text[_at++] - '0';
            // Tests before multiplying, since signed overflow is undefined. With value
            // -922337203685477580 a next digit 8 gives exactly INT64_MIN and fits; for 9 the bound
            // is -922337203685477579 and the number no longer fits. The remaining digits are still
            // consumed, so the syntax check goes on.
            if (value < (INT64_MIN + digit) / 10) fits = false;
            if (fits) value = value * 10 - digit;
        }
        bool whole = true;
        if (_at < _text.size() && _text[_at] == '.') {
            whole = false;
            ++_at;
            if (!Digits()) return Fail("a fraction without digits");
        }
        if (_at < _text.size() && (_text[_at] == 'e' || _text[_at] == 'E')) {
            whole = false;
            ++_at;
            if (_at < _text.size() && (_text[_at] == '+' || _text[_at] == '-')) ++_at;
            if (!Digits()) return Fail("an exponent without digits");
        }
        // 9223372036854775808 without a minus accumulates to INT64_MIN, whose negation does not
        // fit in int64_t.
        if (!negative && value == INT64_MIN) fits = false;
        // A fraction, an exponent or too large a number is still valid: the kind is Number, but
        // integral is false and integer is not set. Even 1.0 and 1e3 count as not integral.
        out.integral = whole && fits;
        if (out.integral) out.integer = negative ? value : -value;
        return true;
    }

    bool Digits() {
        const std::size_t start = _at;
        while (_at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9') ++_at;
        return _at > start;
    }

    // Encodes a code point as UTF-8; 0xE9 becomes C3 A9. The caller has already excluded
    // surrogates, and a joined pair cannot exceed 0x10FFFF.
    static void Append(std::string& out, uint32_t cp) {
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
        if (_at + 4 > _text.size()) return Fail("a short \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = _text[_at++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return Fail("a bad \\u escape");
        }
        return true;
    }

    // One UTF-8 sequence copied as it stands; false when it is not well-formed.
    bool Utf8(std::string& out) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(_text[i]); };
        const unsigned char lead = byte(_at);
        int length = 0;
        uint32_t cp = 0;
        // Leads C0 and C1 could only start overlong forms, and those from F5 up would pass
        // 0x10FFFF, so the ranges leave them out.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        } else {
            return Fail("text that is not UTF-8");
        }
        if (_at + static_cast<std::size_t>(length) > _text.size())
            return Fail("text that is not UTF-8");
        for (int i = 1; i < length; ++i) {
            const unsigned char next = byte(_at + static_cast<std::size_t>(i));
            if ((next & 0xC0) != 0x80) return Fail("text that is not UTF-8");
            cp = (cp << 6) | (next & 0x3F);
        }
        // The lead byte alone doesn't rule out every bad form: E0 80 80 decodes to 0, below the
        // least value for three bytes, and ED A0 80 to the surrogate 0xD800.
        const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return Fail("text that is not UTF-8");
        out.append(_text.substr(_at, static_cast<std::size_t>(length)));
        _at += static_cast<std::size_t>(length);
        return true;
    }

    bool String(std::string& out) {
        ++_at;  // the opening quote
        for (;;) {
            if (_at >= _text.size()) return Fail("a string not closed");
            // Unsigned, so that bytes from 0x80 up reach the UTF-8 check instead of comparing as
            // negative and being taken for control characters.
            const unsigned char c = static_cast<unsigned char>(_text[_at]);
            if (c == '"') {
                ++_at;
                return true;
            }
            if (c < 0x20) return Fail("a control character in a string");
            if (c >= 0x80) {
                if (!Utf8(out)) return false;
                continue;
            }
            ++_at;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (_at >= _text.size()) return Fail("a string not closed");
            const char e = _text[_at++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("a lone low surrogate");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        if (_text.substr(_at, 2) != "\\u") return Fail("a lone high surrogate");
                        _at += 2;
                        if (!Hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return Fail("a lone high surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    Append(out, cp);
                    break;
                }
                default:
                    return Fail("an unknown escape");
            }
        }
    }

    // A view, so the text must stay alive while parsing; the strings in the result are copies and
    // don't depend on it.
    std::string_view _text;
    std::size_t _at = 0;
    std::size_t _elements = 0;
};

}  // namespace

const JsonReader::Value* JsonReader::Value::Find(std::string_view key) const {
    // Searches to the end so that the last of several equal names wins: {"a":1,"a":2} yields 2.
    // Null means no such name, and the pointer is good only while the members stay unchanged.
    const Value* found = nullptr;
    for (const auto& member : members)
        if (member.first == key) found = &member.second;
    return found;
}

bool JsonReader::Parse(std::string_view text, Value& out, std::string& problem) {
    out = Value();
    Parser parser(text);
    if (parser.Document(out)) return true;
    problem = parser.problem;
    // Drops the partly built tree, so a failed parse leaves an empty Value. The problem text is
    // written only on failure; after a success it still holds whatever the caller had in it.
    out = Value();
    return false;
}

#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small, strict JSON reader for the game server's answers, which come from outside the
// program: well-formed UTF-8 only, nesting and element counts capped, integers told from other
// numbers. Anything else is refused with a reason rather than read half-way.
class JsonReader {
  public:
    static constexpr int kMaxDepth = 8;
    static constexpr std::size_t kMaxElements = 4096;

    enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };

    struct Member;
    struct Value {
        Kind kind = Kind::Null;
        bool boolean = false;
        bool integral = false;  // a number written without fraction or exponent, in int64 range
        int64_t integer = 0;
        std::string text;  // a string's decoded UTF-8
        std::vector<Value> items;
        std::vector<Member> members;

        // The member `key` of an object (the last of that name), or null.
        const Value* Find(std::string_view key) const;
        bool IsString() const { return kind == Kind::String; }
        bool IsInteger() const { return kind == Kind::Number && integral; }
        bool IsArray() const { return kind == Kind::Array; }
        bool IsObject() const { return kind == Kind::Object; }
    };
    // One member of an object, named as a pair's halves. (A pair holding a Value inside Value
    // is refused by some compilers while Value is still incomplete.)
    struct Member {
        std::string first;
        Value second;
    };

    // False, with `problem` saying where and why, unless `text` is one whole JSON value.
    static bool Parse(std::string_view text, Value& out, std::string& problem);
};

#pragma once
#include <string>
#include <string_view>

// In-memory text writer whose encoding is UTF-8, so the XML declaration of what is
// written through it names "utf-8".
class Utf8StringWriter {
  public:
    static constexpr std::string_view Encoding() { return "utf-8"; }

    void Reserve(std::size_t capacity) { _text.reserve(capacity); }
    void Clear() { _text.clear(); }  // keeps the capacity
    void Write(std::string_view text) { _text.append(text.data(), text.size()); }
    void Write(char c) { _text.push_back(c); }
    const std::string& Text() const { return _text; }
    std::string TakeText() { return std::move(_text); }

  private:
    std::string _text;
};

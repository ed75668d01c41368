#pragma once
#include <string>
#include <string_view>

// What went wrong while reading a stored record, gathered so it can be reported
// as one log line: a count and the first few field names.
class RecordProblems {
  public:
    void Add(std::string_view what) {
        ++_count;
        if (_count > kNamedLimit) {
            if (_count == kNamedLimit + 1) _summary += ", ...";
            return;
        }
        if (!_summary.empty()) _summary += ", ";
        _summary.append(what.data(), what.size());
    }
    int Count() const { return _count; }
    bool Empty() const { return _count == 0; }
    const std::string& Summary() const { return _summary; }

  private:
    static constexpr int kNamedLimit = 8;
    int _count = 0;
    std::string _summary;
};

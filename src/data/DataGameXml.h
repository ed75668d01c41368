#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "data/DataGame.h"
#include "data/RecordProblems.h"
#include "data/Utf8StringWriter.h"

// The stored text form of DataGame: XML as the standard .NET serialiser of public
// fields writes it (so either side reads the other's text).
class DataGameXml {
  public:
    enum class ReadStatus { Ok, NotXml, WrongRoot };

    // Bound on the items read into one list, so a huge stored list costs bounded work.
    static constexpr std::size_t MAX_LIST_ITEMS = 1000;

    // Declaration, root with the usual namespace declarations, one element per
    // field in order, indented by two spaces, "\n" line breaks.
    static void Write(const DataGame& record, Utf8StringWriter& writer);
    static std::string ToText(const DataGame& record);

    // Sets every field present in `text` on `record`; fields absent keep their value,
    // unknown elements are skipped; an element's value is all of its text and CDATA.
    // As the .NET reader takes a text: only elements in no namespace are fields (a root in a
    // namespace is WrongRoot); of a repeated value the first counts (also inside a
    // CannonStatus), of a repeated list the last, each repeat named in `problems`; a list
    // marked xsi:nil="true" keeps the value `record` has.
    // Values that cannot be read (wrong type, non-finite or out-of-range float) keep their
    // value and are named in `problems`; a whole number beyond its int type is held at the
    // type's nearer end, also named. A text broken part way (cut short,
    // mismatched tags) is Ok with the fault in `problems`: every field that was closed
    // before the fault is read, a field cut off keeps its value, and a list cut off keeps
    // the items that are whole over the field's own items.
    // On NotXml or WrongRoot, `record` is untouched.
    static ReadStatus Read(std::string_view text, DataGame& record, RecordProblems& problems);
};

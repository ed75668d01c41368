#include "data/DataGameXml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <variant>

#include "data/FloatText.h"

namespace {

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

using CannonList = std::vector<CannonStatus>;
using BoolList = std::vector<bool>;
using Member = std::variant<bool DataGame::*, int32_t DataGame::*, int64_t DataGame::*,
                            float DataGame::*, CannonList DataGame::*, BoolList DataGame::*>;

struct Field {
    const char* name;
    Member member;
};

// Stored order; the element names are the field names.
const std::array<Field, 31> kFields = {{
    {"CurrenCanon", &DataGame::CurrenCanon},
    {"IsMusic", &DataGame::IsMusic},
    {"IsSound", &DataGame::IsSound},
    {"IsVibrate", &DataGame::IsVibrate},
    {"FirstDie", &DataGame::FirstDie},
    {"FirstChangeMode", &DataGame::FirstChangeMode},
    {"RateUs", &DataGame::RateUs},
    {"IsLoginGG", &DataGame::IsLoginGG},
    {"CannonStatuses", &DataGame::CannonStatuses},
    {"Coin", &DataGame::Coin},
    {"CoinUpgradeSpeed", &DataGame::CoinUpgradeSpeed},
    {"CoinUpgradePower", &DataGame::CoinUpgradePower},
    {"FirstOpen", &DataGame::FirstOpen},
    {"DailyRewardStatus", &DataGame::DailyRewardStatus},
    {"LastDay", &DataGame::LastDay},
    {"LastOnlineTime", &DataGame::LastOnlineTime},
    {"DailyRewardCycleCount", &DataGame::DailyRewardCycleCount},
    {"DailyRewardLastTime", &DataGame::DailyRewardLastTime},
    {"NumLose", &DataGame::NumLose},
    {"NumBallShoot", &DataGame::NumBallShoot},
    {"NumUpgradeSpeed", &DataGame::NumUpgradeSpeed},
    {"NumBossKill", &DataGame::NumBossKill},
    {"NumPlay", &DataGame::NumPlay},
    {"DoneMi", &DataGame::DoneMi},
    {"DoneMi2", &DataGame::DoneMi2},
    {"DoneMi4", &DataGame::DoneMi4},
    {"HighScore", &DataGame::HighScore},
    {"HighPercent", &DataGame::HighPercent},
    {"CurrentLevel", &DataGame::CurrentLevel},
    {"FirePower", &DataGame::FirePower},
    {"FireSpeed", &DataGame::FireSpeed},
}};

constexpr std::string_view kCannonItem = "CannonStatus";
constexpr std::string_view kBoolItem = "boolean";

// ---- writing ----

class XmlOut {
  public:
    explicit XmlOut(Utf8StringWriter& w) : _w(w) {}

    void Line(int depth) {
        _w.Write('\n');
        for (int i = 0; i < depth; ++i) _w.Write("  ");
    }
    void Open(std::string_view name) {
        _w.Write('<');
        _w.Write(name);
        _w.Write('>');
    }
    void Close(std::string_view name) {
        _w.Write("</");
        _w.Write(name);
        _w.Write('>');
    }
    void Empty(std::string_view name) {
        _w.Write('<');
        _w.Write(name);
        _w.Write(" />");
    }
    void Value(int depth, std::string_view name, std::string_view text) {
        Line(depth);
        Open(name);
        _w.Write(text);
        Close(name);
    }
    void Bool(int depth, std::string_view name, bool v) {
        Value(depth, name, v ? "true" : "false");
    }
    template <class Int>
    void Integer(int depth, std::string_view name, Int v) {
        char buffer[24];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        Value(depth, name, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }
    void Float(int depth, std::string_view name, float v) {
        char buffer[FloatText::kMaxChars];
        Value(depth, name, std::string_view(buffer, FloatText::WriteShortest(v, buffer)));
    }
    void Cannons(int depth, std::string_view name, const CannonList& list) {
        Line(depth);
        if (list.empty()) return Empty(name);
        Open(name);
        for (const CannonStatus& c : list) {
            Line(depth + 1);
            Open(kCannonItem);
            Bool(depth + 2, "IsOpen", c.IsOpen);
            Integer(depth + 2, "NumTry", c.NumTry);
            Integer(depth + 2, "Id", c.Id);
            Line(depth + 1);
            Close(kCannonItem);
        }
        Line(depth);
        Close(name);
    }
    void Bools(int depth, std::string_view name, const BoolList& list) {
        Line(depth);
        if (list.empty()) return Empty(name);
        Open(name);
        for (bool b : list) Bool(depth + 1, kBoolItem, b);
        Line(depth);
        Close(name);
    }

  private:
    Utf8StringWriter& _w;
};

// ---- reading ----

std::string_view Trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The element's whole text, trimmed: every text and CDATA child in order, as a reader of
// the stored form takes it ("4<![CDATA[2]]>" is "42"). A single chunk is returned in place;
// several are joined in `scratch`.
std::string_view WholeText(const pugi::xml_node& node, std::string& scratch) {
    std::string_view first;
    int chunks = 0;
    for (pugi::xml_node child : node.children()) {
        const pugi::xml_node_type type = child.type();
        if (type != pugi::node_pcdata && type != pugi::node_cdata) continue;
        if (++chunks == 1) {
            first = child.value();
            continue;
        }
        if (chunks == 2) scratch.assign(first.data(), first.size());
        scratch += child.value();
    }
    return Trimmed(chunks > 1 ? std::string_view(scratch) : first);
}

bool ParseBool(std::string_view text, bool& out) {
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

// False when `text` is no integer of the type; a whole number beyond the type is held at the
// type's nearer end (also false: the stored value is not what is kept).
template <class Int>
bool ParseInt(std::string_view text, Int& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    Int value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return false;
    if (error == std::errc::result_out_of_range) {
        out =
            text.front() == '-' ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
        return false;
    }
    if (error != std::errc()) return false;
    out = value;
    return true;
}

bool ParseFiniteFloat(std::string_view text, float& out) {
    float value = 0;
    if (!FloatText::Parse(text, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

constexpr std::string_view kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// The namespace an element or attribute prefix stands for where `node` is: the nearest
// declaration on it or its ancestors ("xmlns" for no prefix); empty when there is none.
std::string_view NamespaceOf(pugi::xml_node node, std::string_view prefix) {
    const std::string declaration =
        prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    for (; node && node.type() == pugi::node_element; node = node.parent()) {
        if (pugi::xml_attribute a = node.attribute(declaration.c_str())) return a.value();
    }
    return {};
}

// Only elements in no namespace are the record's (a prefixed name is always in one).
bool InNoNamespace(const pugi::xml_node& node) {
    return std::string_view(node.name()).find(':') == std::string_view::npos &&
           NamespaceOf(node, {}).empty();
}

// xsi:nil="true", under whatever prefix the schema-instance namespace has there.
bool IsNil(const pugi::xml_node& node) {
    for (pugi::xml_attribute a : node.attributes()) {
        const std::string_view name = a.name();
        const std::size_t colon = name.find(':');
        if (colon == std::string_view::npos || name.substr(colon + 1) != "nil") continue;
        if (NamespaceOf(node, name.substr(0, colon)) != kXsiNamespace) continue;
        bool nil = false;
        if (ParseBool(Trimmed(a.value()), nil) && nil) return true;
    }
    return false;
}

bool IsItem(const pugi::xml_node& node, std::string_view itemName) {
    return node.type() == pugi::node_element && itemName == node.name() && InNoNamespace(node);
}

class XmlIn {
  public:
    // `cutField` and `cutItem`: the field and its list item that a broken text ends in (not
    // closed, so their values may be cut short): such an item is not read, and a cut list
    // keeps the items that read over the field's own items.
    XmlIn(RecordProblems& problems, pugi::xml_node cutField, pugi::xml_node cutItem)
        : _problems(problems), _cutField(cutField), _cutItem(cutItem) {}

    void Bool(const pugi::xml_node& n, std::string_view name, bool& field) {
        if (!ParseBool(Text(n), field)) _problems.Add(name);
    }
    template <class Int>
    void Integer(const pugi::xml_node& n, std::string_view name, Int& field) {
        if (!ParseInt(Text(n), field)) _problems.Add(name);
    }
    void Float(const pugi::xml_node& n, std::string_view name, float& field) {
        if (!ParseFiniteFloat(Text(n), field)) _problems.Add(name);
    }

    void Cannons(const pugi::xml_node& list, std::string_view name, CannonList& field) {
        CannonList items;
        for (pugi::xml_node item : list.children()) {
            if (!IsItem(item, kCannonItem)) continue;
            if (item == _cutItem) break;
            if (items.size() == DataGameXml::MAX_LIST_ITEMS) {
                _problems.Add(std::string(name) + " (more than " +
                              std::to_string(DataGameXml::MAX_LIST_ITEMS) + " entries)");
                break;
            }
            CannonStatus& c = items.emplace_back();
            bool seenOpen = false, seenTry = false, seenId = false;
            for (pugi::xml_node part : item.children()) {
                if (part.type() != pugi::node_element || !InNoNamespace(part)) continue;
                std::string_view partName = part.name();
                bool* seen = partName == "IsOpen"   ? &seenOpen
                             : partName == "NumTry" ? &seenTry
                             : partName == "Id"     ? &seenId
                                                    : nullptr;
                if (!seen) continue;
                const std::string where = std::string(name) + "[" +
                                          std::to_string(items.size() - 1) + "]." +
                                          std::string(partName);
                // As the standard reader does, the first of repeated values counts.
                if (*seen) {
                    _problems.Add(where + " repeated (first kept)");
                    continue;
                }
                *seen = true;
                const bool ok = seen == &seenOpen  ? ParseBool(Text(part), c.IsOpen)
                                : seen == &seenTry ? ParseInt(Text(part), c.NumTry)
                                                   : ParseInt(Text(part), c.Id);
                if (!ok) _problems.Add(where);
            }
        }
        KeepTailIfCut(list, items, field);
        field = std::move(items);
    }

    void Bools(const pugi::xml_node& list, std::string_view name, BoolList& field) {
        BoolList items;
        for (pugi::xml_node item : list.children()) {
            if (!IsItem(item, kBoolItem)) continue;
            if (item == _cutItem) break;
            if (items.size() == DataGameXml::MAX_LIST_ITEMS) {
                _problems.Add(std::string(name) + " (more than " +
                              std::to_string(DataGameXml::MAX_LIST_ITEMS) + " entries)");
                break;
            }
            bool value = false;
            if (!ParseBool(Text(item), value)) {
                _problems.Add(std::string(name) + "[" + std::to_string(items.size()) + "]");
            }
            items.push_back(value);
        }
        KeepTailIfCut(list, items, field);
        field = std::move(items);
    }

  private:
    std::string_view Text(const pugi::xml_node& node) { return WholeText(node, _scratch); }

    template <class List>
    void KeepTailIfCut(const pugi::xml_node& list, List& items, const List& field) const {
        if (list != _cutField) return;
        for (std::size_t i = items.size(); i < field.size(); ++i) items.push_back(field[i]);
    }

    RecordProblems& _problems;
    pugi::xml_node _cutField;
    pugi::xml_node _cutItem;
    std::string _scratch;
};

pugi::xml_node LastElementChild(const pugi::xml_node& node) {
    pugi::xml_node last = node.last_child();
    while (last && last.type() != pugi::node_element) last = last.previous_sibling();
    return last;
}

// True when the parser got past the end of `element` before it stopped at byte `stop` of
// `text`: its end tag, or the "/>" of an empty element, lies before the stop.
bool ClosedBefore(std::string_view text, const pugi::xml_node& element, std::size_t stop) {
    const std::ptrdiff_t start = element.offset_debug();
    if (start < 0) return false;
    const std::string_view seen = text.substr(0, std::min(stop, text.size()));
    const std::size_t from = static_cast<std::size_t>(start);
    if (from >= seen.size()) return false;
    if (!element.first_child()) {
        const std::size_t end = seen.find('>', from);
        if (end != std::string_view::npos && seen[end - 1] == '/') return true;
    }
    const std::string endTag = std::string("</") + element.name();
    return seen.find(endTag, from) != std::string_view::npos;
}

const Field* FindField(std::string_view name) {
    for (const Field& f : kFields) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

}  // namespace

void DataGameXml::Write(const DataGame& record, Utf8StringWriter& writer) {
    writer.Reserve(writer.Text().size() + 2048 + 96 * record.CannonStatuses.size());
    writer.Write("<?xml version=\"1.0\" encoding=\"");
    writer.Write(Utf8StringWriter::Encoding());
    writer.Write(
        "\"?>\n<DataGame xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">");
    XmlOut out(writer);
    for (const Field& f : kFields) {
        std::visit(Overloaded{
                       [&](bool DataGame::*m) { out.Bool(1, f.name, record.*m); },
                       [&](int32_t DataGame::*m) { out.Integer(1, f.name, record.*m); },
                       [&](int64_t DataGame::*m) { out.Integer(1, f.name, record.*m); },
                       [&](float DataGame::*m) { out.Float(1, f.name, record.*m); },
                       [&](CannonList DataGame::*m) { out.Cannons(1, f.name, record.*m); },
                       [&](BoolList DataGame::*m) { out.Bools(1, f.name, record.*m); },
                   },
                   f.member);
    }
    writer.Write("\n</DataGame>");
}

std::string DataGameXml::ToText(const DataGame& record) {
    Utf8StringWriter writer;
    Write(record, writer);
    return writer.TakeText();
}

DataGameXml::ReadStatus DataGameXml::Read(std::string_view text, DataGame& record,
                                          RecordProblems& problems) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    pugi::xml_node root = doc.document_element();
    if (!root) return ReadStatus::NotXml;
    // A broken text still holds what was parsed up to the fault; the positions only map
    // back onto the text when it needed no conversion.
    if (!parsed && parsed.encoding != pugi::encoding_utf8) return ReadStatus::NotXml;
    if (std::string_view(root.name()) != "DataGame" || !InNoNamespace(root))
        return ReadStatus::WrongRoot;

    pugi::xml_node cutField, cutItem;
    if (!parsed) {
        problems.Add(std::string("XML broken at byte ") + std::to_string(parsed.offset) + " (" +
                     parsed.description() + ")");
        const std::size_t stop = static_cast<std::size_t>(parsed.offset);
        pugi::xml_node last = LastElementChild(root);
        if (last && !ClosedBefore(text, last, stop)) {
            cutField = last;
            pugi::xml_node item = LastElementChild(last);
            if (item && !ClosedBefore(text, item, stop)) cutItem = item;
        }
    }

    XmlIn in(problems, cutField, cutItem);
    // Read as the standard reader does: of a repeated value the first counts, of a repeated
    // list the last; a list that is xsi:nil keeps the record's own.
    std::array<bool, kFields.size()> seen{};
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        if (!InNoNamespace(node)) {
            // Not the record's; worth a word only when it looks like one of its fields.
            const std::string_view name = node.name();
            const std::size_t colon = name.find(':');
            const std::string_view local =
                colon == std::string_view::npos ? name : name.substr(colon + 1);
            if (FindField(local)) problems.Add(std::string(name) + " (another namespace)");
            continue;
        }
        const Field* f = FindField(node.name());
        if (!f) continue;  // not a field of the record: skipped
        const bool isList = std::holds_alternative<CannonList DataGame::*>(f->member) ||
                            std::holds_alternative<BoolList DataGame::*>(f->member);
        if (isList && IsNil(node)) continue;
        bool& fieldSeen = seen[static_cast<std::size_t>(f - kFields.data())];
        if (fieldSeen) {
            problems.Add(std::string(f->name) +
                         (isList ? " repeated (last kept)" : " repeated (first kept)"));
            if (!isList) continue;
        }
        fieldSeen = true;
        if (node == cutField && (!isList || !LastElementChild(node))) {
            problems.Add(std::string(f->name) + " (cut off)");
            continue;
        }
        std::visit(Overloaded{
                       [&](bool DataGame::*m) { in.Bool(node, f->name, record.*m); },
                       [&](int32_t DataGame::*m) { in.Integer(node, f->name, record.*m); },
                       [&](int64_t DataGame::*m) { in.Integer(node, f->name, record.*m); },
                       [&](float DataGame::*m) { in.Float(node, f->name, record.*m); },
                       [&](CannonList DataGame::*m) { in.Cannons(node, f->name, record.*m); },
                       [&](BoolList DataGame::*m) { in.Bools(node, f->name, record.*m); },
                   },
                   f->member);
    }
    return ReadStatus::Ok;
}

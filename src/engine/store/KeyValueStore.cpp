#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <ctime>

#include "engine/store/MemoryKeyValueStore.h"

namespace engine {
namespace {
KeyValueStore* g_current = nullptr;

KeyValueStore& FallbackStore() {
    static MemoryKeyValueStore store;
    return store;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Compares texts with runs of digits taken as numbers, so "a-9" < "a-10".
bool NaturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            std::size_t endA = i, endB = j;
            while (endA < a.size() && IsDigit(a[endA])) ++endA;
            while (endB < b.size() && IsDigit(b[endB])) ++endB;
            std::string_view numA = a.substr(i, endA - i), numB = b.substr(j, endB - j);
            while (numA.size() > 1 && numA.front() == '0') numA.remove_prefix(1);
            while (numB.size() > 1 && numB.front() == '0') numB.remove_prefix(1);
            if (numA.size() != numB.size()) return numA.size() < numB.size();
            if (numA != numB) return numA < numB;
            i = endA;
            j = endB;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}
}  // namespace

KeyValueStore& KeyValueStore::Current() { return g_current ? *g_current : FallbackStore(); }

void KeyValueStore::SetCurrent(KeyValueStore* store) { g_current = store; }

KeyValueStore::ReadResult KeyValueStore::ReadString(std::string_view key, std::string& out,
                                                    std::size_t maxBytes) const {
    out.clear();
    ReadResult result;
    if (!HasKey(key)) return result;
    std::string value = GetString(key);
    if (value.size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.size = value.size();
        return result;
    }
    out = std::move(value);
    result.status = ReadStatus::Value;
    return result;
}

KeyValueStore::WriteResult KeyValueStore::WriteString(std::string_view key,
                                                      std::string_view value) {
    if (SetString(key, value)) return {};
    return {false, "the store refused it"};
}

std::string KeyValueStore::BackupName(std::string_view key, std::string_view suffix) {
    std::string name;
    name.reserve(key.size() + 1 + suffix.size());
    name.append(key.data(), key.size());
    name.push_back('~');
    name.append(suffix.data(), suffix.size());
    return name;
}

std::string KeyValueStore::NextBackupName(const std::vector<std::string>& existing,
                                          const std::string& base) {
    bool taken = false;
    unsigned long highest = 1;
    for (const std::string& name : existing) {
        if (name.compare(0, base.size(), base) != 0) continue;
        std::string_view rest = std::string_view(name).substr(base.size());
        if (rest.empty()) {
            taken = true;
            continue;
        }
        if (rest.size() < 2 || rest.size() > 10 || rest.front() != '-') continue;
        unsigned long number = 0;
        bool digits = true;
        for (char c : rest.substr(1)) {
            digits = digits && IsDigit(c);
            number = number * 10 + static_cast<unsigned long>(c - '0');
        }
        if (!digits) continue;
        taken = true;
        highest = std::max(highest, number);
    }
    return taken ? base + "-" + std::to_string(highest + 1) : base;
}

bool KeyValueStore::IsBackupOf(std::string_view name, std::string_view key) {
    return name.size() > key.size() + 1 && name.compare(0, key.size(), key) == 0 &&
           name[key.size()] == '~';
}

std::vector<std::string> KeyValueStore::BackupsToRemove(std::vector<std::string> names,
                                                        std::size_t keep) {
    if (names.size() <= keep) return {};
    // Backups made for different reasons ("damaged-", "replaced-") are ordered by their time
    // stamps and numbers, what follows the reason, not by the reason's name.
    auto age = [](std::string_view name) {
        const std::size_t tilde = name.find('~');
        const std::size_t dash = name.find('-', tilde == std::string_view::npos ? 0 : tilde);
        return dash == std::string_view::npos ? std::string_view() : name.substr(dash + 1);
    };
    std::sort(names.begin(), names.end(), [&age](const std::string& a, const std::string& b) {
        const std::string_view x = age(a), y = age(b);
        if (x != y) return NaturalLess(x, y);
        return NaturalLess(a, b);
    });
    names.resize(names.size() - keep);
    return names;
}

std::string KeyValueStore::DamagedSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown-time";
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("damaged-") + stamp;
}

}  // namespace engine

// libFuzzer target for loading the player record the way the game does, through an in-memory
// store: whatever is stored, LoadData leaves a record that later code can index and spend
// with, keeps a damaged text as a backup before anything may replace it, never replaces a
// text it could not read or back up, and what it saves loads back unchanged and undamaged.
//
// A first byte below 8 is not part of the record but steers the store: bit 0 makes the read
// fail, bit 1 makes writes fail during the load (so the backup fails), bit 2 pads the record
// past the size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "StoreFuzzInput.h"
#include "data/DataGameXml.h"
#include "data/Preference.h"

namespace {

constexpr std::size_t kPastTheLimit = (4u << 20) + 1;

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckUsable(const DataGame& r) {
    Check(r.CannonStatuses.size() >= 10);
    Check(r.CurrenCanon >= 0 && static_cast<std::size_t>(r.CurrenCanon) < r.CannonStatuses.size());
    Check(r.DoneMi.size() >= 4);
    Check(r.DailyRewardCycleCount >= 0 && r.DailyRewardCycleCount < 7);
    Check(r.Coin >= 0 && r.CurrentLevel >= 0 && r.FireSpeed >= 0 && r.HighPercent >= 0);
    Check(r.FirePower >= 0 && r.CoinUpgradeSpeed >= 0 && r.CoinUpgradePower >= 0);
    for (const CannonStatus& c : r.CannonStatuses) Check(c.NumTry >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StoreFuzzInput::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const StoreFuzzInput input(data, size);
    const bool readFails = input.readFails, writesFail = input.writesFail;
    std::string text(input.text);
    if (input.oversized) text.resize(kPastTheLimit + text.size(), ' ');

    engine::MemoryKeyValueStore& store = StoreFuzzInput::Store();
    store.Clear();
    store.SetString(Preference::DATA, text);
    if (readFails) store.SetReadFault(Preference::DATA, "Input/output error");
    if (writesFail) store.SetWriteFault("the disk is full");
    Preference::ResetForTests();
    Preference& preference = Preference::Instance();
    store.SetReadFault(Preference::DATA, "");
    store.SetWriteFault("");

    const DataGame loaded = preference.DataGame;
    CheckUsable(loaded);
    // Loading alone never replaces the stored text; a damaged one is copied first.
    Check(store.GetString(Preference::DATA) == text);
    const std::size_t backups = store.Keys().size() - 1;
    Check(backups <= 1);
    if (backups == 1) Check(store.GetString(store.Keys()[1]) == text);

    const bool untouchable = readFails || (writesFail && !preference.SaveProblem().empty());
    Check(preference.SaveProblem().empty() != untouchable);
    if (untouchable) {
        Check(!preference.SaveData());
        Check(store.GetString(Preference::DATA) == text);
        Check(!preference.SaveProblem().empty());
        return 0;
    }

    // What is saved reads back as it was, without a problem.
    Check(preference.SaveData());
    Check(preference.SaveProblem().empty());
    const std::string saved = store.GetString(Preference::DATA);
    Check(saved == DataGameXml::ToText(loaded));
    Preference::ResetForTests();
    Check(Preference::Instance().DataGame == loaded);
    Check(store.Keys().size() == backups + 1);
    return 0;
}

// libFuzzer target for the stored game-services record: any text must read without crashing
// or hanging; what reads writes back to a text that reads again whole and the same; and
// starting the client never replaces the stored text, backs up exactly the damaged ones, and
// leaves alone for the session a text it could not read or back up.
//
// A first byte below 8 is not part of the record but steers the store: bit 0 makes the read
// fail, bit 1 makes writes fail while the client starts (so a backup fails), bit 2 pads the
// record past the size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "StoreFuzzInput.h"
#include "services/LocalGameServices.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Same(const std::vector<LocalGameServices::Score>& a,
          const std::vector<LocalGameServices::Score>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].leaderboard != b[i].leaderboard || a[i].date != b[i].date) return false;
    return true;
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
    if (input.oversized) text.resize(LocalGameServices::kMaxStoredBytes + 1 + text.size(), '\n');

    std::vector<LocalGameServices::Score> scores, unlocked, scoresAgain, unlockedAgain;
    std::string problem, none;
    const bool whole = LocalGameServices::Read(text, scores, unlocked, problem);
    Check(whole == problem.empty());
    Check(scores.size() + unlocked.size() <= LocalGameServices::kMaxEntries);
    const std::string written = LocalGameServices::Write(scores, unlocked);
    Check(written.size() <= LocalGameServices::kMaxStoredBytes);
    Check(LocalGameServices::Read(written, scoresAgain, unlockedAgain, none));
    Check(Same(scoresAgain, scores) && Same(unlockedAgain, unlocked));
    for (size_t i = 0; i < scores.size(); ++i) Check(scoresAgain[i].value == scores[i].value);

    engine::MemoryKeyValueStore& store = StoreFuzzInput::Store();
    const std::string key(LocalGameServices::kStoreKey);
    store.Clear();
    store.SetString(key, text);
    if (readFails) store.SetReadFault(key, "Input/output error");
    if (writesFail) store.SetWriteFault("the disk is full");
    LocalGameServices& client = LocalGameServices::Instance();
    client.Reset();
    client.Activate();
    store.SetReadFault(key, "");
    store.SetWriteFault("");

    Check(store.GetString(key) == text);
    const size_t backups = store.Keys().size() - 1;
    Check(backups == (!readFails && !whole && !writesFail ? 1u : 0u));
    if (backups == 1) Check(store.GetString(store.Keys()[1]) == text);
    Check(client.KeepsStoredText() == (readFails || (!whole && writesFail)));
    if (!readFails) Check(Same(client.Scores(), scores));

    // A report either leaves the stored text alone or stores what the client holds.
    client.Authenticate(nullptr);
    client.ReportScore("fuzz", 1, nullptr);
    if (client.KeepsStoredText()) {
        Check(store.GetString(key) == text);
    } else {
        Check(LocalGameServices::Read(store.GetString(key), scoresAgain, unlockedAgain, none));
        Check(Same(scoresAgain, client.Scores()));
    }
    client.Reset();
    return 0;
}

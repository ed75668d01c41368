// Player-data costs: the per-frame money text, and saving/loading the record.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DataGameXml.h"
#include "data/FormatUtil.h"
#include "data/Preference.h"
#include "engine/store/FileKeyValueStore.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "support/AllocCounter.h"
#include "support/ReportAllocations.h"

namespace {

// A mid-game record: some cannons bought, counters and prices moved on.
DataGame TypicalRecord() {
    DataGame r;
    r.Coin = 48213;
    r.CoinUpgradeSpeed = 412.5f;
    r.CoinUpgradePower = 388.2f;
    r.FirePower = 14.6f;
    r.FireSpeed = 23;
    r.CurrentLevel = 37;
    r.LastOnlineTime = 638712345678901234;
    r.DailyRewardLastTime = 638712300000000000;
    for (int i = 0; i < 6; ++i) r.CannonStatuses[static_cast<std::size_t>(i)].IsOpen = true;
    r.CannonStatuses[7].NumTry = 2;
    r.DoneMi = {true, false, true, false};
    return r;
}

void BM_FormatMoney(benchmark::State& state) {
    int64_t money = 1234567;
    AllocCounter::Scope scope;
    for (auto _ : state) {
        std::string text = FormatUtil::FormatMoney(money);
        benchmark::DoNotOptimize(text.data());
        money += 7;
    }
    ReportAllocations(state, scope);
}
BENCHMARK(BM_FormatMoney);

void BM_WriteMoney(benchmark::State& state) {
    int64_t money = 1234567;
    char buffer[FormatUtil::kMaxChars];
    AllocCounter::Scope scope;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatUtil::WriteMoney(money, buffer));
        benchmark::ClobberMemory();
        money += 7;
    }
    ReportAllocations(state, scope);
}
BENCHMARK(BM_WriteMoney);

struct MemoryStoreSession {
    engine::MemoryKeyValueStore store;
    MemoryStoreSession() {
        engine::KeyValueStore::SetCurrent(&store);
        Preference::ResetForTests();
        Preference::Instance().DataGame = TypicalRecord();
    }
    ~MemoryStoreSession() {
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
    }
};

void BM_PreferenceSave(benchmark::State& state) {
    MemoryStoreSession session;
    AllocCounter::Scope scope;
    for (auto _ : state) Preference::Instance().SaveData();
    ReportAllocations(state, scope);
    state.counters["bytes_stored"] =
        static_cast<double>(session.store.GetString(Preference::DATA).size());
}
BENCHMARK(BM_PreferenceSave)->Unit(benchmark::kMicrosecond);

void BM_PreferenceLoad(benchmark::State& state) {
    MemoryStoreSession session;
    Preference::Instance().SaveData();
    AllocCounter::Scope scope;
    for (auto _ : state) Preference::Instance().LoadData();
    ReportAllocations(state, scope);
}
BENCHMARK(BM_PreferenceLoad)->Unit(benchmark::kMicrosecond);

// A hand-edited record with 10,000 cannons: reading stays bounded.
void BM_ReadHugeRecord(benchmark::State& state) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><DataGame><CannonStatuses>";
    for (int i = 0; i < 10000; ++i) {
        text += "<CannonStatus><IsOpen>true</IsOpen><NumTry>0</NumTry><Id>" + std::to_string(i) +
                "</Id></CannonStatus>";
    }
    text += "</CannonStatuses></DataGame>";
    for (auto _ : state) {
        DataGame record;
        RecordProblems problems;
        benchmark::DoNotOptimize(DataGameXml::Read(text, record, problems));
    }
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadHugeRecord)->Unit(benchmark::kMicrosecond);

// The real save path: one atomic, fsynced file write (dominated by the disk).
void BM_PreferenceSaveToFile(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "kestrony-bench-store";
    {
        engine::FileKeyValueStore store(folder.string());
        engine::KeyValueStore::SetCurrent(&store);
        Preference::ResetForTests();
        Preference::Instance().DataGame = TypicalRecord();
        for (auto _ : state) Preference::Instance().SaveData();
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_PreferenceSaveToFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

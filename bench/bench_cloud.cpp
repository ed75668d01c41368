// The cloud save's costs: its per-frame pump once in agreement with the server (no allocation
// wanted there), the hook every save of the record runs, and reading the server's answer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "data/DataGameXml.h"
#include "data/Preference.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "services/CloudJson.h"
#include "services/CloudSave.h"
#include "services/ServerConnection.h"
#include "support/AllocCounter.h"
#include "support/ReportAllocations.h"

namespace {

// Nothing listens there; the answers the benchmark needs are fed in.
constexpr const char* kUrl = "http://127.0.0.1:1";

std::string TypicalRecordText() {
    DataGame r;
    r.Coin = 48213;
    r.CurrentLevel = 37;
    r.LastOnlineTime = 638712345678901234;
    for (int i = 0; i < 6; ++i) r.CannonStatuses[static_cast<std::size_t>(i)].IsOpen = true;
    return DataGameXml::ToText(r);
}

// A cloud save signed in as player 7, its record uploaded and agreed on at version 1.
struct AgreedCloud {
    engine::MemoryKeyValueStore store;
    std::string folder;
    std::unique_ptr<ServerConnection> server;
    std::unique_ptr<CloudSave> cloud;
    AgreedCloud() {
        engine::KeyValueStore::SetCurrent(&store);
        Preference::ResetForTests();
        store.SetString(Preference::DATA, TypicalRecordText());
        char pattern[] = "/tmp/kestrony-bench-cloud-XXXXXX";
        folder = ::mkdtemp(pattern);
        std::ofstream(folder + "/" + ServerConnection::TOKEN_FILE) << kUrl << "\n7.secret\n";
        server = std::make_unique<ServerConnection>(kUrl, folder);
        server->Start();
        cloud = std::make_unique<CloudSave>(*server, folder, false);
        CloudSave::SetCurrent(cloud.get());
        cloud->Start();
        engine::HttpClient::Response r;
        r.tag = 1;
        r.status = 404;
        cloud->Take(r);
        r.tag = 2;
        r.status = 200;
        r.body = "{\"version\": 1}";
        cloud->Take(r);
    }
    ~AgreedCloud() {
        CloudSave::SetCurrent(nullptr);
        cloud.reset();
        server.reset();
        std::system(("rm -rf '" + folder + "'").c_str());
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
    }
};

void BM_CloudSavePumpInAgreement(benchmark::State& state) {
    AgreedCloud agreed;
    agreed.cloud->Pump();  // the failed answers of the silent server are taken once
    AllocCounter::Scope scope;
    for (auto _ : state) agreed.cloud->Pump();
    ReportAllocations(state, scope);
}
BENCHMARK(BM_CloudSavePumpInAgreement);

void BM_CloudSaveSavedHook(benchmark::State& state) {
    AgreedCloud agreed;
    const std::string text = TypicalRecordText();
    AllocCounter::Scope scope;
    for (auto _ : state) agreed.cloud->Saved(text);
    ReportAllocations(state, scope);
    state.counters["record_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_CloudSaveSavedHook);

void BM_CloudJsonRecordAnswer(benchmark::State& state) {
    std::string answer = CloudJson::PutBody(12, TypicalRecordText());
    answer.replace(answer.find("base_version"), 12, "version");
    int64_t version = 0;
    std::string record;
    for (auto _ : state)
        benchmark::DoNotOptimize(CloudJson::ParseRecordAnswer(answer, version, record));
    state.counters["answer_bytes"] = static_cast<double>(answer.size());
}
BENCHMARK(BM_CloudJsonRecordAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

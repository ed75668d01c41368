// libFuzzer target for what the cloud save reads from outside: the game server's answers to its
// record requests (through the reader every answer of the server goes through) and the sync
// state file. Any bytes must parse without crashing or hanging; a refused answer leaves nothing
// read, a record that is accepted comes back unchanged through the body of a put, and an
// accepted sync state writes back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/CloudJson.h"
#include "services/CloudSyncState.h"
#include "services/JsonReader.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

constexpr std::string_view kServer = "http://127.0.0.1:8080";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    JsonReader::Value value;
    std::string problem;
    if (!JsonReader::Parse(text, value, problem))
        Check(!problem.empty() && value.kind == JsonReader::Kind::Null && value.members.empty());

    int64_t version = 0;
    std::string record;
    if (CloudJson::ParseRecordAnswer(text, version, record)) {
        Check(version > 0);
        // The put's body carries the same record: read back as an answer it is unchanged.
        std::string body = CloudJson::PutBody(version, record);
        body.replace(body.find("base_version"), 12, "version");
        int64_t again = 0;
        std::string back;
        Check(CloudJson::ParseRecordAnswer(body, again, back));
        Check(again == version && back == record);
    }
    if (CloudJson::ParseVersionAnswer(text, version)) Check(version > 0);

    const CloudSyncState state = CloudSyncState::Parse(text, kServer, "7");
    if (state.known) {
        Check(state.version >= 0);
        Check(state.Format(kServer, "7") == text);
    }
    return 0;
}

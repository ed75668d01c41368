// libFuzzer target for the stored record: any text must load without crashing or hanging,
// and whatever loads must survive a save and reload unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/DataGame.h"
#include "data/DataGameXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DataGame record;
    RecordProblems problems;
    if (DataGameXml::Read(text, record, problems) != DataGameXml::ReadStatus::Ok) return 0;
    DataGame again;
    RecordProblems none;
    if (DataGameXml::Read(DataGameXml::ToText(record), again, none) != DataGameXml::ReadStatus::Ok)
        std::abort();
    if (!(again == record) || none.Count() != 0) std::abort();
    return 0;
}

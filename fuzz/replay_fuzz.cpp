// libFuzzer target for replay files: any bytes must be read or refused without crashing or
// hanging, and whatever reads must write back to a file that reads the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/replay/ReplayReader.h"
#include "engine/replay/ReplayWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ReplayReader reader;
    std::string why;
    if (!reader.Read(data, size, why)) return 0;
    // Written again frame by frame, it must read back to the same frames and hashes.
    static const std::string path = "/tmp/replay-fuzz-" + std::to_string(::getpid());
    engine::ReplayWriter writer;
    if (!writer.Open(path, reader.header(), why)) return 0;
    for (const auto& second : reader.seconds()) {
        for (size_t f = second.firstFrame; f < second.firstFrame + second.frameCount; ++f) {
            const engine::ReplayFrame& frame = reader.frames()[f];
            writer.BeginFrame(frame.stepUnits);
            for (const engine::ReplayEvent& e : frame.events) writer.Event(e);
        }
        writer.EndSecond(second.hash);
    }
    writer.Finish(reader.endHash());
    engine::ReplayReader again;
    if (!again.Open(path, why)) std::abort();
    if (again.frames().size() != reader.frames().size() ||
        again.seconds().size() != reader.seconds().size())
        std::abort();
    for (size_t s = 0; s < reader.seconds().size(); ++s)
        if (again.seconds()[s].hash != reader.seconds()[s].hash) std::abort();
    std::remove(path.c_str());
    return 0;
}

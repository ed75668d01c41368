#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/util/Log.h"
#include "engine/util/SafeFile.h"

namespace engine {
namespace {
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
}  // namespace

bool WriteWav(const std::string& path, const AudioClip& clip) {
    const uint32_t channels = static_cast<uint32_t>(clip.channels());
    const uint32_t values = static_cast<uint32_t>(clip.samples()) * channels;
    const uint32_t dataBytes = values * 2;
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(clip.frequency()));
    Put32(b, static_cast<uint32_t>(clip.frequency()) * channels * 2);
    Put16(b, static_cast<uint16_t>(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    const float* d = clip.data();
    for (uint32_t i = 0; i < values; ++i) {
        const float s = std::clamp(d[i], -1.f, 1.f);
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(s * 32767.f))));
    }
    std::string why;
    const int fd = SafeFile::OpenForWriting(path, why);
    if (fd < 0) {
        Log::Warning("audio: cannot write %s", why.c_str());
        return false;
    }
    const bool ok =
        SafeFile::WriteAll(fd, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    const int error = errno;
    const bool closed = SafeFile::Close(fd, why);
    if (!ok || !closed)
        Log::Warning("audio: writing '%s' failed: %s", path.c_str(),
                     ok ? why.c_str() : std::strerror(error));
    return ok && closed;
}

}  // namespace engine

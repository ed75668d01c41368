#include "engine/render/ImageResize.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Per axis: the source samples a target pixel reads and their weights (summing to one).
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        Tap& tap = taps[static_cast<size_t>(i)];
        if (scale >= 1.0) {
            // The target pixel covers [i * scale, (i + 1) * scale) of the source.
            const double lo = i * scale, hi = (i + 1) * scale;
            tap.first = static_cast<int>(std::floor(lo));
            const int last = std::min(from - 1, static_cast<int>(std::ceil(hi)) - 1);
            for (int s = tap.first; s <= last; ++s) {
                const double cover = std::min<double>(hi, s + 1) - std::max<double>(lo, s);
                tap.weights.push_back(static_cast<float>(cover / scale));
            }
        } else {
            const double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, from - 1.0);
            tap.first = std::min(static_cast<int>(at), std::max(0, from - 2));
            const float t = static_cast<float>(at - tap.first);
            tap.weights = {1.f - t};
            if (from > 1) tap.weights.push_back(t);
        }
    }
    return taps;
}

}  // namespace

Image ResizeImage(const Image& src, int width, int height) {
    if (src.empty() || width <= 0 || height <= 0) return {};
    // Premultiplied floats, resampled along x, then along y.
    std::vector<float> pre(static_cast<size_t>(src.width) * src.height * 4);
    for (size_t i = 0; i < src.pixels.size(); ++i) {
        const uint32_t p = src.pixels[i];
        const float a = static_cast<float>(p >> 24) / 255.f;
        pre[i * 4 + 0] = static_cast<float>(p & 255u) / 255.f * a;
        pre[i * 4 + 1] = static_cast<float>((p >> 8) & 255u) / 255.f * a;
        pre[i * 4 + 2] = static_cast<float>((p >> 16) & 255u) / 255.f * a;
        pre[i * 4 + 3] = a;
    }
    const std::vector<Tap> tx = Taps(src.width, width), ty = Taps(src.height, height);
    std::vector<float> rows(static_cast<size_t>(width) * src.height * 4, 0.f);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < width; ++x) {
            const Tap& tap = tx[static_cast<size_t>(x)];
            float* out = &rows[(static_cast<size_t>(y) * width + x) * 4];
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const float* in = &pre[(static_cast<size_t>(y) * src.width + tap.first + k) * 4];
                for (int c = 0; c < 4; ++c) out[c] += in[c] * tap.weights[k];
            }
        }
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        const Tap& tap = ty[static_cast<size_t>(y)];
        for (int x = 0; x < width; ++x) {
            float v[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const float* in = &rows[((tap.first + k) * width + x) * 4];
                for (int c = 0; c < 4; ++c) v[c] += in[c] * tap.weights[k];
            }
            const float a = std::clamp(v[3], 0.f, 1.f);
            auto channel = [&](float premultiplied) {
                const float straight = a > 0.f ? premultiplied / a : 0.f;
                return static_cast<uint32_t>(std::lround(std::clamp(straight, 0.f, 1.f) * 255.f));
            };
            out.At(x, y) = channel(v[0]) | (channel(v[1]) << 8) | (channel(v[2]) << 16) |
                           (static_cast<uint32_t>(std::lround(a * 255.f)) << 24);
        }
    }
    return out;
}

}  // namespace engine

#pragma once
// Reads media at its own rate into the output rate. The step is kept as an
// exact fraction (media rate / output rate), so a cursor never drifts from
// the frame count that drives the music's beat.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundkit {

class MediaCursor {
public:
    void Setup(int mediaRate, int outputRate) {
        whole_ = mediaRate / outputRate;
        part_ = mediaRate % outputRate;
        den_ = outputRate;
        invDen_ = 1.0f / static_cast<float>(outputRate);
        Rewind();
    }
    void Rewind() {
        index_ = 0;
        frac_ = 0;
    }
    bool AtEnd(const std::vector<float>& samples) const { return index_ >= samples.size(); }

    // Adds up to `frames` frames times `gain` into `mix`; stops at the end of
    // the media and returns the frames it added.
    int MixInto(const std::vector<float>& samples, float gain, float* mix, int frames) {
        const std::size_t size = samples.size();
        int i = 0;
        if (whole_ == 1 && part_ == 0) {
            for (; i < frames && index_ < size; ++i, ++index_) {
                mix[i] += gain * samples[index_];
            }
            return i;
        }
        for (; i < frames && index_ < size; ++i) {
            const float a = samples[index_];
            const float b = index_ + 1 < size ? samples[index_ + 1] : 0.0f;
            mix[i] += gain * (a + (b - a) * (static_cast<float>(frac_) * invDen_));
            index_ += static_cast<std::size_t>(whole_);
            frac_ += part_;
            if (frac_ >= den_) {
                frac_ -= den_;
                ++index_;
            }
        }
        return i;
    }

private:
    std::size_t index_ = 0;
    std::int64_t frac_ = 0;
    std::int64_t whole_ = 1;
    std::int64_t part_ = 0;
    std::int64_t den_ = 1;
    float invDen_ = 1.0f;
};

}  // namespace soundkit

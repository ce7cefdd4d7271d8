#pragma once
// What every decoder must hand the mixer, whatever bytes it was given: a
// rate in the accepted range, at least one sample and no more than the cap,
// every sample a number in [-1, 1] (the comparison is false for NaN too).
#include "platform/soundkit/Codec.h"
#include "tests/support/FuzzRequire.h"

inline void RequirePlayable(const soundkit::Media& media) {
    using namespace soundkit;
    FUZZ_REQUIRE(media.sampleRate >= kMinMediaRate && media.sampleRate <= kMaxMediaRate);
    FUZZ_REQUIRE(!media.samples.empty() && media.samples.size() <= kMaxMediaSamples);
    for (float v : media.samples) {
        FUZZ_REQUIRE(v >= -1.0f && v <= 1.0f);
    }
}

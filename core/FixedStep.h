/*
 * Accumulate adds frame time, HasStep tells whether a step is due within vmath's tolerance, and
 * TakeStep removes one step, leaving the remainder for later frames.
 */
#pragma once
// A fixed-step accumulator: frame time goes in, whole steps come out.
#include "core/FloatMath.h"

struct FixedStep {
    float step;
    float accumulator = 0.0f;
    float maxFrame = 0.25f;

    explicit FixedStep(float rateHz) : step(1.0f / rateHz) {}

    void Accumulate(float frameSeconds) {
        // The cap limits catch-up work: a 1 s frame adds just 0.25 s.
        accumulator += frameSeconds > maxFrame ? maxFrame : frameSeconds;
    }
    bool HasStep() const { return accumulator > step || vmath::NearlyEqual(accumulator, step); }
    float TakeStep() {
        if (!HasStep()) {
            return 0.0f;
        }
        accumulator -= step;
        return step;
    }
};

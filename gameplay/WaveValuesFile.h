#pragma once
// The wave-tuning block the Playing level reads at every start:
//
//   waves
//   {
//   	numToSpawn = <integer>
//   	...nine more keys in a fixed order...
//   }
//
// Wherever the layout has white space the file may have any amount of
// blanks, tabs and line breaks (CR LF included), or none; words, braces and
// equals signs must match exactly. Integers are read as 64-bit values and
// narrowed to their fields.
#include <cstdint>
#include <optional>
#include <string_view>

struct WaveValues {
    int32_t numToSpawn = 0;
    float numspawninc = 0.0f;
    float spawnpercent = 0.0f;
    float spawnpercentinc = 0.0f;
    int32_t timestep = 0;
    float timestepdec = 0.0f;
    int16_t modpercent = 0;
    int16_t maxbig = 0;
    int32_t start = 0;
    int32_t baseinc = 0;
};

inline constexpr const char* kWaveValuesFile = "Assets//wavevals.txt";

// The values of a whole block, or nothing when the text does not match it.
std::optional<WaveValues> ParseWaveValues(std::string_view text);
// Reads the file; when it is missing or does not match, writes one line
// naming it to standard error and gives all zeros.
WaveValues ReadWaveValuesFile();

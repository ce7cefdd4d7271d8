#pragma once
// Animation sets: named sequences of sprite-sheet cells read from an
// animation-set text file.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

// The corners of one cell: [0] top-left, [1] bottom-left, [2] bottom-right,
// [3] top-right (v grows downwards).
struct AnimationFrame {
    TexCoord corners[4];
};

class AnimationSequence {
public:
    // Fills the frames from the cell and texture sizes, left to right, then
    // top to bottom from the top-left corner of the sheet.
    void BuildFrames();
    std::string GetName() const { return name; }

    std::string name;
    bool loop = false;
    std::vector<AnimationFrame> frames;
    uint32_t frameCount = 0;
    uint32_t duration = 0;    // ms for one pass
    uint32_t msPerFrame = 0;  // duration / frame count, fractions dropped
    int32_t textureHandle = -1;
    uint32_t textureCount = 0;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    uint32_t framesPerRow = 0;
};

class Animation {
public:
    Animation() = default;

    // 0 when the file gave at least one sequence, -1 otherwise.
    int Load(const std::string& path);
    std::string GetName() const { return name; }
    std::string GetDefaultSequenceName() const { return defaultSequence; }
    // The sequence of that name, or the one whose name sorts first; null
    // only for a set without sequences.
    AnimationSequence* FindSequence(const std::string& sequenceName);

    std::string name;
    std::map<std::string, AnimationSequence> sequences;
    std::string defaultSequence;
};

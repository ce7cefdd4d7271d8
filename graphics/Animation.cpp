#include "graphics/Animation.h"

#include <fstream>

#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "platform/Files.h"

namespace {

// Content files are untrusted: counts beyond these are taken as a broken file.
constexpr uint32_t kMaxSequences = 256;
constexpr uint32_t kMaxFrames = 4096;
constexpr uint32_t kMaxTextures = 64;
constexpr size_t kMaxWord = 1024;

bool ReadWord(std::istream& in, std::string& word) {
    return static_cast<bool>(in >> word) && word.size() <= kMaxWord;
}

// Reads an unsigned decimal; a sign, a fraction or a value above the cap fails.
bool ReadCount(std::istream& in, uint32_t cap, uint32_t& value) {
    std::string word;
    if (!ReadWord(in, word) || word.empty() || word.size() > 10) {
        return false;
    }
    uint64_t v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > cap) {
        return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

bool ReadPositive(std::istream& in, float& value) {
    return static_cast<bool>(in >> value) && value > 0.0f && value < 1.0e6f;
}

// One sequence block; false at the first value that does not read or makes
// no sense (no frames, no row, no texture, an empty cell).
bool ReadBlock(std::istream& in, AnimationSequence& s) {
    uint32_t loop = 0;
    if (!ReadWord(in, s.name) || !ReadCount(in, UINT32_MAX, loop) ||
        !ReadCount(in, UINT32_MAX, s.duration) || !ReadCount(in, kMaxFrames, s.frameCount) ||
        s.frameCount == 0 || !ReadPositive(in, s.cellWidth) || !ReadPositive(in, s.cellHeight) ||
        !ReadCount(in, kMaxFrames, s.framesPerRow) || s.framesPerRow == 0 ||
        !ReadCount(in, kMaxTextures, s.textureCount) || s.textureCount == 0) {
        return false;
    }
    s.loop = loop != 0;
    for (uint32_t t = 0; t < s.textureCount; ++t) {
        std::string path;
        if (!ReadWord(in, path)) {
            return false;
        }
        gTextureManager.Load(path, "", false);
        if (t == 0) {
            s.textureHandle = gTextureManager.GetHandleByFile(path);
        }
    }
    const Texture* texture = gTextureManager.Get(s.textureHandle);
    s.textureWidth = texture ? static_cast<float>(texture->width) : 0.0f;
    s.textureHeight = texture ? static_cast<float>(texture->height) : 0.0f;
    s.msPerFrame = s.duration / s.frameCount;
    return true;
}

}  // namespace

void AnimationSequence::BuildFrames() {
    // Without a texture there is no size to divide by: every cell is empty.
    const float du = textureWidth > 0.0f ? cellWidth / textureWidth : 0.0f;
    const float dv = textureHeight > 0.0f ? cellHeight / textureHeight : 0.0f;
    frames.clear();
    frames.reserve(frameCount);
    const uint32_t perRow = framesPerRow > 0 ? framesPerRow : 1;
    for (uint32_t i = 0; i < frameCount; ++i) {
        const float c = static_cast<float>(i % perRow);
        const float r = static_cast<float>(i / perRow);
        const float left = c * du, right = (c + 1.0f) * du;
        const float top = r * dv, bottom = (r + 1.0f) * dv;
        frames.push_back({{{left, top}, {left, bottom}, {right, bottom}, {right, top}}});
    }
}

int Animation::Load(const std::string& path) {
    std::ifstream in;
    if (!platform::OpenContentFile(path, in, true)) {
        return -1;
    }
    uint32_t count = 0;
    if (!ReadWord(in, name) || !ReadCount(in, kMaxSequences, count)) {
        return -1;
    }
    // Blocks read completely stay; reading stops at the first broken one.
    for (uint32_t i = 0; i < count; ++i) {
        AnimationSequence s;
        if (!ReadBlock(in, s)) {
            break;
        }
        if (defaultSequence.empty()) {
            defaultSequence = s.name;
        }
        auto [it, inserted] = sequences.emplace(s.name, std::move(s));
        if (inserted) {
            it->second.BuildFrames();
        }
    }
    // A file that gave no sequence is not a set: lookups fall back instead.
    return sequences.empty() ? -1 : 0;
}

AnimationSequence* Animation::FindSequence(const std::string& sequenceName) {
    auto it = sequences.find(sequenceName);
    if (it != sequences.end()) {
        return &it->second;
    }
    return sequences.empty() ? nullptr : &sequences.begin()->second;
}

// Text through SDL_ttf: each string is rendered once into a texture, kept in
// a small cache, and drawn as one quad tinted with the requested colour.
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <list>
#include <map>
#include <unordered_map>

#include "platform/gl/GLFont.h"

#include "platform/Files.h"

namespace gl {
namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Maps a face name to the full path of its file. Being a static inside the function, it exists by
// the time the first registration needs it.
std::map<std::string, std::string>& RegisteredFaces() {
    static std::map<std::string, std::string> faces;
    return faces;
}

}  // namespace

// Opens the font once to prove it loads and to read its family name; the size 12 has no other
// effect. The file is then found under its stem and, if it has one, its family name, and a later
// file with the same key replaces the earlier. Each successful TTF_Init is paired with a TTF_Quit,
// as SDL_ttf counts them.
bool RegisterFontFile(const std::string& path) {
    std::filesystem::path file = platform::ContentPath(path);
    if (!platform::ContentFileExists(path) || TTF_Init() != 0) {
        return false;
    }
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), 12);
    if (!font) {
        TTF_Quit();
        return false;
    }
    RegisteredFaces()[file.stem().string()] = file.string();
    if (const char* family = TTF_FontFaceFamilyName(font)) {
        RegisteredFaces()[family] = file.string();
    }
    TTF_CloseFont(font);
    TTF_Quit();
    return true;
}

namespace detail {
namespace {

struct CachedText {
    std::string text;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
};

// Owns the open face, the cached textures and one count of TTF_Init, taken by LoadFont.
class GLFont : public Font {
public:
    GLFont(std::shared_ptr<State> state, TTF_Font* font)
        : Font(state->pool), state_(std::move(state)), font_(font) {}

    ~GLFont() override {
        state_->pool->MakeCurrent();
        for (CachedText& c : cache_) {
            glDeleteTextures(1, &c.texture);
        }
        // The face must be closed before TTF_Quit, which may shut the library down.
        TTF_CloseFont(font_);
        TTF_Quit();
    }

    int CellHeight() const override { return TTF_FontHeight(font_); }

    // Returns the height drawn, or 0 when there is nothing to draw or no live target. Only the
    // Right flag is looked at; text otherwise starts at the left and is neither wrapped nor cut to
    // the rectangle.
    int DrawText(const std::string& text, const TextRect& rect, uint32_t format,
                 uint32_t argb) override {
        if (text.empty() || !state_->current || !state_->current->alive) {
            return 0;
        }
        const CachedText* c = Find(text);
        if (!c) {
            return 0;
        }
        // Right-aligned text ends at the right edge: with right = 200 and a width of 50 it runs
        // from 150 to 200.
        const float x0 =
            static_cast<float>((format & text::Right) ? rect.right - c->width : rect.left);
        const float y0 = static_cast<float>(rect.top);
        const float x1 = x0 + static_cast<float>(c->width);
        const float y1 = y0 + static_cast<float>(c->height);
        // Four corners in triangle strip order, each x, y, u, v. That makes 16 bytes per corner,
        // with the texture coordinates at byte 8.
        const float quad[] = {x0, y0, 0, 0, x1, y0, 1, 0, x0, y1, 0, 1, x1, y1, 1, 1};

        const Target& target = *state_->current;
        // Positions are in pixels of the whole target, so the viewport has to cover it;
        // ApplyViewport at the end puts the game's own back.
        glViewport(0, 0, target.width, target.height);
        glBindVertexArray(state_->vao);
        // The attributes of the shared vertex array are about to be pointed at the text buffer.
        // Clearing the records keeps them from claiming that the earlier streams are still set up.
        state_->specifiedStream = 0;
        if (state_->specifiedSlots != 0) {
            glDisableVertexAttribArray(3);
            state_->specifiedSlots = 0;
        }
        glBindBuffer(GL_ARRAY_BUFFER, state_->textBuffer);
        // One 64-byte buffer serves every font on this State. It is allocated once and then
        // overwritten for each string.
        if (!state_->textBufferMade) {
            glBufferData(GL_ARRAY_BUFFER, sizeof quad, nullptr, GL_DYNAMIC_DRAW);
            state_->textBufferMade = true;
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        const GLuint program = state_->textProgram;
        glUseProgram(program);
        // Looked up once per font. The glyph sampler stays on unit 0 because the program keeps its
        // uniforms.
        if (targetSize_ < 0) {
            targetSize_ = glGetUniformLocation(program, "targetSize");
            colour_ = glGetUniformLocation(program, "colour");
            glUniform1i(glGetUniformLocation(program, "glyphs"), 0);
        }
        glUniform2f(targetSize_, static_cast<float>(target.width),
                    static_cast<float>(target.height));
        glUniform1f(UniformsOf(*state_, program).yFlip, YFlip(target));
        // Unpacks ARGB into the red, green, blue, alpha order of the uniform: 0x80FF0000 becomes
        // 1, 0, 0 and about 0.5.
        glUniform4f(colour_, ((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                    (argb & 0xFF) / 255.0f, ((argb >> 24) & 0xFF) / 255.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, c->texture);
        // Removes a sampler an effect may have left on unit 0, so that the texture's own nearest
        // filter applies.
        glBindSampler(0, 0);
        // Text fades smoothly: blended, never cut by the alpha test.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ApplyViewport(*state_);
        return c->height;
    }

private:
    static constexpr size_t kCacheSize = 64;

    // Gives the cached texture for a string or renders it now, which needs the GL context current.
    // The pointer holds until the entry is evicted, so use it before the next lookup. A failed
    // render is not stored and is tried again next time.
    const CachedText* Find(const std::string& text) {
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            if (it->text == text) {
                // Moves the entry to the front without copying it, which keeps the least recently
                // used string at the back.
                cache_.splice(cache_.begin(), cache_, it);
                return &cache_.front();
            }
        }
        // Rendered in white so that the tint alone sets the colour; one texture then serves every
        // colour, and the text is enough as a key.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), {255, 255, 255, 255});
        if (!rendered) {
            return nullptr;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) {
            return nullptr;
        }
        CachedText c;
        c.text = text;
        c.width = rgba->w;
        c.height = rgba->h;
        glGenTextures(1, &c.texture);
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Rows may be padded, so GL is told the true row length in pixels: a pitch of 256 bytes
        // means 64. It goes back to 0 afterwards, or later uploads would be read with the wrong
        // stride.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.width, c.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        SDL_FreeSurface(rgba);
        cache_.push_front(c);
        // The 65th string pushes out the last entry. The new one is at the front, so it is never
        // the one removed.
        if (cache_.size() > kCacheSize) {
            glDeleteTextures(1, &cache_.back().texture);
            cache_.pop_back();
        }
        return &cache_.front();
    }

    std::shared_ptr<State> state_;
    TTF_Font* font_;
    std::list<CachedText> cache_;
    GLint targetSize_ = -1;
    GLint colour_ = -1;
};

// A font whose cell (ascent + descent) is as close to the height as the face allows.
TTF_Font* OpenAtCellHeight(const std::string& file, int height) {
    // Point size and cell height differ by face, so the size is scaled from a first measurement
    // and its neighbours are tried.
    TTF_Font* font = TTF_OpenFont(file.c_str(), height);
    if (!font) {
        return nullptr;
    }
    int measured = TTF_FontHeight(font);
    if (measured <= 0) {
        return font;
    }
    // For height 20 and a measured 24 this gives 400 / 24 = 16, so sizes 13 to 19 are tried.
    // LoadFont's limit of 1000 keeps the product within int.
    int size = std::max(1, height * height / measured);
    int best = height, bestError = std::abs(measured - height);
    for (int s = std::max(1, size - 3); s <= size + 3; ++s) {
        if (TTF_SetFontSize(font, s) != 0) {
            continue;
        }
        int error = std::abs(TTF_FontHeight(font) - height);
        if (error < bestError) {
            best = s;
            bestError = error;
        }
    }
    // The loop leaves the font at the last size it tried, so the best one has to be set again.
    TTF_SetFontSize(font, best);
    return font;
}

}  // namespace

// The height is checked before TTF_Init, so a bad argument leaves no count to undo. On success the
// count passes to the GLFont, whose destructor gives it back; if no face opens, it is released
// here.
Result LoadFont(std::shared_ptr<State> state, int height, const std::string& face, Font** font) {
    if (!font || height <= 0 || height > 1000 || TTF_Init() != 0) {
        return kInvalidCall;
    }
    TTF_Font* f = nullptr;
    auto it = RegisteredFaces().find(face);
    if (it != RegisteredFaces().end()) {
        f = OpenAtCellHeight(it->second, height);
    }
    if (!f) {
        // A missing game font falls back to a system face instead of failing.
        f = OpenAtCellHeight(kFallbackFont, height);
    }
    if (!f) {
        TTF_Quit();
        return kNotAvailable;
    }
    *font = new GLFont(std::move(state), f);
    return kOk;
}

}  // namespace detail
}  // namespace gl

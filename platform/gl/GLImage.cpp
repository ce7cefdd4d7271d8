// Textures from PNG, JPG and TGA files through stb_image.
#include <stb/stb_image.h>

#include "platform/Files.h"
#include "platform/gl/GLTexture.h"

namespace gl::detail {

// Decodes a file to RGBA and puts it in a page layer or a texture of its own. *texture is written
// only on success.
Result LoadTextureFile(std::shared_ptr<State> state, const std::string& path, bool paged,
                       Texture** texture) {
    if (!texture) {
        return kInvalidCall;
    }
    std::string bytes;
    // stb_image takes the length as an int, so larger files are refused before the cast. An empty
    // file counts as unavailable.
    if (!platform::ReadContentFile(path, bytes) || bytes.empty() ||
        bytes.size() > static_cast<size_t>(INT32_MAX)) {
        return kNotAvailable;
    }
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    // Reads just the header, so oversized images are turned away before memory is spent on
    // decoding.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels) || w <= 0 || h <= 0 || w > 16384 ||
        h > 16384) {
        return kInvalidCall;
    }
    // The final 4 forces four channels whatever the file holds, matching GL_RGBA below.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        return kInvalidCall;
    }
    state->pool->MakeCurrent();
    // Rows go up top row first, so v = 0 is the top of the image.
    GLTexture* t = nullptr;
    if (paged) {
        const TexturePages::Place place = state->pages->Acquire(w, h);
        place.page->Upload(place.layer, pixels, w, h);
        t = new GLTexture(state, w, h, place.page, place.layer);
    } else {
        t = new GLTexture(state, MemoryPool::Managed, w, h, Format::A8R8G8B8);
        glBindTexture(GL_TEXTURE_2D, t->Name());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    // The pixels can go now, as glTexImage2D has copied them.
    stbi_image_free(pixels);
    state->freedByLoading = true;
    *texture = t;
    return kOk;
}

}  // namespace gl::detail

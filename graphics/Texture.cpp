/*
 * Loads an image onto the shared device; the fields change only once creation succeeds, so a
 * failed load keeps the earlier ones.
 */
#include "graphics/Texture.h"

#include "platform/gl/Device.h"

gl::Device* Texture::pMainDevice = nullptr;

int Texture::Load(const std::string& path) {
    if (!pMainDevice) {
        return -1;
    }
    gl::Texture* created = nullptr;
    if (pMainDevice->CreateTextureFromFile(path, {}, &created) != gl::kOk || !created) {
        return -1;
    }
    texture = created;
    width = created->Width();
    height = created->Height();
    return 0;
}

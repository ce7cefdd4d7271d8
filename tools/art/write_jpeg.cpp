// Writes raw 8-bit RGB pixels (top row first) as a baseline JPEG, for the
// art generator: write_jpeg <in.rgb> <width> <height> <out.jpg> <quality>.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s in.rgb width height out.jpg quality\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const int quality = std::atoi(argv[5]);
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        std::fprintf(stderr, "bad size %dx%d\n", width, height);
        return 2;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    FILE* in = std::fopen(argv[1], "rb");
    if (!in || std::fread(pixels.data(), 1, pixels.size(), in) != pixels.size()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::fclose(in);
    return stbi_write_jpg(argv[4], width, height, 3, pixels.data(), quality) ? 0 : 1;
}

// Picture files through stb (the library holds the implementations).
#include "platform/backend/gl/ImageFiles.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace plat {

bool readImageFile(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        error = std::string("cannot read the picture ") + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

bool writePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace plat

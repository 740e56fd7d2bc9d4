// Picture files through stb (the library holds the implementations).
#include "platform/backend/gl/ImageFiles.h"

#include "platform/FileRead.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {

// The largest picture side the renderer takes; a small file claiming more would still ask for gigabytes.
constexpr int kMaxPictureSide = 8192;

// State shared by the calls of writeToSink during one encoding. `ok` goes to false at the first
// short write and stays there; the file belongs to writePngFile, which closes it.
struct PngSink {
    std::FILE* file;
    bool ok = true;
};

// The encoder may call this several times and takes no result back, so a failure is remembered in
// the sink and further data is dropped.
void writeToSink(void* context, void* data, int size) {
    auto* sink = static_cast<PngSink*>(context);
    if (sink->ok && size > 0 && std::fwrite(data, 1, static_cast<std::size_t>(size), sink->file) != static_cast<std::size_t>(size))
        sink->ok = false;
}

} // namespace

// Gives four bytes per pixel whatever the file stores. `rgba` is replaced only on success, but
// width and height may already hold the file's values when false is returned.
bool readImageFile(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) {
    std::string bytes;
    if (!readFileLimited(path, kAssetFileLimit, bytes, error)) return false;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int channels = 0;
    // Reads only the picture's header, so the size can be checked before the decoder allocates
    // memory for the pixels.
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        error = "cannot read the picture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) {
        error = "cannot read the picture " + path + ": larger than " + std::to_string(kMaxPictureSide) + " pixels a side";
        return false;
    }
    // The 4 asks for RGBA output; `channels` still receives the count found in the file.
    unsigned char* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    if (!pixels) {
        error = "cannot read the picture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

bool writePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
    // The encoder reads width * 4 bytes for each row without knowing the buffer's size, so a short
    // buffer has to be turned away here.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        error = "no picture to write";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    PngSink sink{f};
    bool encoded = stbi_write_png_to_func(writeToSink, &sink, width, height, 4, rgba.data(), width * 4) != 0;
    // A full disk often shows only when the buffered rest is flushed at the close.
    bool closed = std::fclose(f) == 0;
    // The file is closed before the outcome is judged, so each failure path releases it too. A
    // failure still leaves the new, possibly incomplete file at `path`, its former content gone
    // since the opening.
    if (!encoded || !sink.ok || !closed) {
        error = !encoded ? "the picture could not be encoded" : std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace plat

/*
 * Writes a picture to disk with stb_image_write, choosing the encoder by the file's extension. The
 * early name check and the writer both rely on formatOf, so a name that passes the check has an
 * encoder. Problems come back as text, and an empty string means success.
 */
#include "engine/render/image_file.h"

#include <algorithm>
#include <cctype>

#include <stb_image_write.h>

namespace hex {

namespace {

enum class Format { Png, Jpeg, Bmp, Unknown };

Format formatOf(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // Lower-casing lets "Shot.PNG" match. The parameter is unsigned char because tolower is
    // undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".png") return Format::Png;
    if (ext == ".jpg" || ext == ".jpeg") return Format::Jpeg;
    if (ext == ".bmp") return Format::Bmp;
    return Format::Unknown;
}

} // namespace

std::string imageFormatProblem(const std::filesystem::path& file) {
    if (formatOf(file) != Format::Unknown) return {};
    return "screenshot: " + file.string() + ": write a picture as .png, .jpg (or .jpeg) or .bmp";
}

std::string writeImage(const ImageData& image, const std::filesystem::path& file) {
    if (std::string problem = imageFormatProblem(file); !problem.empty()) return problem;
    if (image.width <= 0 || image.height <= 0) return "screenshot: the picture is empty";
    // The files' rows go from the top down.
    stbi_flip_vertically_on_write(1);
    const std::string name = file.string();
    const unsigned char* pixels = image.rgba.data();
    int written = 0;
    switch (formatOf(file)) {
    // PNG also takes the row length in bytes: 640 pixels of 4 channels make 2560.
    case Format::Png: written = stbi_write_png(name.c_str(), image.width, image.height, 4, pixels, image.width * 4); break;
    // 92 is the quality on stb's scale up to 100; JPEG has no alpha, so that channel is dropped.
    case Format::Jpeg: written = stbi_write_jpg(name.c_str(), image.width, image.height, 4, pixels, 92); break;
    case Format::Bmp: written = stbi_write_bmp(name.c_str(), image.width, image.height, 4, pixels); break;
    case Format::Unknown: break;
    }
    // The flip is a global switch of the library, so it is put back for other users of it, after a
    // failed write too.
    stbi_flip_vertically_on_write(0);
    if (!written) return "screenshot: cannot write " + name;
    return {};
}

} // namespace hex

/*
 * Encodes an RGBA picture in memory as PNG, JPEG or BMP and then writes the bytes out. The
 * extension and the size are checked first, so a refused picture never touches the disk.
 * imageFormatProblem and writeImage share one extension test, so an early check of a name agrees
 * with the later write.
 */
#include "engine/render/image_file.h"

#include <algorithm>
#include <cctype>

#include <stb_image_write.h>

#include "engine/core/file_io.h"

namespace hex {

namespace {

enum class Format { Png, Jpeg, Bmp, Unknown };

Format formatOf(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // Lower case makes "Shot.PNG" match; the unsigned char parameter matters because tolower is
    // undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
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
    // Encoded in memory, then written with every byte checked (the library's own file writer says nothing
    // of a full disk).
    std::string bytes;
    // The encoder may deliver its output in several pieces, so each is appended. The lambda
    // captures nothing, as a C callback requires, and reaches `bytes` through `context`.
    auto collect = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
    };
    const unsigned char* pixels = image.rgba.data();
    int encoded = 0;
    switch (formatOf(file)) {
    case Format::Png:
        // The last argument is the row stride in bytes: 1920 pixels make 7680, without padding.
        encoded =
            stbi_write_png_to_func(collect, &bytes, image.width, image.height, 4, pixels, image.width * 4);
        break;
    case Format::Jpeg:
        // JPEG has no alpha, so that channel is dropped; 92 is the quality out of 100.
        encoded = stbi_write_jpg_to_func(collect, &bytes, image.width, image.height, 4, pixels, 92);
        break;
    case Format::Bmp:
        encoded = stbi_write_bmp_to_func(collect, &bytes, image.width, image.height, 4, pixels);
        break;
    case Format::Unknown:
        break;
    }
    // The flip is a setting of the whole library, so it is put back before the failure return
    // below.
    stbi_flip_vertically_on_write(0);
    if (!encoded) return "screenshot: cannot encode the picture for " + file.string();
    OutputFile out;
    if (out.open(file)) out.write(bytes);
    // Called even when open failed: its result alone decides between success and the error text.
    if (!out.close()) return "screenshot: " + out.error();
    return {};
}

} // namespace hex

#pragma once
// Pictures written to files (screenshots): the format follows the file's extension.
#include <filesystem>
#include <string>

#include "engine/ui/draw_list.h"

namespace hex {

// "" when the file's extension names a format that can be written (.png, .jpg or .jpeg, .bmp), else
// what is wrong, for refusing a file name before any picture is drawn.
std::string imageFormatProblem(const std::filesystem::path& file);

// Writes RGBA pixels (rows from the bottom up) in the format of the file's extension; returns "" or what
// went wrong.
std::string writeImage(const ImageData& image, const std::filesystem::path& file);

} // namespace hex

// tinygltf's code, in the browser build only (natively it comes from Debian's shared library): the
// header with its implementation, once in the program. No image decoding or writing (the model loader
// skips images), so stb_image is not needed.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#pragma once
// Floats as text and back where the C++ library lacks the floating-point std::to_chars and
// std::from_chars (libc++ 13, the browser build's): the same text std::to_chars writes (the shortest
// that reads back to the same bits, fixed or scientific, whichever is shorter, fixed on a tie) and the
// same acceptance as std::from_chars (no blanks, no '+', no hexadecimal). Recordings use the library's
// own functions where they exist; the tests hold these to them.
#include <string>
#include <string_view>

namespace hex::float_text {

void appendShortest(std::string& out, float v);
void appendShortest(std::string& out, double v);

// The whole of `text` as a number; false when it is not one (or not all of it is).
bool parse(std::string_view text, float& out);
bool parse(std::string_view text, double& out);

} // namespace hex::float_text

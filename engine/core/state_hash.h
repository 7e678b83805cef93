#pragma once
// The state of a world as text, one value to a line, and a hash of that text: two runs whose hashes agree
// are in the same state; where they disagree, the two texts side by side show the first object and field
// that differ (docs/replays.md).
//
// What is read: the clock (frame, time, time scale), the random generator, the world's registered values,
// and, for every object of every loaded scene (hidden ones too), its own active flag, name, tag, layer and
// local transform, then every registered field of each of its components (read-only values and the keys
// of keyed fields that list them included), all through the class registry, so a new class is covered
// without work. References are written as object paths; assets by name.
//
// Numbers: whole numbers exactly; other numbers with 6 significant digits, magnitudes below 1e-5 as 0 and
// -0 as 0, so that the last bits of a float (where two builds could round an operation apart) do not count;
// rotations as quaternions with w >= 0.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace hex {

class World;

// An object that carries this (and everything below it) is left out of the state hash: things that are
// not the game's state and exist in one run but not in its replay, such as a driver's on-screen notes.
class NotInStateHash : public Component {};

// The hash of the state text; each line also goes to `text` when given.
std::uint64_t stateHash(World& world, std::ostream* text = nullptr);

// 16 lowercase hexadecimal digits.
std::string hashText(std::uint64_t hash);
// Reads 16 hexadecimal digits; false for anything else.
bool parseHashText(std::string_view text, std::uint64_t& out);

} // namespace hex

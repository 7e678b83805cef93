#pragma once
// Console commands that play input the way a player would, through the same path as real input:
//   touch down|move|up ID X Y      a finger (pixels, origin bottom-left)
//   key down|up NAME               a key ("W", "Tab", "Escape", ...)
//   axis NAME VALUE | axis NAME release
//   mouse move DX DY | mouse to X Y | mouse down|up [left|right|middle]
//   press OBJ                      a finger taps the middle of an on-screen element (two frames)
//   screen W H                     the picture's size (headless runs)
namespace hex {
class Console;
class World;
void addInputCommands(Console& console, World& world);
} // namespace hex

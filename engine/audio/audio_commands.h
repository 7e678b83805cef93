#pragma once
// The console's look at the sound (testers measuring a recording, designers tuning a room):
//   sound         the device, the listener's room, the device's clock, and every sound playing now
//   sound clock   the device's clock alone: seconds of sound mixed since it opened, which in a recording
//                 by OpenAL Soft's wave writer is the position in its file
// Both only read; a recorded run does not keep them.
namespace hex {

class Console;
class World;

void addAudioCommands(Console& console, World& world);

} // namespace hex

#pragma once
// The testers' tools in a window: the console (backquote key) and the inspector of objects and their
// registered fields (F1), drawn with Dear ImGui over the game.
#include <memory>

union SDL_Event;
struct SDL_Window;

namespace hex {
class Console;
class World;
} // namespace hex

class Tools {
public:
    Tools(hex::World& world, hex::Console& console, SDL_Window* window, void* glContext);
    ~Tools();
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

    // Returns true when the tools took the event (typing in the console), so the game must not see it.
    bool handleEvent(const SDL_Event& e);
    // Draws the open tools; called by the renderer just before the picture is shown.
    void draw();
    bool open() const;
    bool consoleOpen() const;
    bool inspectorOpen() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

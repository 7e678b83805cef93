#pragma once
// The testers' tools in a window: the console (backquote key) and the inspector of objects and their
// registered fields (F1), drawn with Dear ImGui over the game.
#include <memory>
#include <string>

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
    // A line drawn across the top of the picture while set (the autoplay bot's status); nullptr: none.
    void setBanner(const std::string* text) { banner_ = text; }

  private:
    struct State;
    std::unique_ptr<State> s_;
    const std::string* banner_ = nullptr;
};

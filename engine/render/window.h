#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (through libepoxy), resizable, F11 toggles
// full screen. It keeps world.screen() at the drawable size in pixels. Events go to one handler
// (the input system connects there); closing the window asks the app to quit.
//
//   std::string error;
//   auto window = hex::Window::open(world, {}, error);     // nullptr + error where no display exists
//   world.system<hex::Renderer>().attach(*window);
//   while (!window->quitRequested()) { window->pollEvents(); world.frame(dt); }  // frame end draws
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

namespace hex {

class World;

struct WindowOptions {
    std::string title = "Hexhouse";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false; // for off-screen work (tests, benchmarks, screenshots)
    // SDL falls back to its display-less "offscreen" driver when there is no display; a player would
    // see nothing, so that counts as "no display" unless asked for.
    bool allowOffscreen = false;
};

class Window {
  public:
    static std::unique_ptr<Window> open(World& world, const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes every pending event: handles resizing, F11 and closing, then passes it to the handler.
    void pollEvents();
    void setEventHandler(std::function<void(const SDL_Event&)> handler) { handler_ = std::move(handler); }
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Makes its GL context current and shows the drawn frame.
    void makeCurrent();
    void swapBuffers();
    // Re-reads the drawable size into world.screen().
    void updateScreenSize();

    SDL_Window* sdlWindow() const { return window_; }
    SDL_GLContext glContext() const { return context_; }

  private:
    Window(World& world) : world_(world) {}
    World& world_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::function<void(const SDL_Event&)> handler_;
    bool quit_ = false;
    bool fullscreen_ = false;
    int windowedWidth_ = 0, windowedHeight_ = 0; // the window's size before it went full screen
};

} // namespace hex

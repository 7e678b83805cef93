#pragma once
// The renderer: draws the scene at the end of every frame into the window it is attached to. Without a
// window (headless runs, tests) it does nothing and touches no GL at all.
//
// Each frame: the main camera's picture, then the cameras with a smaller viewport in their own
// rectangles, then the user interface's DrawList on top (from the overlay hook), then the tools hook
// (the console and inspector draw themselves there), then the picture is shown.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/image_file.h"
#include "engine/ui/draw_list.h"

namespace hex {

class Window;
class Camera;

class Renderer : public Subsystem {
public:
    explicit Renderer(World& world);
    ~Renderer() override;

    // Starts drawing into a window (makes its context current and builds the GL resources); false and a
    // message when the shaders cannot be built. Call detach() before the window closes.
    bool attach(Window& window, std::string& error);
    void detach();
    bool attached() const { return window_ != nullptr; }

    // What the user interface wants drawn on top of the picture; called once per drawn frame.
    void setOverlay(std::function<const DrawList*()> overlay) { overlay_ = std::move(overlay); }
    // Called after the overlay, before the picture is shown (Dear ImGui draws here).
    void setToolsHook(std::function<void()> hook) { tools_ = std::move(hook); }

    // Draws the current scene now and writes it to a picture file (PNG, JPEG or BMP by its extension); returns "" or what went wrong.
    std::string screenshot(const std::filesystem::path& file);
    // The 3D scene can be drawn at a fraction of the window's size and stretched to it (0.25 .. 1); the
    // interface stays sharp. The app lowers it where the picture is drawn in software.
    void setRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }
    float renderScale() const { return renderScale_; }
    // The OpenGL driver's name, and whether it draws on the processor (Mesa's llvmpipe or softpipe;
    // SwiftShader under WebGL).
    const std::string& rendererName() const { return rendererName_; }
    bool softwareRendering() const {
        return rendererName_.find("llvmpipe") != std::string::npos || rendererName_.find("softpipe") != std::string::npos ||
               rendererName_.find("SwiftShader") != std::string::npos;
    }
    // A brightness curve over the 3D picture (not the interface drawn on it): each channel c becomes
    // c^(1/gamma). 1 leaves the picture as drawn; above 1 lifts the dark parts. Kept within 0.3 .. 3.
    void setGamma(float gamma) { gamma_ = std::isfinite(gamma) ? std::clamp(gamma, 0.3f, 3.0f) : 1.0f; }
    float gamma() const { return gamma_; }
    // Writes the next drawn frame to a picture file (PNG, JPEG or BMP by its extension) and logs the outcome ("screenshot written: FILE").
    void requestScreenshot(const std::filesystem::path& file) { pendingShot_ = file; }
    // Draws the current scene now and returns its pixels (RGBA, rows from the bottom up).
    ImageData capture();

    // Draws and shows the frame.
    void frameEnd() override;

private:
    struct Gpu;
    void draw();
    void applyGamma(int width, int height);
    ImageData readPixels() const;

    World& world_;
    Window* window_ = nullptr;
    std::unique_ptr<Gpu> gpu_;
    std::function<const DrawList*()> overlay_;
    std::function<void()> tools_;
    std::filesystem::path pendingShot_;
    float renderScale_ = 1;
    float gamma_ = 1;
    std::string rendererName_;
};

} // namespace hex

#pragma once
// The renderer: draws the scene at the end of every frame into the window it is attached to. Without a
// window (headless runs, tests) it does nothing and touches no GL at all.
//
// Each frame, in passes (Renderer::draw): the lamps' shadows of the shadow casters; the main camera's
// picture, then the cameras with a smaller viewport in their own rectangles; the 3D picture smoothed
// (antialiasing) and stretched to the window; the brightness curve; the user interface's DrawList on top
// (from the overlay hook); the cameras over the interface, and over them what of the interface must show
// whatever they show (the captions); the tools hook (the console and inspector draw themselves there); then
// the picture is shown. The shaders are in shaders.cpp.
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

    // Draws the current scene now and writes it to a picture file (PNG, JPEG or BMP by its extension);
    // returns "" or what went wrong.
    std::string screenshot(const std::filesystem::path& file);
    // The 3D scene can be drawn at a fraction of the window's size and stretched to it (0.25 .. 1); the
    // interface stays sharp. The app lowers it where the picture is drawn in software.
    void setRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }
    float renderScale() const { return renderScale_; }
    // The OpenGL driver's name, and whether it draws on the processor (Mesa's llvmpipe or softpipe;
    // SwiftShader under WebGL).
    const std::string& rendererName() const { return rendererName_; }
    bool softwareRendering() const {
        return rendererName_.find("llvmpipe") != std::string::npos ||
               rendererName_.find("softpipe") != std::string::npos ||
               rendererName_.find("SwiftShader") != std::string::npos;
    }
    // A brightness curve over the 3D picture (not the interface drawn on it): each channel c becomes
    // c^(1/gamma). 1 leaves the picture as drawn; above 1 lifts the dark parts. Kept within 0.3 .. 3.
    void setGamma(float gamma) { gamma_ = std::isfinite(gamma) ? std::clamp(gamma, 0.3f, 3.0f) : 1.0f; }
    float gamma() const { return gamma_; }
    // Smooths the edges of the 3D picture (a fast approximate antialiasing pass over it); on by default.
    void setAntialiasing(bool on) { antialiasing_ = on; }
    bool antialiasing() const { return antialiasing_; }
    // The shadows that the shadow casters cast from the lamps with shadows on; on by default.
    void setShadows(bool on) { shadows_ = on; }
    bool shadows() const { return shadows_; }
    // Writes the next drawn frame to a picture file (PNG, JPEG or BMP by its extension) and logs the outcome
    // ("screenshot written: FILE").
    void requestScreenshot(const std::filesystem::path& file) { pendingShot_ = file; }
    // Draws the current scene now and returns its pixels (RGBA, rows from the bottom up).
    ImageData capture();

    // Draws and shows the frame.
    void frameEnd() override;

  private:
    struct Gpu;
    struct Frame; // the sizes of a frame's pictures
    void draw();
    // The passes of a frame, in the order draw() runs them.
    Frame gatherFrame();                 // the frame's lists and the sizes of its pictures
    void beginScene(const Frame& frame); // the 3D picture's target
    void drawCamera(Camera& camera,
                    const Frame& frame);  // the shadow maps (once), a camera's meshes, its sprites
    void finishScene(const Frame& frame); // antialiasing, the 3D picture stretched to the window
    // Which of the interface's commands a drawing of it takes: all, those under the cameras over the
    // interface, or those drawn over these cameras too (DrawCommand::overCameras).
    enum class InterfaceLayer { Whole, UnderCameras, OverCameras };
    void drawInterface(const Frame& frame, InterfaceLayer layer); // the interface on top
    void applyGamma(int width, int height);                       // the brightness curve
    ImageData readPixels() const;

    World& world_;
    Window* window_ = nullptr;
    std::unique_ptr<Gpu> gpu_;
    std::function<const DrawList*()> overlay_;
    std::function<void()> tools_;
    std::filesystem::path pendingShot_;
    float renderScale_ = 1;
    float gamma_ = 1;
    bool antialiasing_ = true;
    bool shadows_ = true;
    std::string rendererName_;
};

} // namespace hex

/*
 * Draws a command console and an object inspector over the game with Dear ImGui, and decides which
 * SDL events stay with them. Key presses flip two open flags kept in the shared State; while
 * either is set, the remaining events are fed to ImGui, and draw() turns the flags and that input
 * into windows. Typed commands and inspector edits both run through the same hex::Console. The
 * ImGui context lives from constructor to destructor, and both handleEvent() and draw() depend on
 * it.
 */
#include "app/tools.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

// Holds what must survive between frames, since the windows are rebuilt from it at each draw. The
// world and console are references, so both have to outlive the tools.
struct Tools::State {
    hex::World& world;
    hex::Console& console;
    bool consoleOpen = false;
    bool inspectorOpen = false;
    std::vector<std::string> history;
    // InputText edits this in place: at most 511 bytes and the closing zero.
    char line[512] = {};
    hex::Ref<hex::SceneObject> selected;
    // A request for one draw: set when the console opens or a command has run, cleared once the
    // input line has been given the focus.
    bool focusInput = false;
};

Tools::Tools(hex::World& world, hex::Console& console, SDL_Window* window, void* glContext)
    : s_(std::make_unique<State>(State{world, console})) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // the game stores nothing
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
#ifdef __EMSCRIPTEN__
    ImGui_ImplOpenGL3_Init("#version 300 es"); // WebGL 2
#else
    // This goes at the head of ImGui's own shaders, so the GL context passed in has to accept it.
    ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
}

Tools::~Tools() {
    // The backends go before the ImGui context they are registered in, and the GL context must
    // still exist because the first call deletes GL objects.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// The banner doesn't count, so the game keeps all its input while only the banner shows.
bool Tools::open() const {
    return s_->consoleOpen || s_->inspectorOpen;
}
bool Tools::consoleOpen() const {
    return s_->consoleOpen;
}
bool Tools::inspectorOpen() const {
    return s_->inspectorOpen;
}

bool Tools::handleEvent(const SDL_Event& e) {
    // Repeats are ignored, or holding the key would flicker the window. The toggles come before
    // ImGui, so they also work while the console has the keyboard.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        if (e.key.keysym.sym == SDLK_BACKQUOTE) {
            s_->consoleOpen = !s_->consoleOpen;
            s_->focusInput = s_->consoleOpen;
            return true;
        }
        if (e.key.keysym.sym == SDLK_F1) {
            s_->inspectorOpen = !s_->inspectorOpen;
            return true;
        }
    }
    if (!open()) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    // ImGui settles these wishes when a frame begins, so they reflect the last one drawn. Mouse
    // movement outside the tools' windows thus still reaches the game, as do events that are
    // neither keyboard nor mouse.
    const ImGuiIO& io = ImGui::GetIO();
    const bool keyboard = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                       e.type == SDL_MOUSEWHEEL || e.type == SDL_MOUSEMOTION;
    return (keyboard && io.WantCaptureKeyboard) || (mouse && io.WantCaptureMouse);
}

namespace {

void drawObjectTree(hex::SceneObject& o, hex::Ref<hex::SceneObject>& selected) {
    // With OpenOnArrow, a click on the name selects the object without unfolding it.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    // ImGui hides what follows "##" but hashes the whole label into the item's ID; the address
    // keeps two siblings of the same name apart.
    const std::string label = (o.activeSelf() ? "" : "(off) ") +
                              (o.name.empty() ? std::string("(no name)") : o.name) + "##" +
                              std::to_string(reinterpret_cast<std::uintptr_t>(&o));
    const bool expanded = ImGui::TreeNodeEx(label.c_str(), flags);
    // This asks about the last item drawn, so it has to come before the children.
    if (ImGui::IsItemClicked()) selected = o.ref();
    if (expanded) {
        for (const auto& c : o.children())
            if (!c->removed()) drawObjectTree(*c, selected);
        ImGui::TreePop();
    }
}

} // namespace

void Tools::draw() {
    if (!open() && !(banner_ && !banner_->empty())) return;
    // Both backends go first: ImGui::NewFrame() uses the display size, time and input they supply.
    // Once begun, the frame must reach Render() below.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    if (s_->consoleOpen) {
        ImGui::SetNextWindowSize(ImVec2(720, 320), ImGuiCond_FirstUseEver);
        if (ImGui::Begin("Console (`)", &s_->consoleOpen)) {
            // The negative height leaves one row free at the bottom for the input line.
            ImGui::BeginChild("output", ImVec2(0, -ImGui::GetFrameHeightWithSpacing()));
            for (const auto& l : s_->history)
                ImGui::TextUnformatted(l.c_str());
            // Follows new output only when already at the bottom, so a tester who scrolled up
            // keeps their place.
            if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
            ImGui::EndChild();
            if (s_->focusInput) {
                ImGui::SetKeyboardFocusHere();
                s_->focusInput = false;
            }
            if (ImGui::InputText("##line", s_->line, sizeof s_->line, ImGuiInputTextFlags_EnterReturnsTrue)) {
                const std::string cmd = s_->line;
                s_->history.push_back("> " + cmd);
                hex::CommandResult r = s_->console.execute(cmd);
                if (!r.output.empty()) s_->history.push_back(r.output);
                if (!r.ok) s_->history.push_back("error: " + r.error);
                s_->line[0] = '\0';
                s_->focusInput = true;
            }
        }
        // End() is due even when Begin() returned false for a folded window.
        ImGui::End();
    }

    if (s_->inspectorOpen) {
        ImGui::SetNextWindowSize(ImVec2(480, 600), ImGuiCond_FirstUseEver);
        if (ImGui::Begin("Inspector (F1)", &s_->inspectorOpen)) {
            // The world's values (time scale, ambient light, fog), as the console reads them.
            if (ImGui::CollapsingHeader("World")) {
                for (const hex::WorldValueInfo* v : hex::Registry::instance().worldValues())
                    ImGui::Text("%s: %s", v->name.c_str(), v->get(s_->world).toString().c_str());
            }
            ImGui::BeginChild("tree", ImVec2(0, 260), true);
            for (hex::Scene* scene : s_->world.scenes())
                for (const auto& r : scene->roots())
                    if (!r->removed()) drawObjectTree(*r, s_->selected);
            ImGui::EndChild();
            // Asked anew at each draw; when the reference yields nothing, only the tree is shown.
            if (hex::SceneObject* o = s_->selected.get()) {
                ImGui::Text("%s  tag \"%s\"  layer %d", o->path().c_str(), o->tag.c_str(), o->layer);
                // Edits go through the console, as typed commands would: a recording keeps them.
                const std::string target = "\"@" + o->path() + "\"";
                // ImGui flips this copy; the object itself changes only through the command.
                bool active = o->activeSelf();
                if (ImGui::Checkbox("active", &active))
                    s_->console.execute((active ? "show " : "hide ") + target);
                const hex::Vec3 p = o->transform().position(), e = o->transform().eulerAngles();
                ImGui::Text("position %.2f %.2f %.2f   rotation %.1f %.1f %.1f", p.x, p.y, p.z, e.x, e.y,
                            e.z);
                for (const auto& c : o->components()) {
                    const hex::ClassInfo* info = c->classInfo();
                    if (!info || c->removed()) continue;
                    if (!ImGui::CollapsingHeader(info->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
                        continue;
                    for (const auto& f : info->fields) {
                        if (f.keyed()) {
                            ImGui::Text("%s: by name (console: get ...%s NAME)", f.name.c_str(),
                                        f.name.c_str());
                            continue;
                        }
                        // Every registered field reads as its console text; plain ones can be edited.
                        const hex::Value v = f.get(*c);
                        // For path Hall, class Door and field open, this gives: set
                        // "@Hall":Door.open followed by a space, ready for the value.
                        const std::string set = "set " + target + ":" + info->name + "." + f.name + " ";
                        if (v.isBool()) {
                            bool b = v.asBool();
                            // The class name in the ID separates fields of the same name in
                            // components of different classes.
                            if (ImGui::Checkbox((f.name + "##" + info->name).c_str(), &b))
                                s_->console.execute(set + (b ? "true" : "false"));
                        } else if (v.isNumber() && !f.reference) {
                            float x = float(v.asNumber());
                            // DragFloat handles only floats, so an integer field's value is cast
                            // back before it is sent, dropping the fraction: 7.9 is sent as 7.
                            if (ImGui::DragFloat((f.name + "##" + info->name).c_str(), &x, 0.05f))
                                s_->console.execute(
                                    set + (v.isInt() ? hex::Value(int(x)) : hex::Value(x)).toString());
                        } else {
                            ImGui::Text("%s: %s", f.name.c_str(), v.toString().c_str());
                        }
                    }
                }
            }
        }
        ImGui::End();
    }

    if (banner_ && !banner_->empty()) {
        // The foreground list lies above the tools' windows and needs no window of its own.
        ImDrawList* top = ImGui::GetForegroundDrawList();
        const float w = ImGui::GetIO().DisplaySize.x;
        const float fontSize = 22.0f;
        const ImVec2 size = ImGui::GetFont()->CalcTextSizeA(fontSize, w, 0, banner_->c_str());
        // One line of text is 22 high, so the bar is 34, with 6 above and below. Text 400 wide on
        // a 1280 display starts at 440.
        top->AddRectFilled(ImVec2(0, 0), ImVec2(w, size.y + 12), IM_COL32(0, 0, 0, 160));
        top->AddText(ImGui::GetFont(), fontSize, ImVec2((w - size.x) / 2, 6), IM_COL32(255, 236, 200, 255),
                     banner_->c_str());
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

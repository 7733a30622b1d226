/*
 * Opens an SDL window with a WebGL 2 context, keeps its pixel size in step with Screen and
 * presents finished frames. Open starts the video system, then the window, then the context, and a
 * failure at one step releases what the earlier ones made and returns null. current_ is set only
 * after all three have worked, which is how a second Open is refused while a window exists.
 */
#include "platform/render/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

extern "C" void coaster_keep_sdl_helpers();  // web/library.js

namespace {
SDL_Window* AsWindow(void* p) { return static_cast<SDL_Window*>(p); }
}  // namespace

std::unique_ptr<Window> Window::Open(int width, int height, const std::string& title) {
    if (current_) {
        Log::Error("A window is already open");
        return nullptr;
    }
    coaster_keep_sdl_helpers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    // OpenGL ES 3.0 is the page's WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    auto w = std::make_unique<Window>(Token{});
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        // The error text is read before the clean-up, whose own SDL calls could replace it.
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(AsWindow(w->window_));
    if (!w->context_) {
        Log::Error(std::string("Cannot create a WebGL 2 context: ") + SDL_GetError());
        SDL_DestroyWindow(AsWindow(w->window_));
        // The destructor of w runs on return; with window_ null it does not destroy the window or
        // quit the video system a second time.
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(AsWindow(w->window_), w->context_);
    // Needs the context made current above; without one glGetString returns null, which becomes an
    // empty version.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->glVersion_ = version ? version : "";
    w->gles_ = w->glVersion_.find("OpenGL ES") != std::string::npos;
    w->ApplyVSync();
    current_ = w.get();
    // The drawable is measured rather than assumed to be the requested size, which is in window
    // units.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(AsWindow(w->window_), &dw, &dh);
    w->OnResized(dw, dh);
    Log::Info("Window " + std::to_string(dw) + "x" + std::to_string(dh) + ", GL " + w->glVersion_);
    return w;
}

Window::~Window() {
    if (current_ == this) current_ = nullptr;
    // The context goes before the window it was created for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(AsWindow(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::OnResized(int width, int height) {
    // Events carry window units; the drawable can be larger on high-density displays.
    int dw = width, dh = height;
    // The arguments are only a fallback for a missing window or a zero drawable size. At a pixel
    // density of 2, an 800x600 event stores 1600x1200.
    if (window_) SDL_GL_GetDrawableSize(AsWindow(window_), &dw, &dh);
    width_ = dw > 0 ? dw : width;
    height_ = dh > 0 ? dh : height;
    Screen::width = width_;
    Screen::height = height_;
}

void Window::SetFullscreen(bool fullscreen) {
    if (!window_ || fullscreen == fullscreen_) return;
    // The flags change only after SDL succeeds, so a failed switch can be tried again instead of
    // being skipped as already done.
    if (SDL_SetWindowFullscreen(AsWindow(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Cannot change full-screen mode: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    Screen::fullScreen = fullscreen;
    // Window units will do here, because OnResized looks up the drawable size itself.
    int w = 0, h = 0;
    SDL_GetWindowSize(AsWindow(window_), &w, &h);
    OnResized(w, h);
}

void Window::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(AsWindow(window_), title.c_str());
}

void Window::ApplyVSync() {
    // The page's animation frames pace every frame; there is no swap interval to choose.
    vsync_ = 1;
}

void Window::SwapBuffers() {
    if (!window_) return;
    ApplyVSync();
    SDL_GL_SwapWindow(AsWindow(window_));
}

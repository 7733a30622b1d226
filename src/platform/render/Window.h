#pragma once
// The game window with its GL 3.3 core context. One at a time; the host opens it before creating the
// GL renderer and closes it (destroys it) after the renderer is gone. Event polling belongs to the input
// module, which forwards size changes through OnResized.
#include <memory>
#include <string>

class Window {
public:
    // Opens a resizable window of this size in pixels with a GL context made current. Returns none (and
    // logs why) when there is no display or no suitable GL.
    [[nodiscard]] static std::unique_ptr<Window> Open(int width, int height, const std::string& title);
    // The open window, or none.
    static Window* Get() { return current_; }

    struct Token {};  // keeps construction inside Open
    explicit Window(Token) {}
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // New drawable size in pixels; updates Screen::width/height.
    void OnResized(int width, int height);
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    void SetTitle(const std::string& title);
    // Shows the frame drawn into the back buffer; applies a changed QualitySettings::vSyncCount first.
    void SwapBuffers();

    int width() const { return width_; }
    int height() const { return height_; }
    // "OpenGL ES" contexts need the ES shading language header.
    bool isGLES() const { return gles_; }
    const std::string& glVersion() const { return glVersion_; }

private:
    void ApplyVSync();

    static inline Window* current_ = nullptr;
    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    bool gles_ = false;
    int vsync_ = -1;  // interval applied last
    std::string glVersion_;
};

/*
 * Opens an SDL window, makes an OpenGL context on it and checks that the driver really gives 3.3.
 * Open has to succeed first: without a window, Swap and ToggleFullscreen do nothing and
 * DrawableSize gives 0 by 0. Close takes down the context and the window, and Open calls it itself
 * when a step after the window fails.
 */
#include "platform/sdl_gl/gl_window.hpp"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace platform {

GlWindow::~GlWindow() { Close(); }

bool GlWindow::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system (") + SDL_GetError() + ")";
        return false;
    }
    // SDL uses these when it creates the window and its context, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The message is taken before Close, whose own SDL calls could replace it.
        error = std::string("no OpenGL 3.3 context is available (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    // epoxy needs a current context, which SDL_GL_CreateContext has just provided. The number is
    // ten times the major version plus the minor, so 21 is reported as 2.1.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ", and 3.3 is needed";
        Close();
        return false;
    }
    if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
    fullscreen_ = options.fullscreen;
    return true;
}

void GlWindow::Close() {
    // The context goes before its window. Clearing the pointers lets the destructor run Close
    // again after an explicit call.
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void GlWindow::Swap() {
    if (window_) {
        SDL_GL_SwapWindow(window_);
    }
}

void GlWindow::ToggleFullscreen() {
    if (!window_) {
        return;
    }
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_) {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }
}

} // namespace platform

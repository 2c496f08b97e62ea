// The floor of the start-up benchmark: what a window of the game's size costs the system by itself. It
// opens an SDL2 window with an OpenGL context, clears it and swaps, then keeps clearing at 60 frames a
// second until it is closed, so that its CPU time and memory can be set beside the game's.
// With SUNSTONES_STARTUP_TRACE set it writes the same "startup <stage> <ms>" lines as the game.
#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
bool s_trace = false;

void mark(const char* _stage)
{
    if (!s_trace)
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "startup %s %.3f\n", _stage, std::chrono::duration<double, std::milli>(now).count());
    std::fflush(stderr);
}
} // namespace

int main(int _argc, char** _argv)
{
    s_trace = std::getenv("SUNSTONES_STARTUP_TRACE") != nullptr;
    mark("main");
    const int width = _argc > 2 ? std::atoi(_argv[1]) : 1024;
    const int height = _argc > 2 ? std::atoi(_argv[2]) : 768;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window)
    {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return 1;
    }
    mark("window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    mark("device");

    bool first = true;
    bool running = true;
    while (running)
    {
        const Uint64 start = SDL_GetTicks64();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            running = running && event.type != SDL_QUIT;
        glClearColor(0.118f, 0.165f, 0.282f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (first)
        {
            mark("first frame");
            first = false;
        }
        const Uint64 spent = SDL_GetTicks64() - start;
        if (spent < 16)
            SDL_Delay(static_cast<Uint32>(16 - spent));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

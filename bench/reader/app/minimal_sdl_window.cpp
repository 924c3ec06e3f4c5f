// The reference for the start-up benchmark: the least an SDL program does
// to show a window of the reader's size: SDL's video, one window, its
// plain surface filled and shown, then it waits for the end.
#include <SDL.h>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("minimal", 0, 0, 1024, 614, SDL_WINDOW_BORDERLESS);
    if (window == nullptr) return 1;
    auto paint = [window] {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) return;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 192, 192, 192));
        SDL_UpdateWindowSurface(window);
    };
    paint();
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) paint();
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

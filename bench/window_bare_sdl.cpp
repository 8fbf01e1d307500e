// The floor for the window's figures: a bare SDL2 program on the same plain
// window surface (no acceleration) as the window host. It opens a 640 x 480
// window and presents one frame (start-up), redraws and presents its whole
// frame on each key (a key's latency), and on each pointer motion redraws a
// cursor-sized square where the pointer was and where it is and presents
// those two (the pointer's cost); otherwise it waits in SDL_WaitEvent (idle).
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "window_bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    std::fprintf(stderr, "window_bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_ShowCursor(SDL_DISABLE);
  const Uint32 colours[2] = {SDL_MapRGB(surface->format, 0, 0, 170), SDL_MapRGB(surface->format, 0, 170, 0)};
  const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
  int colour = 0;
  SDL_FillRect(surface, nullptr, colours[colour]);
  SDL_UpdateWindowSurface(window);
  SDL_Rect cursor{320, 240, 16, 16};
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    if (event.type == SDL_KEYDOWN) {
      colour = 1 - colour;
      SDL_FillRect(surface, nullptr, colours[colour]);
      SDL_FillRect(surface, &cursor, white);
      SDL_UpdateWindowSurface(window);
    } else if (event.type == SDL_MOUSEMOTION) {
      SDL_Rect squares[2] = {cursor, {event.motion.x, event.motion.y, 16, 16}};
      SDL_FillRect(surface, &squares[0], colours[colour]);
      SDL_FillRect(surface, &squares[1], white);
      cursor = squares[1];
      SDL_UpdateWindowSurfaceRects(window, squares, 2);
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

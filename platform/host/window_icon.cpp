// The window's icon: the package's icon of a PC, compiled in at build time
// (window_icon_data.h, made by make_app_icon --header), so the desktop's task bar
// shows it. Owns no state.
#include "platform/host/window_parts.h"
#include "window_icon_data.h"

void window_set_icon(SDL_Window* window) {
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(WINDOW_ICON_RGBA), WINDOW_ICON_SIZE,
                                         WINDOW_ICON_SIZE, 32, WINDOW_ICON_SIZE * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;  // the window goes without an icon
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

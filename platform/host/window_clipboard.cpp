// The desktop's clipboard for the window host: SDL's CLIPBOARD text, and
// its PRIMARY selection (SDL 2.26 and later) when CLIPBOARD holds none.
// Owns no state.
#include <SDL.h>

#include "platform/host/host.h"

namespace {

std::string taken(char* text) {
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

}  // namespace

std::string window_host_clipboard_text() {
  std::string text = SDL_HasClipboardText() ? taken(SDL_GetClipboardText()) : "";
#if SDL_VERSION_ATLEAST(2, 26, 0)
  if (text.empty() && SDL_HasPrimarySelectionText()) text = taken(SDL_GetPrimarySelectionText());
#endif
  return text;
}

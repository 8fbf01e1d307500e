// The picture's place and shape in the window: the integer scale, the
// centring and the rows of a screen with fewer lines than 480 spread to the
// PC monitor's 4:3. Owns no state.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "settings/config.h"
#include "platform/host/window_parts.h"
#include "platform/vga.h"

namespace {

constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 480;

}  // namespace

int window_aspect_setting() {
  const char* aspect = setting_text("MIBO_ASPECT");
  return aspect != nullptr && strcasecmp(aspect, "square") == 0 ? 0 : 1;
}

int window_fullscreen_setting() { return setting_flag("MIBO_FULLSCREEN", false) ? 1 : 0; }

WindowLayout window_layout_for(int surface_width, int surface_height, bool aspect_4_3) {
  WindowLayout layout;
  layout.scale = std::max(1, std::min(surface_width / PICTURE_WIDTH, surface_height / PICTURE_HEIGHT));
  layout.x = std::max(0, (surface_width - PICTURE_WIDTH * layout.scale) / 2);
  layout.y = std::max(0, (surface_height - PICTURE_HEIGHT * layout.scale) / 2);
  int lines = std::clamp(vga_lines(), 1, PICTURE_HEIGHT);
  layout.source_rows = aspect_4_3 ? lines : PICTURE_HEIGHT;
  return layout;
}

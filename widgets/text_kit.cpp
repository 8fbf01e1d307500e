// The reset of the text kit's global records. Owns no state.
#include "widgets/text_kit.h"

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/hangul_input.h"
#include "screen/keyboard.h"
#include "hangul/line_editor.h"
#include "screen/mouse_layer.h"
#include "widgets/widgets.h"

void text_kit_reset() {
  text_x = 0;
  text_y = 0;
  text_ink = 0;
  text_paper = 0;
  // While these are 0, shade_box cuts every rectangle away and draws nothing.
  max_x = 0;
  max_y = 0;
  graphics_driver = 0;
  graphics_mode = 0;
  graphics_result = 0;
  write_mode_shadow = 0;
  key_event = {};
  hangul_state_restart();
  caret_period = 0;
  line_editor = {};
  // Zero as at program start, so reset_widget_colours must run again before panels and bevels get
  // their 7, 15 and 8.
  light_colour = 0;
  panel_colour = 0;
  shadow_colour = 0;
  mouse_layer_restart();
}

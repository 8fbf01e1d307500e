// The Installer's mouse layer: it has no mouse, so the cursor switch that the
// shared drawing code calls does nothing. Owns no state.
#include "screen/mouse_layer.h"

void mouse_show() {}
void mouse_hide() {}
void mouse_layer_restart() {}

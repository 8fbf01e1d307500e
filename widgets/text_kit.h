// The Hangul text kit as a whole.
#pragma once

// Every global record of the text kit back to its state at program start:
// the text cursor and colours, the graphics start-up results, the key event,
// the input automaton, the caret period, the line editor, the widget colours
// and the mouse layer. The font tables stay loaded. For tests, which run many
// cases in one process.
void text_kit_reset();

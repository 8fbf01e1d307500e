// The key check the registration form and the icon editor make between mouse
// events, without taking the key. Owns no state.
#pragma once

// True when a keystroke waits in the type-ahead buffer.
bool icon_key_waiting();

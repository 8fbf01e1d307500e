// The soak's script: random keys, typed text, clicks and drags for the script
// host, drawn from a seeded generator so that a seed always gives the same
// script. Some steps first open the registration form, the icon editor or the
// dialer, and the random events that follow then fall on them.
#pragma once
#include <cstdint>
#include <string>

namespace soak {

// A small generator of our own (splitmix64): the same numbers from a seed on
// every machine and library.
struct Random {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 ... n - 1.
  int below(int n) { return int(next() % uint64_t(n)); }
};

// A script of events events (a key, a typed character, a click or a drag each,
// the keys that open a window counted too), ending with the keys that leave
// every window and quit.
std::string soak_script(uint64_t seed, int events);

}  // namespace soak

// The Hanja dictionary the Hanja key looks in: libhangul-data's hanja.txt
// (or the hanja_dictionary setting's file), read the first time a syllable
// is looked up, its one-syllable entries kept. Owns the loaded entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HanjaCandidate {
  uint16_t hanja;       // its Johab code
  std::string meaning;  // Johab, what Johab cannot hold left out
};

// The Hanja of the Johab syllable that Johab holds, in the dictionary's
// order. false when there is no dictionary to read.
bool hanja_candidates(uint16_t syllable, std::vector<HanjaCandidate>* candidates);
// Forgets the loaded dictionary, so that the next look-up reads it again (tests).
void hanja_dictionary_forget();

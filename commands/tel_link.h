// A number to dial as `mibo --dial` takes it: a plain number, or a tel: URI
// (RFC 3966) with its visual separators, ;ext= and ;phone-context=. No
// global state.
#pragma once
#include <string>

// The number as the dialer stores and shows it: "tel:+82-2-123-4567" gives
// "+82-2-123-4567"; ;ext=12 follows a pause (",12"); a local number with a
// ;phone-context=+CC... gets that prefix. false with *problem for what the
// dialer cannot dial (a context that is a domain, an ISDN subaddress, no
// digits, more than the 19 characters of the book's number field).
bool tel_link_number(const std::string& link, std::string* number, std::string* problem);

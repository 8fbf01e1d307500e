// tel: links and plain numbers as `mibo --dial` takes them: visual
// separators kept, ;ext= after a pause, ;phone-context= of a local number,
// and what the dialer cannot dial refused with a reason.
#include <gtest/gtest.h>

#include <string>

#include "commands/tel_link.h"

namespace {

TEST(TelLink, NumbersTheDialerTakes) {
  struct Case {
    const char* link;
    const char* number;
  } cases[] = {
      {"tel:+82-2-123-4567", "+82-2-123-4567"},
      {"TEL:+82-2-123-4567", "+82-2-123-4567"},
      {"02-123-4567", "02-123-4567"},                                // a plain number
      {"tel:+82-2-123-4567;ext=89", "+82-2-123-4567,89"},            // the extension after a pause
      {"tel:1234;phone-context=+82-2", "+82-2-1234"},                // a local number in its context
      {"tel:+1-212-555-0100;phone-context=+82", "+1-212-555-0100"},  // a global number needs none
      {"tel:%2B82-10-9876-5432", "+82-10-9876-5432"},                // %-escaped
      {"tel:+82(2)1234567;foo=bar", "+82(2)1234567"},                // an unknown parameter passes
      {"*31#", "*31#"},
  };
  for (const Case& c : cases) {
    std::string number, problem;
    EXPECT_TRUE(tel_link_number(c.link, &number, &problem)) << c.link << ": " << problem;
    EXPECT_EQ(number, c.number) << c.link;
  }
}

TEST(TelLink, WhatCannotBeDialedIsRefusedWithAReason) {
  struct Case {
    const char* link;
    const char* reason;
  } cases[] = {
      {"tel:1234;phone-context=example.com", "local to \"example.com\""},
      {"tel:1234", "without ;phone-context="},
      {"tel:+82-2-123-4567;isub=1411", "ISDN subaddress"},
      {"tel:+82-2-123-4567;ext=", "has no digits"},
      {"tel:", "no telephone number"},
      {"tel:abc", "no telephone number"},
      {"tel:+82%2", "broken %-escape"},
      {"tel:+82-10-9876-5432;ext=123456", "over the 19"},
      {"02-123;ext=1", "starts tel:"},
  };
  for (const Case& c : cases) {
    std::string number, problem;
    EXPECT_FALSE(tel_link_number(c.link, &number, &problem)) << c.link;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.link << ": " << problem;
  }
}

}  // namespace

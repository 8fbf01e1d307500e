// The configuration file mibo.conf as every program reads it at start: each
// text either loads or is refused with the configuration status, and what
// loaded gives good settings and a drive map. The settings a file put into
// the environment are taken away again after each input.
#include <stdlib.h>

#include "fuzz/fuzz_drive.h"
#include "settings/config.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_drive();
  setenv("MIBO_CONFIG", (fuzz::drive_root() + "/mibo.conf").c_str(), 1);
  // The reader's lines would go to the user's log: its folder here lies
  // below a plain file of the target's own drive, so it cannot be made.
  fuzz::write_file("no-log", reinterpret_cast<const uint8_t*>(""), 0);
  setenv("XDG_STATE_HOME", (fuzz::drive_root() + "/no-log/state").c_str(), 1);
  for (const Setting& setting : settings_table())
    if (std::string(setting.variable) != "MIBO_CONFIG") unsetenv(setting.variable);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_file("mibo.conf", data, size);
  config_reset();
  int result = config_load("fuzz");
  fuzz::expect(result == 0 || result == EXIT_CONFIG, "the file loads or is a configuration error");
  if (result == 0) {
    for (const Setting& setting : settings_table()) {
      const char* value = setting_text(setting.variable);
      std::string why;
      fuzz::expect(value == nullptr || setting.check == nullptr || setting.check(value, &why),
                   "a loaded setting is a good one");
    }
    for (const DriveEntry& entry : drive_map())
      fuzz::expect(entry.letter >= 'A' && entry.letter <= 'Z', "a drive is a letter");
  }
  for (const Setting& setting : settings_table())
    if (std::string(setting.variable) != "MIBO_CONFIG") unsetenv(setting.variable);
  return 0;
}

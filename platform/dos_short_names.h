// Short DOS names for host names that are not 8.3: every file and folder of
// a host folder answers to a name of 8.3 printable ASCII characters, the
// same from run to run and machine to machine for the same folder contents.
// No global state: the names are worked out from the folder's list of names.
#pragma once
#include <string>
#include <vector>

// A host name and the DOS name it answers to.
struct DosShortName {
  std::string host;  // the host's spelling ("Commander Keen 4 (1991)")
  std::string dos;   // its DOS name ("COMMAN~1"); the host name itself when that is 8.3
};

// true when name is a DOS file or folder name: 1-8 characters, then
// optionally a dot and 1-3 more, none of them a blank, a control character, a
// byte of 0x80 or more or one DOS keeps out.
bool dos_is_short_name(const std::string& name);

// The DOS names of the host names of one folder, in byte order of the host
// names. An 8.3 name stays as it is; every other one gets BASE~N.EXT: the
// letters, digits and DOS punctuation of the name before its last dot in
// upper case (at most 6, fewer as N grows), N counted from 1 in byte order
// of the host names among those that share the base, and the first three of
// those characters after the last dot. A name with none of them takes six
// hexadecimal digits of a hash of its bytes as base. A generated name never
// equals an 8.3 name of the folder in any case, nor another generated one.
std::vector<DosShortName> dos_short_names(std::vector<std::string> host_names);

// The short names of the entries of host folder ("." and ".." left out);
// empty when it cannot be read.
std::vector<DosShortName> dos_folder_short_names(const std::string& folder);

// The DOS name of host name in folder, as dos_folder_short_names gives it;
// the name itself when it is 8.3 or not in the folder.
std::string dos_short_name_in(const std::string& folder, const std::string& host_name);

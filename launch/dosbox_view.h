// What DOSBox is shown of the drive map for one start: a view of the drive
// that holds the working directory, made of links named by the short DOS
// names along the way, so that DOSBox sees the names the menu shows; and the
// CD images beside the game, mounted at the CD drive's letter. No global
// state: the view is a folder of links made just before DOSBox starts.
#pragma once
#include <string>
#include <utility>
#include <vector>

// The view of one start, as the runner's plan works it out.
struct DosboxView {
  int drive = -1;                      // the drive mounted on the view (0 = A:), -1 for none
  std::string root;                    // that drive's host folder
  std::vector<std::string> host_path;  // the working directory's components, host spellings
  std::vector<std::string> dos_path;   // the same as DOS names
  std::vector<std::string> cd_images;  // host paths of the discs, in name order
  // The files each disc's .cue names, as it names them and as they are spelt beside it.
  std::vector<std::vector<std::pair<std::string, std::string>>> cd_tracks;
  bool cue = false;    // some disc is a .cue with its tracks
  int cd_drive = -1;   // the CD's letter (0 = A:), -1 without discs
  std::string folder;  // where the view is made
};

// The view folder of this process: $TMPDIR (else /tmp)/mibo-dosbox-UID/view-PID.
std::string dosbox_view_folder();

// The discs in host folder: its .iso and .cue files in byte order of their
// names, a .cue with the track files it names (which must be beside it).
// false with *problem when a .cue names a file that is not there.
bool dosbox_find_cd_images(const std::string& folder, DosboxView* view, std::string* problem);

// The CD's letter: the cd_drive setting, else the first from D: that the map
// leaves free. -1 with *problem when no letter is free.
int dosbox_cd_letter(std::string* problem);

// The folder DOSBox mounts for the view's drive, and the names it mounts
// each disc by, inside view.folder.
std::string dosbox_view_drive_folder(const DosboxView& view);
std::vector<std::string> dosbox_view_disc_names(const DosboxView& view);

// Makes the view in view.folder, after taking away the views of DOSBox
// starts that have ended. 0, or -1 with errno set.
int dosbox_make_view(const DosboxView& view);

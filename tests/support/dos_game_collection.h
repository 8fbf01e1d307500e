// A collection of DOS games as a user keeps one, made at test time in a
// folder: ten games assembled with nasm from tests/launch/game.asm (each
// leaves a mark naming itself), setup and install decoys, a batch file that
// starts its game, a Windows program, long names with blanks, brackets and a
// year, a Hangul folder, two names that share their first six letters, a
// folder without a DOS program, one too deep to be looked into, and two CD
// games (an ISO made with genisoimage, a .cue with its .bin) that read a
// file from their CD at the drive letter cd_letter.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/picture.h"

namespace dos_collection {

namespace fs = std::filesystem;

// One game of the collection and what the import must make of it.
struct ExpectedGame {
  const char* folder;   // below the collection
  const char* program;  // the main program
  const char* title;    // UTF-8
  const char* picture;  // the picture its icon comes from, "" for the library's
};

// In the order of the import: byte order of the folders' paths.
inline const std::vector<ExpectedGame>& expected_games() {
  static const std::vector<ExpectedGame> games = {
      {"Alley Cat 1984", "ALLEYCAT.EXE", "Alley Cat", "cat.ico"},
      {"Cd Quest (1995)", "CDQ.COM", "Cd Quest", ""},
      {"Commander Keen 4 - Secret of the Oracle (1991)", "KEEN4E.EXE", "Commander Ke", "KEEN.PNG"},
      {"Commander Keen 5 [GOG]", "KEEN5E.EXE", "Commander Ke", "cover.bmp"},
      {"Cue Game", "CUE.COM", "Cue Game", ""},
      {"Long Program Name", "LPN.EXE", "Long Program", ""},
      {"Mixed Bag", "PLAY.EXE", "Mixed Bag", ""},
      {"Starter (1990)", "GO.BAT", "Starter", ""},
      {"Tiny Tools/Unzipper [v2]", "UNZIP.COM", "Unzipper", ""},
      {"한글 게임/키인게임 모음집 (1992)", "GAME.EXE", "키인게임 모", ""},
  };
  return games;
}

inline void write_text(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A game program: name in its mark, EXE or COM, padded to be larger.
inline bool assemble(const std::string& source, const fs::path& file, const std::string& name, bool exe, int pad = 0,
                     const std::string& cd_file = "") {
  fs::create_directories(file.parent_path());
  std::string command = "nasm -f bin -i '" + fs::path(source).parent_path().string() + "/' -DNAME='\"" + name + "\"'" +
                        (exe ? " -DEXE" : "") + (pad > 0 ? " -DPAD=" + std::to_string(pad) : "") +
                        (cd_file.empty() ? "" : " -DCDFILE='\"" + cd_file + "\"'") + " -o '" + file.string() + "' '" +
                        source + "'";
  return std::system(command.c_str()) == 0;
}

inline void append16(std::string* bytes, unsigned value) {
  bytes->push_back(char(value & 0xFF));
  bytes->push_back(char(value >> 8 & 0xFF));
}
inline void append32(std::string* bytes, unsigned value) {
  append16(bytes, value & 0xFFFF);
  append16(bytes, value >> 16);
}

// The 40-byte header of a bitmap of width x height at 24 bits.
inline std::string dib_header(int width, int height) {
  std::string h;
  append32(&h, 40);
  append32(&h, unsigned(width));
  append32(&h, unsigned(height));
  append16(&h, 1);
  append16(&h, 24);
  for (int i = 0; i < 6; ++i) append32(&h, 0);
  return h;
}
// Rows of one colour, bottom up, padded to four bytes.
inline std::string dib_rows(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
  std::string rows;
  int row_bytes = (width * 3 + 3) / 4 * 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) rows += {char(b), char(g), char(r)};
    rows.append(size_t(row_bytes - width * 3), '\0');
  }
  return rows;
}

inline void write_bmp(const fs::path& file, int width, int height) {
  std::string pixels = dib_header(width, height) + dib_rows(width, height, 200, 0, 0);
  std::string bytes = "BM";
  append32(&bytes, unsigned(14 + pixels.size()));
  append32(&bytes, 0);
  append32(&bytes, 54);
  write_text(file, bytes + pixels);
}

// An icon file of two bitmaps, 16 and 32 pixels a side; the larger is the icon's.
inline void write_ico(const fs::path& file) {
  std::string images[2];
  int sides[2] = {16, 32};
  for (int i = 0; i < 2; ++i) {
    int s = sides[i];
    images[i] = dib_header(s, s * 2) + dib_rows(s, s, 0, 0, 200) + std::string(size_t((s + 31) / 32 * 4 * s), '\0');
  }
  std::string bytes;
  append16(&bytes, 0);
  append16(&bytes, 1);
  append16(&bytes, 2);
  unsigned offset = 6 + 2 * 16;
  for (int i = 0; i < 2; ++i) {
    bytes += {char(sides[i]), char(sides[i]), 0, 0};
    append16(&bytes, 1);
    append16(&bytes, 24);
    append32(&bytes, unsigned(images[i].size()));
    append32(&bytes, offset);
    offset += unsigned(images[i].size());
  }
  write_text(file, bytes + images[0] + images[1]);
}

inline bool write_png_of(const fs::path& file, int side) {
  Picture picture;
  picture.width = picture.height = side;
  picture.pixels.assign(size_t(side) * side, Rgba{0, 160, 0, 255});
  std::string error;
  return write_png(file.string(), picture, &error);
}

// The collection in folder. false when a tool failed (nasm, genisoimage).
inline bool make_collection(const fs::path& folder, const std::string& game_source, char cd_letter) {
  std::string cd_file = std::string(1, cd_letter) + ":\\CD.TXT";
  auto at = [&](const std::string& path) { return folder / path; };
  bool good = true;
  auto game = [&](const std::string& path, const std::string& name, bool exe, int pad = 0, const std::string& cd = "") {
    good = good && assemble(game_source, at(path), name, exe, pad, cd);
  };

  game("Alley Cat 1984/ALLEYCAT.EXE", "ALLEYCAT", true);
  game("Alley Cat 1984/CAT.COM", "CAT", false, 3000);
  write_ico(at("Alley Cat 1984/cat.ico"));

  game("Cd Quest (1995)/CDQ.COM", "CDQ", false, 0, cd_file);
  write_text(at("iso/CD.TXT"), "from the CD");
  good = good && std::system(("genisoimage -quiet -o '" + at("Cd Quest (1995)/CDQUEST.ISO").string() + "' '" +
                              at("iso").string() + "'")
                                 .c_str()) == 0;

  // The name like the folder's wins over larger programs; the decoys never.
  std::string keen4 = "Commander Keen 4 - Secret of the Oracle (1991)/";
  game(keen4 + "KEEN4E.EXE", "KEEN4", true);
  game(keen4 + "SETUP.EXE", "SETUP", true, 4000);
  write_text(at(keen4 + "INSTALL.BAT"), "@echo off\r\nsetup.exe\r\n");
  good = good && write_png_of(at(keen4 + "KEEN.PNG"), 32) && write_png_of(at(keen4 + "small.png"), 16);
  game("Commander Keen 5 [GOG]/KEEN5E.EXE", "KEEN5", true);
  game("Commander Keen 5 [GOG]/CONFIG.EXE", "CONFIG", true, 9000);
  write_bmp(at("Commander Keen 5 [GOG]/cover.bmp"), 40, 30);

  // A .cue with its track, a data track of the same ISO.
  game("Cue Game/CUE.COM", "CUE", false, 0, cd_file);
  good = good && std::system(("cp '" + at("Cd Quest (1995)/CDQUEST.ISO").string() + "' '" +
                              at("Cue Game/Game Track.bin").string() + "'")
                                 .c_str()) == 0;
  write_text(at("Cue Game/GAME.CUE"),
             "FILE \"Game Track.bin\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");

  game("Deep/Er/Still/Too Deep/DEEP.COM", "DEEP", false);
  write_text(at("Empty Folder/readme.txt"), "nothing to start\r\n");

  // A program whose name is not 8.3 cannot start inside DOSBox.
  game("Long Program Name/longprogram.exe", "LONGPROG", true, 5000);
  game("Long Program Name/LPN.EXE", "LPN", true);

  // A Windows program is an MZ file too, with a PE header after it.
  game("Mixed Bag/PLAY.EXE", "PLAY", true);
  std::string windows = "MZ";
  windows.resize(0x3C, '\0');
  windows[0x18] = 0x40;
  append32(&windows, 0x80);
  windows.resize(0x80, '\0');
  windows += std::string("PE\0\0", 4) + std::string(9000, '\0');
  write_text(at("Mixed Bag/WINGAME.EXE"), windows);

  game("Setup Only/SETUP.EXE", "SETUP", true);
  game("Setup Only/INSTALL.EXE", "INSTALL", true);

  // The batch file that starts the game; a text named .EXE is no program.
  game("Starter (1990)/MAIN.EXE", "MAIN", true);
  game("Starter (1990)/SETBLAST.EXE", "SETBLAST", true, 6000);
  write_text(at("Starter (1990)/GO.BAT"), "@echo off\r\nmain.exe /fast\r\n");
  write_text(at("Starter (1990)/README.EXE"), std::string(20000, 'r'));

  game("Tiny Tools/Unzipper [v2]/UNZIP.COM", "UNZIP", false);
  // The largest program where no name is like the folder's.
  std::string hangul = "한글 게임/키인게임 모음집 (1992)/";
  game(hangul + "GAME.EXE", "HANGUL", true, 3000);
  game(hangul + "HELP.COM", "HELP", false);
  game(hangul + "SETSOUND.EXE", "SETSOUND", true, 8000);
  fs::remove_all(at("iso"));
  return good;
}

}  // namespace dos_collection

// The background picture miboback.whf as it lies on disk: a 15-byte header
// (bytes 0-10 and 13-14 a text for a person who looks into the file), then the
// 512 x 254 picture as two halves of 127 rows, each row four plane rows
// (planes 3, 2, 1, 0) of 64 bytes. Layouts and sizes only.
#pragma once

constexpr const char* BACK_PICTURE_NAME = "miboback.whf";
constexpr int BACK_WIDTH = 512;
constexpr int BACK_HEIGHT = 254;
constexpr long BACK_HEADER_SIZE = 15;
constexpr unsigned BACK_HALF_BYTES = 32512;                               // 127 rows of 4 planes x 64 bytes
constexpr unsigned BACK_BUFFER_BYTES = 32516;                             // with the 4-byte image size prefix
constexpr long BACK_FILE_SIZE = BACK_HEADER_SIZE + 2L * BACK_HALF_BYTES;  // 65039

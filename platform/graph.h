// The drawing library: the calls of a BGI-style library over the display memory
// of vga.h, with its constants and its image layout (16-bit width - 1, 16-bit
// height - 1, then per pixel row the rows of planes 3, 2, 1, 0 of
// (width + 7) / 8 bytes each). Owns the drawing state (colour, write mode, fill).
#pragma once
#include <cstdint>

// Drivers and modes.
constexpr int DETECT = 0;
constexpr int CGA = 1;
constexpr int EGA = 3;
constexpr int HERCMONO = 7;
constexpr int VGA = 9;
constexpr int EGAHI = 1;
constexpr int VGAHI = 2;
constexpr int HERCMONOHI = 0;
constexpr int CGAC0 = 0;

// Results.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grFileNotFound = -3;
constexpr int grInvalidDriver = -4;
constexpr int grError = -11;

// Write modes for lines and putimage operations.
constexpr int COPY_PUT = 0;
constexpr int XOR_PUT = 1;
constexpr int OR_PUT = 2;
constexpr int AND_PUT = 3;
constexpr int NOT_PUT = 4;

// Fill patterns.
constexpr int EMPTY_FILL = 0;
constexpr int SOLID_FILL = 1;
constexpr int USER_FILL = 12;

// The EGA/VGA driver linked into the program, for registerbgidriver.
void EGAVGA_driver();

// Reports the adapter chosen by MIBO_ADAPTER (vga, ega, cga, hercules; vga by default).
void detectgraph(int* driver, int* mode);
// Returns the driver number (>= 0) or a negative result.
int registerbgidriver(void (*driver)());
void initgraph(int* driver, int* mode, const char* path);
int graphresult();
void closegraph();
// 1 while graphics mode is on.
int graph_active();

void cleardevice();
int getmaxx();
int getmaxy();

void setcolor(int colour);
int getcolor();
void setwritemode(int mode);
void setfillstyle(int pattern, int colour);
void setfillpattern(const char* pattern8, int colour);

void bar(int left, int top, int right, int bottom);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void putpixel(int x, int y, int colour);
unsigned getpixel(int x, int y);

unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* image);
void putimage(int left, int top, const void* image, int op);

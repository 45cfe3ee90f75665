// graphics.h - the 640 x 480, 16-colour drawing screen.
//
// What this header holds:
//   - screen size, colour indexes, fonts, text directions, justification, write modes,
//     line styles, fill styles, putimage operations
//   - start-up: initgra, initfond, closegraph
//   - drawing state: setcolor/getcolor, setbkcolor/getbkcolor, setfillstyle, setlinestyle,
//     setwritemode, getx/gety
//   - drawing: cleardevice, putpixel/getpixel, line, moveto/lineto, rectangle, bar, bar3d,
//     circle
//   - screen rectangles: imagesize, getimage, putimage
//   - text: settextjustify, settextstyle, outtextxy, textwidth, textheight
//
// Coordinates are screen pixels, x to the right from 0 to 639, y downwards from 0 to 479.
// Everything is clipped to the screen; nothing outside it is touched. Colours are indexes of
// the standard 16-colour VGA palette; the value kept in the frame buffer is the index.
// Strings drawn on the screen are bytes of code page 437 (0x8F is the Angstrom sign).
#pragma once

#include <cstddef>
#include <string>

// Screen width in pixels.
constexpr int SCREEN_W = 640;
// Screen height in pixels.
constexpr int SCREEN_H = 480;

// The 16 palette indexes.
enum colour_index : int {
  BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6, LIGHTGRAY = 7,
  DARKGRAY = 8, LIGHTBLUE = 9, LIGHTGREEN = 10, LIGHTCYAN = 11, LIGHTRED = 12,
  LIGHTMAGENTA = 13, YELLOW = 14, WHITE = 15
};

// Text fonts: the 8 x 8 bitmap font and the stroked triplex font.
enum text_font : int { DEFAULT_FONT = 0, TRIPLEX_FONT = 1 };
// Text directions: left to right, or bottom to top (turned a quarter turn anticlockwise).
enum text_direction : int { HORIZ_DIR = 0, VERT_DIR = 1 };
// Horizontal justification (LEFT/CENTER/RIGHT) and vertical (BOTTOM/CENTER/TOP).
enum text_justify : int { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };
// Write modes for lines and rectangles: overwrite, or exclusive-or of colour indexes.
enum write_mode : int { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };
// Line styles; USERBIT_LINE takes the 16-bit pattern given to setlinestyle.
enum line_style : int { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
// Line thickness in pixels.
enum line_width : int { NORM_WIDTH = 1, THICK_WIDTH = 3 };
// Fill styles: EMPTY_FILL fills with the background index 0, SOLID_FILL with the fill colour.
enum fill_style : int { EMPTY_FILL = 0, SOLID_FILL = 1 };

// Starts the graphics screen: fonts in place, screen cleared, every drawing setting at its
// start value (colour 15, background 0, solid fill 15, solid thin line, copy mode, default
// font horizontal size 1, left and top justification, pen at 0,0).
void initgra();
// initgra, then background 0, colour 14, solid one-pixel line, left and bottom justification,
// default font, horizontal, size 1.
void initfond();
// Ends graphics (the window, if any, stays until the program ends).
void closegraph();

// Sets the drawing colour (lines, outlines, text).
void setcolor(int colour);
// The drawing colour.
int getcolor();
// Sets the background colour: the colour shown for index 0.
void setbkcolor(int colour);
// The background colour.
int getbkcolor();
// Sets the fill style and colour used by bar and bar3d.
void setfillstyle(int style, int colour);
// Sets the line style, the user pattern (for USERBIT_LINE) and the thickness (1 or 3).
void setlinestyle(int style, unsigned pattern, int thickness);
// Sets COPY_PUT or XOR_PUT for line, lineto and rectangle.
void setwritemode(int mode);
// The pen position.
int getx();
// The pen position.
int gety();

// Fills the whole screen with index 0 and puts the pen at 0,0.
void cleardevice();
// Sets one pixel (always overwrites).
void putpixel(int x, int y, int colour);
// The colour index of one pixel; 0 outside the screen.
int getpixel(int x, int y);
// A line between two points, both ends included, in colour, style and write mode.
void line(int x1, int y1, int x2, int y2);
// Moves the pen.
void moveto(int x, int y);
// A line from the pen to x,y; the pen moves there.
void lineto(int x, int y);
// The outline of a rectangle, corners included.
void rectangle(int left, int top, int right, int bottom);
// A filled rectangle without outline, in the fill style and colour.
void bar(int left, int top, int right, int bottom);
// A filled rectangle with its outline in the drawing colour and a depth of `depth` pixels
// drawn up and to the right; with `top` not 0 the top face is outlined too.
void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
// A circle of `radius` pixels around x,y in the drawing colour and thickness.
void circle(int x, int y, int radius);

// Bytes needed by getimage for the rectangle (4 bytes of size, one byte per pixel).
unsigned imagesize(int left, int top, int right, int bottom);
// Copies the rectangle into `bitmap` (imagesize bytes); pixels outside the screen read as 0.
void getimage(int left, int top, int right, int bottom, void* bitmap);
// Puts an image saved by getimage with its top-left corner at x,y, combined by `op`
// (COPY_PUT, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT).
void putimage(int left, int top, const void* bitmap, int op);

// Sets the justification of outtextxy: horizontal LEFT/CENTER/RIGHT, vertical BOTTOM/CENTER/TOP.
void settextjustify(int horiz, int vert);
// Sets the font, direction and size (1 to 7) of outtextxy.
void settextstyle(int font, int direction, int size);
// Writes text at x,y in the drawing colour, placed by the justification.
void outtextxy(int x, int y, const char* text);
// The same for a string.
void outtextxy(int x, int y, const std::string& text);
// Width in pixels of the text along its direction, in the current font and size.
int textwidth(const char* text);
// Height in pixels of the text across its direction, in the current font and size.
int textheight(const char* text);

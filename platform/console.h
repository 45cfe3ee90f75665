// console.h - text output on the graphics screen in the 8 x 16 font, on the 80 x 30 cell grid.
//
// What this header holds:
//   - the cell grid size
//   - window, gotoxy, wherex, wherey: the console window and its cursor (1-based cells)
//   - textcolor, textbackground: the colours of console output
//   - cprintf, cputs, putch, clreol, clrscr: output at the cursor
//
// Each character paints its whole 8 x 16 cell: the background colour first, then the glyph
// in the text colour. Output runs to the window's right edge and goes on at the next row;
// below the window's last row the window scrolls up one row. "\r" goes back to the first
// column, "\n" goes to the first column of the next row. Text is bytes of code page 437.
#pragma once

// Columns of the cell grid.
constexpr int CELL_COLUMNS = 80;
// Rows of the cell grid.
constexpr int CELL_ROWS = 30;
// Cell width in pixels (column c starts at x = 8c).
constexpr int CELL_W = 8;
// Cell height in pixels (row r starts at y = 16r).
constexpr int CELL_H = 16;

// Sets the console window to cells left..right, top..bottom (1-based, bounds included) and
// puts the cursor at its top-left cell. A rectangle off the grid or reversed is ignored.
void window(int left, int top, int right, int bottom);
// Moves the cursor to column x, row y of the window (1-based); outside the window ignored.
void gotoxy(int x, int y);
// Cursor column within the window (1-based).
int wherex();
// Cursor row within the window (1-based).
int wherey();
// Sets the colour of console characters (start value 7).
void textcolor(int colour);
// Sets the colour painted behind console characters (start value 0).
void textbackground(int colour);
// Formatted output at the cursor (printf formats); returns the number of characters written.
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes a string at the cursor; returns the number of characters written.
int cputs(const char* text);
// Writes one character at the cursor; returns it.
int putch(int c);
// Paints the cells from the cursor to the window's right edge in the background colour.
void clreol();
// Paints the whole window in the background colour and homes the cursor.
void clrscr();

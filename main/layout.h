#pragma once
// Twips to pixels at the window's DPI: 1440 twips make one inch.
#include <windows.h>

inline int TwipsToPixels(int twips, UINT dpi) { return MulDiv(twips, int(dpi), 1440); }

// Creates or moves a child to a rectangle given in twips.
void MoveChildTwips(HWND child, int left, int top, int width, int height, UINT dpi);

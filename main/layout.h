#pragma once
// Twips to pixels at the window's DPI: 1440 twips make one inch.
#include <windows.h>

#include "core/dpi_scale.h"

inline int TwipsToPixels(int twips, UINT dpi) { return core::TwipsToPixels(twips, int(dpi)); }

// Creates or moves a child to a rectangle given in twips.
void MoveChildTwips(HWND child, int left, int top, int width, int height, UINT dpi);

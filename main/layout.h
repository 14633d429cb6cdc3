#pragma once
// Placing children in twips at the window's DPI (core::TwipsToPixels: 1440 twips make one inch).
#include <windows.h>

#include "core/dpi_scale.h"

// Creates or moves a child to a rectangle given in twips.
void MoveChildTwips(HWND child, int left, int top, int width, int height, UINT dpi);

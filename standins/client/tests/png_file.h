#pragma once
// Screenshots for people to look at.
#include <string>

#include "window_image.h"

// Writes the image as an 8-bit RGB PNG (stored deflate blocks: no compression library needed).
bool SavePng(const WindowImage& image, const std::wstring& path);

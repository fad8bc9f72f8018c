// Pictures as PNG files (libpng): 8-bit RGB, no time stamp or text chunks,
// so the same picture always gives the same bytes with the same libpng.
#pragma once

#include <optional>
#include <string>

#include "tools/pictures/screen_picture.h"

// False, with the reason in `whyNot`, when the file cannot be written.
bool writePng(const std::string& path, const Picture& picture, std::string& whyNot);

// The decoded pixels as 8-bit RGB; nothing, with the reason in `whyNot`,
// when the file is missing or is not a PNG libpng can read.
std::optional<Picture> readPng(const std::string& path, std::string& whyNot);

/*
 * Writes and reads pictures through libpng's simplified API, where one png_image carries the
 * version, size and format in and the error message out.
 */
#include "tools/pictures/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool writePng(const std::string& path, const Picture& picture, std::string& whyNot) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    whyNot = path + ": cannot be written";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_stdio(&image, file.get(), 0, picture.rgb.data(), 0, nullptr)) {
    whyNot = path + ": " + image.message;
    return false;
  }
  // Buffered bytes may meet a full disk only here, and the closer drops fclose's result.
  if (std::fflush(file.get()) != 0) {
    whyNot = path + ": cannot be written";
    return false;
  }
  return true;
}

std::optional<Picture> readPng(const std::string& path, std::string& whyNot) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    whyNot = path + ": " + image.message;
    return std::nullopt;
  }
  // Must come before the resize: PNG_IMAGE_SIZE counts bytes from this format, 3 * 2 * 3 = 18 for
  // a three by two picture.
  image.format = PNG_FORMAT_RGB;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    whyNot = path + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

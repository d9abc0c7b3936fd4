/*
 * Reads PNG screenshots into packed 8-bit RGB through libpng's simplified API, and reports whether
 * an X display is set for the windowed suites.
 */
#include "Picture.h"

#include <png.h>

#include <cstdlib>

namespace simtest {

bool readPicture(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Setting the format only after the header is read makes libpng convert any colour type to
    // three bytes a pixel, the layout Picture::at indexes.
    image.format = PNG_FORMAT_RGB;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

}  // namespace simtest

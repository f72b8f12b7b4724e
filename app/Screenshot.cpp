/*
 * Writes and reads PNG files through libpng and copies the GL framebuffer into the same kind of
 * picture: three bytes per pixel, no padding between rows, top row first. A libpng error lands in
 * OnPngError, which stores the message in the running function's pngError and jumps back to that
 * function's setjmp, where the libpng structs are destroyed and the reason is returned.
 * CaptureFramebuffer needs a GL context current on the calling thread.
 */
#include "app/Screenshot.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/GlHeaders.h"

namespace magicshop::app {
namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp; the message is kept for the caller.
void OnPngError(png_structp png, png_const_charp message) {
    // This is the address of the caller's pngError, given when the struct was created, so that
    // string has to outlive the struct.
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    // libpng does not allow an error handler to return, so this jumps to the setjmp of the call in
    // progress.
    png_longjmp(png, 1);
}
// With a handler of its own, libpng does not print its warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool Screenshot::WritePng(const std::string& path, const RgbImage& image, std::string& error) {
    // The row pointers below go straight into the pixels, so the size must match exactly: 640 by
    // 480 needs 921600 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
        error = "no picture to write";
        return false;
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string pngError;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        error = "cannot start the PNG writer";
        return false;
    }
    // The rows are filled before setjmp, so a longjmp does not skip the vector's destructor.
    // libpng asks for non-const rows although writing only reads them, hence the cast.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.At(0, y));
    // The first pass returns 0 and goes on; a libpng error in any call below returns here with 1.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot write " + path + ": " + pngError;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, and FileCloser drops the result of fclose, so a
    // full disk has to be noticed here.
    if (std::fflush(file.get()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool Screenshot::ReadPng(const std::string& path, RgbImage& image, std::string& error) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string pngError;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "cannot start the PNG reader";
        return false;
    }
    // The picture is built in a local and moved out at the end, so a failed read leaves the
    // caller's image as it was.
    RgbImage result;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = path + " is not a readable PNG: " + pngError;
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Whatever the file holds, read it as 8-bit RGB.
    png_set_strip_16(png);
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    // Brings the row layout in line with the conversions asked for above; the buffer of three
    // bytes per pixel relies on it.
    png_read_update_info(png, info);
    result.width = static_cast<int>(png_get_image_width(png, info));
    result.height = static_cast<int>(png_get_image_height(png, info));
    result.pixels.resize(static_cast<size_t>(result.width) * static_cast<size_t>(result.height) * 3);
    rows.resize(static_cast<size_t>(result.height));
    for (int y = 0; y < result.height; ++y)
        rows[static_cast<size_t>(y)] =
            &result.pixels[static_cast<size_t>(y) * static_cast<size_t>(result.width) * 3];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    image = std::move(result);
    return true;
}

RgbImage Screenshot::CaptureFramebuffer(int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    std::vector<std::uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // GL pads rows to 4 bytes by default: a row 5 pixels wide would take 16 bytes instead of 15
    // and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 3;
    // GL delivers the bottom row first, so the rows are copied in reverse: with height 3, row 0
    // comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.pixels[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    return image;
}

}  // namespace magicshop::app

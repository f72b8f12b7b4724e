#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace magicshop::app {

// An 8-bit RGB picture, rows from the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3

    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
};

// PNG files of the window's frames (through libpng). Failures are false with the reason.
class Screenshot {
public:
    static bool WritePng(const std::string& path, const RgbImage& image, std::string& error);
    static bool ReadPng(const std::string& path, RgbImage& image, std::string& error);
    // The current GL read framebuffer (the frame just drawn), turned right way up.
    static RgbImage CaptureFramebuffer(int width, int height);
};

}  // namespace magicshop::app

// PNG files for golden pictures and the gallery: 8-bit RGB, written with zlib's compress2.
//
// Pixels are 32-bit values 0x00RRGGBB, row by row from the top (the layout of a top-down 32-bit
// DIB section read as little-endian words). The reader takes what the writer writes (8-bit RGB
// or RGBA, any of the five row filters, no interlace) and refuses anything else; it checks
// every length before trusting it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HtmlPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;  // width × height, 0x00RRGGBB
    std::uint32_t at(std::int32_t x, std::int32_t y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

std::vector<std::uint8_t> htmlEncodePng(HtmlPicture const& picture);
bool htmlDecodePng(std::vector<std::uint8_t> const& bytes, HtmlPicture& picture);

bool htmlWritePng(std::string const& path, HtmlPicture const& picture);
bool htmlReadPng(std::string const& path, HtmlPicture& picture);

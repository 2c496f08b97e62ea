#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Checks, before a decoder allocates anything, that a PNG or JNG stream holds enough compressed data to
// fill the size its header declares. Only the image data chunks count: text chunks or other padding can
// make a file long without giving it a single pixel.
namespace Platform
{
/// Deflate packs at most 1032 bytes into one; the slack covers the stream's fixed parts.
constexpr std::uint64_t DEFLATE_MOST_RATIO = 1032;
constexpr std::uint64_t DEFLATE_SLACK = 1024;

/// The reason the PNG or JNG image in the _size bytes at _data cannot be as large as its header says,
/// or an empty text when it can. Streams that are neither (MNG), and damaged ones, give an empty text:
/// the decoder reports their faults.
std::string checkDeclaredSize(const std::uint8_t* _data, std::size_t _size);

/// The fewest bytes an 8 x 8 block of a JPEG scan takes is one bit: the bytes of entropy-coded data a
/// _width x _height image needs at the least.
std::uint64_t leastJpegBytes(std::uint64_t _width, std::uint64_t _height);
} // namespace Platform

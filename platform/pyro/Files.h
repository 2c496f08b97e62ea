#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What the particle kit reads: effect files through a file interface its user supplies, and the bitmaps
// embedded in them through a loader its user installs (the kit decodes no image format itself).
namespace Platform
{
/// A file the kit reads an effect from. Seek origins: 0 from the start, 1 from the position, 2 from the end.
class iPyroFile
{
public:
    virtual ~iPyroFile() = default;

    /// Reads up to _size bytes; returns how many were read (fewer at the end of the file).
    virtual long Read(void* _data, long _size) = 0;
    virtual long Write(const void* _data, long _size) = 0;
    virtual long Seek(long _offset, int _origin) = 0;
    virtual long GetPosition() = 0;
};

/// An effect file held in memory (effect text made by a program, tests).
class cPyroMemoryFile final : public iPyroFile
{
public:
    explicit cPyroMemoryFile(std::string _bytes) : m_bytes(std::move(_bytes)) {}

    long Read(void* _data, long _size) override;
    long Write(const void*, long) override { return 0; }
    long Seek(long _offset, int _origin) override;
    long GetPosition() override { return long(m_position); }

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};

/// The bytes of one bitmap embedded in an effect file, as the kit hands them to the bitmap loader.
class cPyroInput
{
public:
    cPyroInput(const std::uint8_t* _data, std::size_t _size) : m_data(_data), m_size(_size) {}

    std::size_t getSize() const { return m_size; }
    /// Copies up to _count bytes from the read position on; returns how many were copied.
    std::size_t read(void* _to, std::size_t _count);

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

/// A decoded bitmap: width x height pixels, top row first, each pixel the bytes red, green, blue, alpha.
struct sPyroBitmap
{
    int width = 0;
    int height = 0;
    std::uint32_t* pixels = nullptr; // owned by the loader until it is given back to the free function
};

/// Decodes one bitmap into _bitmap; false when it cannot (the kit then reports the bitmap as missing).
using fLoadPyroBitmap = bool (*)(cPyroInput& _input, sPyroBitmap& _bitmap);
/// Gives back the pixels of the bitmap loaded last; called before the next bitmap is loaded.
using fFreePyroBitmap = void (*)(std::uint32_t* _pixels);
} // namespace Platform

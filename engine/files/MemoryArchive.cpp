/*
 * Moves blocks of bytes into or out of memory through one transfer call, whose direction depends
 * on the class. The base class is an archive without a position: its transfer and seek do nothing,
 * and tell and size give NO_POSITION. The write archive keeps its buffer longer than the written
 * size, while the read archive works on its own copy of the bytes.
 */
#include "engine/files/MemoryArchive.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
namespace
{
constexpr UInt GROWTH_MARGIN = 256; // spares most following writes a reallocation
constexpr UInt FLAG_BIT = 4;
} // namespace

void iArch::transfer(void*, UInt) {}

UInt iArch::tell() const
{
    return NO_POSITION;
}

UInt iArch::size() const
{
    return NO_POSITION;
}

Bool iArch::atEnd() const
{
    const UInt position = tell();
    return position != NO_POSITION && position >= size();
}

void iArch::seek(UInt) {}

Bool iArch::flag() const
{
    return (m_flags & FLAG_BIT) != 0;
}

iArch& iArch::operator<<(unsigned char& _byte)
{
    transfer(&_byte, 1);
    return *this;
}

void cMemoryWriteArchive::transfer(void* _data, UInt _length)
{
    if (_length == 0)
        return;
    const std::size_t end = std::size_t{m_position} + _length;
    // Writing 10 bytes to an empty archive makes the buffer 266 long while m_size becomes 10.
    if (end > m_buffer.size())
        m_buffer.resize(end + GROWTH_MARGIN, 0);
    // Writing over earlier bytes keeps the size: after 10 bytes, a seek to 0 and 4 more, it is
    // still 10.
    if (end > m_size)
        m_size = static_cast<UInt>(end);
    std::memcpy(m_buffer.data() + m_position, _data, _length);
    m_position = static_cast<UInt>(end);
}

void cMemoryWriteArchive::seek(UInt _position)
{
    if (_position >= m_buffer.size())
        m_buffer.resize(std::size_t{_position} + GROWTH_MARGIN, 0);
    m_position = _position;
}

void cMemoryReadArchive::assign(const void* _data, UInt _size)
{
    const Byte* bytes = static_cast<const Byte*>(_data);
    m_buffer.assign(bytes, bytes + _size);
    m_size = _size;
    m_position = 0;
    m_state = READABLE;
}

void cMemoryReadArchive::transfer(void* _data, UInt _length)
{
    // The size may be set ahead of the bytes (a packet still arriving): read only what is held.
    const std::size_t held = std::min<std::size_t>(m_size, m_buffer.size());
    // With 10 bytes held and the position at 8, a request for 4 copies 2.
    const UInt count = m_position < held ? std::min<UInt>(_length, static_cast<UInt>(held - m_position)) : 0;
    if (count != 0)
    {
        std::memcpy(_data, m_buffer.data() + m_position, count);
        m_position += count;
    }
    // Compared with m_size, not with the bytes held, so a partly filled archive does not report
    // its end early.
    if (m_position == m_size)
        m_state = END_REACHED;
}

void cMemoryReadArchive::seek(UInt _position)
{
    if (_position < m_size)
        m_position = _position;
    else
        m_position = m_size == 0 ? 0 : m_size - 1;
}
} // namespace Engine

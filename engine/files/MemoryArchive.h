#pragma once
#include "engine/base/Types.h"

#include <vector>

namespace Engine
{
/// An archive moves bytes in its own direction: a write archive stores what transfer is given, a
/// read archive fills it, so one routine can both save and load an object.
class iArch
{
public:
    static constexpr UInt NO_POSITION = 0xFFFFFFFF;

    virtual ~iArch() = default;

    virtual void transfer(void* _data, UInt _length);
    virtual UInt tell() const;
    virtual UInt size() const;
    /// True when the position is at or past the size; never for an archive without a position.
    virtual Bool atEnd() const;
    virtual void seek(UInt _position);
    /// Bit 2 (value 4) of the flags word.
    virtual Bool flag() const;

    /// Moves one byte through transfer: stores it on a write archive, reads into it on a read one.
    iArch& operator<<(unsigned char& _byte);

protected:
    UInt m_flags = 0;
};

/// Keeps what is written in a growing buffer.
class cMemoryWriteArchive : public iArch
{
public:
    /// Copies the bytes at the position, growing the buffer with a margin of 256 bytes.
    void transfer(void* _data, UInt _length) override;
    UInt tell() const override { return m_position; }
    /// The written extent: the largest position + length written so far.
    UInt size() const override { return m_size; }
    /// A position at or past the buffer's end grows the buffer to position + 256 first; the size
    /// only changes when something is written.
    void seek(UInt _position) override;

    const Byte* data() const { return m_buffer.data(); }
    UInt bufferLength() const { return static_cast<UInt>(m_buffer.size()); }

protected:
    std::vector<Byte> m_buffer;
    UInt m_position = 0;
    UInt m_size = 0;
};

/// Hands out the bytes it holds; a short read leaves the rest of the caller's block unchanged.
class cMemoryReadArchive : public iArch
{
public:
    enum eState : UInt
    {
        NEW = 0,
        READABLE = 1,
        END_REACHED = 2,
    };

    cMemoryReadArchive() = default;
    cMemoryReadArchive(const void* _data, UInt _size) { assign(_data, _size); }

    /// Replaces the content; the position goes back to the start.
    void assign(const void* _data, UInt _size);

    void transfer(void* _data, UInt _length) override;
    UInt tell() const override { return m_position; }
    UInt size() const override { return m_size; }
    /// A position past the data lands on the last byte (the start when there is none).
    void seek(UInt _position) override;

    UInt getState() const { return m_state; }

protected:
    std::vector<Byte> m_buffer;
    UInt m_size = 0;
    UInt m_position = 0;
    UInt m_state = NEW;
};
} // namespace Engine

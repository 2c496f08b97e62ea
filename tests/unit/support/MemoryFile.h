#pragma once
#include "engine/files/File.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace TestSupport
{
/// A file over bytes held in memory, for readers and writers that take an iFile. Read-only unless made
/// writable; then writes overwrite and extend the bytes at the position, and _room caps the size, so
/// that a full disk can be played.
class cMemoryFile : public Engine::iFile
{
public:
    explicit cMemoryFile(std::string _bytes = std::string(), bool _writable = false,
                         std::size_t _room = std::string::npos)
        : m_bytes(std::move(_bytes)), m_writable(_writable), m_room(_room)
    {
    }

    Engine::ULong getSize() const override { return m_bytes.size(); }
    Engine::ULong seek(const Engine::Long _distance, const Engine::eSeekFrom _from) override
    {
        const Engine::Long base = _from == Engine::eSeekFrom::Begin     ? 0
                                  : _from == Engine::eSeekFrom::Current ? static_cast<Engine::Long>(m_position)
                                                                        : static_cast<Engine::Long>(m_bytes.size());
        m_position = static_cast<std::size_t>(
            std::clamp<Engine::Long>(base + _distance, 0, static_cast<Engine::Long>(m_bytes.size())));
        return m_position;
    }
    Engine::ULong read(void* _buffer, const Engine::ULong _length) override
    {
        const std::size_t count = std::min<std::size_t>(_length, m_bytes.size() - m_position);
        std::memcpy(_buffer, m_bytes.data() + m_position, count);
        m_position += count;
        return count;
    }
    Engine::ULong write(const void* _data, const Engine::ULong _length) override
    {
        if (!m_writable)
            return 0;
        const std::size_t end = std::min<std::size_t>(m_position + _length, m_room);
        const std::size_t count = end > m_position ? end - m_position : 0;
        if (m_bytes.size() < end)
            m_bytes.resize(end);
        m_bytes.replace(m_position, count, static_cast<const char*>(_data), count);
        m_position += count;
        return count;
    }
    void close() override {}
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::size_t m_position = 0;
    bool m_writable = false;
    std::size_t m_room = std::string::npos;
};
} // namespace TestSupport

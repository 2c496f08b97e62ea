#pragma once
#include "engine/files/File.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace TestSupport
{
/// A read-only file over bytes held in memory, for readers that take an iFile.
class cMemoryFile : public Engine::iFile
{
public:
    explicit cMemoryFile(std::string _bytes) : m_bytes(std::move(_bytes)) {}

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
    Engine::ULong write(const void*, const Engine::ULong) override { return 0; }
    void close() override {}

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};
} // namespace TestSupport

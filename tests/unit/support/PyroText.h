#pragma once
#include "platform/pyro/Files.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace TestSupport
{
/// A particle effect file held in a string, for handing effect text to the particle kit.
class cPyroText final : public Platform::iPyroFile
{
public:
    explicit cPyroText(std::string _bytes) : m_bytes(std::move(_bytes)) {}

    long Read(void* _data, long _size) override
    {
        const long n = std::min<long>(_size, long(m_bytes.size() - m_position));
        std::memcpy(_data, m_bytes.data() + m_position, std::size_t(n));
        m_position += std::size_t(n);
        return n;
    }
    long Write(const void*, long) override { return 0; }
    long Seek(long, int) override { return 0; }
    long GetPosition() override { return long(m_position); }

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};
} // namespace TestSupport

/*
 * Reads effect files whole into memory, parses them and keeps the results until done() or
 * destruction. The two in-memory readers here share one rule: their position never passes the end
 * of their bytes. The library also deals out emitter seeds from one base seed and a running count.
 */
#include "platform/pyro/Library.h"

#include "platform/pyro/Definition.h"
#include "platform/pyro/Exception.h"
#include "platform/pyro/ParticleFile.h"
#include "platform/pyro/Random.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Platform
{
std::size_t cPyroInput::read(void* _to, std::size_t _count)
{
    // With 10 bytes and the position at 8, asking for 4 copies 2, and the next call returns 0.
    const std::size_t n = std::min(_count, m_size - m_position);
    if (n > 0)
        std::memcpy(_to, m_data + m_position, n);
    m_position += n;
    return n;
}

namespace
{
std::uint64_t s_libraries_made = 0;
} // namespace

long cPyroMemoryFile::Read(void* _data, long _size)
{
    const std::size_t n = std::min(std::size_t(std::max(_size, 0L)), m_bytes.size() - m_position);
    if (n > 0)
        std::memcpy(_data, m_bytes.data() + m_position, n);
    m_position += n;
    return long(n);
}

long cPyroMemoryFile::Seek(long _offset, int _origin)
{
    const long base = _origin == 1 ? long(m_position) : _origin == 2 ? long(m_bytes.size()) : 0;
    // The clamp keeps the subtraction in Read from wrapping: in 10 bytes, 5 past the end lands on
    // 10.
    m_position = std::size_t(std::clamp(base + _offset, 0L, long(m_bytes.size())));
    return long(m_position);
}

cParticleLibrary::cParticleLibrary(unsigned _quads_per_batch)
    : m_quads_per_batch(_quads_per_batch), m_serial(++s_libraries_made)
{
}

// Defined here, where cParticleFile is complete, as the owning pointers in m_files need.
cParticleLibrary::~cParticleLibrary() = default;

void cParticleLibrary::init(cParticleGraphics* _graphics, unsigned _flags)
{
    if (_flags != 0)
        throw CPyroException("unknown library flags " + std::to_string(_flags));
    m_graphics = _graphics;
}

void cParticleLibrary::done()
{
    // Pointers returned by loadFile dangle from here on.
    m_files.clear();
    m_graphics = nullptr;
}

cParticleFile* cParticleLibrary::loadFile(iPyroFile& _file)
{
    // The file is read to its end in pieces; its declared size is never trusted.
    std::string bytes;
    constexpr long PIECE = 1 << 16;
    for (;;)
    {
        const std::size_t had = bytes.size();
        bytes.resize(had + PIECE);
        const long got = _file.Read(bytes.data() + had, PIECE);
        bytes.resize(had + std::size_t(std::clamp(got, 0L, PIECE)));
        if (bytes.size() > PYRO_MAX_FILE_SIZE)
            throw CPyroException("file larger than " + std::to_string(PYRO_MAX_FILE_SIZE) + " bytes");
        // A short read ends the file: 100000 bytes arrive as 65536 and 34464. A negative result
        // counts as nothing read.
        if (got < PIECE)
            break;
    }
    // Parsing comes first, so a damaged file leaves the list unchanged.
    m_files.push_back(std::make_unique<cParticleFile>(*this, parsePyroContent(bytes)));
    return m_files.back().get();
}

void cParticleLibrary::setBitmapLoader(fLoadPyroBitmap _load, fFreePyroBitmap _free)
{
    m_load_bitmap = _load;
    m_free_bitmap = _free;
}

void cParticleLibrary::setSeed(std::uint32_t _seed)
{
    m_seed = _seed;
    m_emitters_made = 0;
}

std::uint32_t cParticleLibrary::nextEmitterSeed()
{
    return pyro::cRandom::mix(m_seed * 0x2545F491u + ++m_emitters_made);
}
} // namespace Platform

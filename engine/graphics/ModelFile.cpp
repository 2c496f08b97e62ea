/*
 * Steps forward through a model file held in memory, one value or block at a time. Each read
 * checks the bytes left before it touches them or moves the position, so a cut-off file throws
 * instead of being read past its end.
 */
#include "engine/graphics/ModelFile.h"

#include "engine/base/Bytes.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"


namespace Engine
{
UInt readU32(const char* _at)
{
    return readLE32(reinterpret_cast<const Byte*>(_at));
}

void cModelReader::require(std::uint64_t _bytes) const
{
    // Compares with what is left rather than adding to the position, so a huge count cannot
    // overflow the test.
    if (_bytes > remaining())
        throw "Unexpected end of source";
}

void cModelReader::skip(std::uint64_t _bytes)
{
    require(_bytes);
    m_position += static_cast<ULong>(_bytes);
}

UInt cModelReader::readU32()
{
    require(4);
    // The qualifier is needed because the member of the same name hides the free function.
    const UInt value = Engine::readU32(m_source + m_position);
    m_position += 4;
    return value;
}

Float cModelReader::readFloat()
{
    require(4);
    const Float value = readLEFloat(reinterpret_cast<const Byte*>(m_source + m_position));
    m_position += 4;
    return value;
}

void cModelReader::readMatrix(Matrix4& _out)
{
    // Asking for all 64 bytes first leaves _out untouched when the matrix is cut short.
    require(64);
    for (Float& element : _out.m)
        element = readFloat();
}

void cModelReader::expectSentinel()
{
    if (readU32() != MODEL_SENTINEL)
        throw "Invalid resource format";
}

void cModelReader::copy(std::uint64_t _bytes, std::vector<Byte>& _out)
{
    require(_bytes);
    const auto* from = reinterpret_cast<const Byte*>(m_source + m_position);
    _out.assign(from, from + _bytes);
    m_position += static_cast<ULong>(_bytes);
}

std::vector<char> readWholeFile(const String& _name)
{
    std::unique_ptr<iFile> file = cFileManager::getInstance()->open(_name);
    std::vector<char> bytes(file->getSize());
    // Trims the buffer to the count that read returned, so a short read leaves no padding at the
    // end.
    bytes.resize(file->read(bytes.data(), bytes.size()));
    return bytes;
}
} // namespace Engine

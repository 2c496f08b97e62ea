/*
 * Moves single numbers between the level save and memory through a local four-byte buffer. The
 * readers fill the buffer with readWhole and then decode it, while the writers encode first and
 * hand the buffer to writeWhole. The explicit coding keeps the file's byte order independent of
 * the machine.
 */
#include "src/Game/SaveRecord.h"

#include "engine/base/Bytes.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"

using namespace Engine;

namespace
{
void readWhole(iFile* _file, Byte (&_bytes)[4])
{
    // The parameter is a reference to an array, so sizeof gives 4; a pointer parameter would give
    // the pointer's size.
    if (_file->read(_bytes, sizeof _bytes) != sizeof _bytes)
        throw cString("the file ends inside a record");
}

void writeWhole(iFile* _file, const Byte (&_bytes)[4])
{
    if (_file->write(_bytes, sizeof _bytes) != sizeof _bytes)
        throw cString("a record could not be written whole");
}
} // namespace

UInt readSaveUInt(iFile* _file)
{
    TRACE_BEGIN
    Byte bytes[4];
    readWhole(_file, bytes);
    return readLE32(bytes);
    TRACE_END("UInt readSaveUInt(iFile* _file)")
}

Float readSaveFloat(iFile* _file)
{
    TRACE_BEGIN
    Byte bytes[4];
    readWhole(_file, bytes);
    return readLEFloat(bytes);
    TRACE_END("Float readSaveFloat(iFile* _file)")
}

void writeSaveUInt(iFile* _file, UInt _value)
{
    TRACE_BEGIN
    Byte bytes[4];
    writeLE32(bytes, _value);
    writeWhole(_file, bytes);
    TRACE_END("void writeSaveUInt(iFile* _file, UInt _value)")
}

void writeSaveFloat(iFile* _file, Float _value)
{
    TRACE_BEGIN
    Byte bytes[4];
    writeLEFloat(bytes, _value);
    writeWhole(_file, bytes);
    TRACE_END("void writeSaveFloat(iFile* _file, Float _value)")
}

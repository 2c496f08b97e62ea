/*
 * Implements the engine's file interface on a platform file descriptor. The constructors translate
 * Win32-style flags, open the file and throw if that fails; read and write share one loop that
 * carries on after partial transfers. A negative m_descriptor marks a closed file, for which size,
 * seek, read and write return 0.
 */
#include "engine/files/RealFile.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "platform/crt/Io.h"

#include <cerrno>
#include <cstdio>

namespace Engine
{
namespace
{
// Differs from 0, which seek returns for a closed file and also for a successful move to the
// beginning.
constexpr ULong FAILED_POSITION = 0xFFFFFFFF;

Bool isTransient(int _error)
{
    return _error == EAGAIN || _error == EINTR;
}

// Repeats a read or write for the bytes still missing: the end of the file or a lasting failure
// ends it early, a transient failure is retried. Returns the bytes moved.
template <class tCall> ULong repeatTransfer(Int _descriptor, ULong _length, tCall _call)
{
    if (_descriptor < 0)
        return 0;
    ULong done = 0;
    while (done < _length)
    {
        // The callback gets the bytes already moved and asks for the rest. If 60 of 100 bytes
        // arrive first, the next call starts at offset 60 and requests 40.
        const long count = _call(done);
        if (count == 0)
            break;
        if (count < 0)
        {
            if (isTransient(errno))
                continue;
            break;
        }
        done += static_cast<ULong>(count);
    }
    // An error is not reported separately, so callers must compare this count with the length they
    // asked for.
    return done;
}
} // namespace

Int cRealFile::openDescriptor(const String& _path, const ULong _access, const ULong _creating)
{
    const Bool reads = (_access & GENERIC_READ) != 0;
    const Bool writes = (_access & GENERIC_WRITE) != 0;
    // Both access bits give read-write, the write bit alone gives write-only, and anything else
    // falls back to read-only.
    int flags = writes ? (reads ? Platform::_O_RDWR : Platform::_O_WRONLY) : Platform::_O_RDONLY;
    int permission = 0;
    if (_creating == CREATE_ALWAYS)
    {
        flags |= Platform::_O_CREAT | Platform::_O_TRUNC;
        // The permission bits matter only if the open call really creates the file.
        permission = Platform::_S_IREAD | Platform::_S_IWRITE;
    }
    // Binary mode keeps line ends untranslated, so byte counts and positions match the data on
    // disk.
    flags |= Platform::_O_BINARY;

    for (;;)
    {
        const int descriptor = Platform::_open(_path.c_str(), flags, permission);
        if (descriptor >= 0 || !isTransient(errno))
            return descriptor;
    }
}

cRealFile::cRealFile(const String& _fileName, const ULong _access, const ULong _creating)
    : m_descriptor(openDescriptor(_fileName, _access, _creating))
{
    if (m_descriptor < 0)
        throw String("Can't open file \"" + _fileName + "\".");
}

cRealFile::cRealFile(const WString& _fileName, const ULong _access, const ULong _creating)
    : m_descriptor(openDescriptor(toNarrow(_fileName), _access, _creating))
{
    // The path is narrowed just for opening; the message keeps the caller's wide name.
    if (m_descriptor < 0)
        throw WString(L"Can't open file \"" + _fileName + L"\".");
}

cRealFile::~cRealFile()
{
    close();
}

ULong cRealFile::getSize() const
{
    if (m_descriptor < 0)
        return 0;
    // The size is found by moving to the end, so the old position is saved first and restored
    // afterwards. At position 10 of a 50-byte file this returns 50 and the next read still starts
    // at 10.
    const long position = Platform::_lseek(m_descriptor, 0, SEEK_CUR);
    const long size = Platform::_lseek(m_descriptor, 0, SEEK_END);
    Platform::_lseek(m_descriptor, position, SEEK_SET);
    return size < 0 ? 0 : static_cast<ULong>(size);
}

ULong cRealFile::seek(const Long _distance, const eSeekFrom _from)
{
    if (m_descriptor < 0)
        return 0;
    int origin = SEEK_SET;
    if (_from == eSeekFrom::Current)
        origin = SEEK_CUR;
    else if (_from == eSeekFrom::End)
        origin = SEEK_END;
    // A distance of -4 from the end of a 100-byte file gives position 96.
    const long position = Platform::_lseek(m_descriptor, _distance, origin);
    return position < 0 ? FAILED_POSITION : static_cast<ULong>(position);
}

ULong cRealFile::read(void* _buffer, const ULong _length)
{
    return repeatTransfer(
        m_descriptor, _length,
        [&](ULong _done)
        { return Platform::_read(m_descriptor, static_cast<Byte*>(_buffer) + _done, _length - _done); });
}

ULong cRealFile::write(const void* _data, const ULong _length)
{
    return repeatTransfer(
        m_descriptor, _length,
        [&](ULong _done)
        { return Platform::_write(m_descriptor, static_cast<const Byte*>(_data) + _done, _length - _done); });
}

void cRealFile::close()
{
    if (m_descriptor < 0)
        return;
    // Linux frees the descriptor even when close reports EINTR, so it is given up either way.
    Platform::_close(m_descriptor);
    // Makes a second close, such as the destructor's after an explicit one, return early instead
    // of closing a number that may by then belong to another file.
    m_descriptor = -1;
}
} // namespace Engine

/*
 * Maps CRT-style file calls onto POSIX ones, translating open flags and permissions and passing
 * the rest straight through with POSIX results.
 */
#include "platform/crt/Io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace Platform
{
int _open(const char* _path, int _flags, int _permission)
{
    int flags = O_CLOEXEC;
    // The low two bits choose the access; any value but these two opens for reading.
    if ((_flags & 0x3) == _O_RDWR)
        flags |= O_RDWR;
    else if ((_flags & 0x3) == _O_WRONLY)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (_flags & _O_CREAT)
        flags |= O_CREAT;
    if (_flags & _O_TRUNC)
        flags |= O_TRUNC;

    // Read and write together give 0666, which the process's umask then narrows, to 0644 under
    // 022. It matters only when a file is created.
    mode_t mode = 0;
    if (_permission & _S_IREAD)
        mode |= S_IRUSR | S_IRGRP | S_IROTH;
    if (_permission & _S_IWRITE)
        mode |= S_IWUSR | S_IWGRP | S_IWOTH;
    return ::open(_path, flags, mode);
}

long _read(int _descriptor, void* _buffer, unsigned long _length)
{
    return ::read(_descriptor, _buffer, _length);
}

long _write(int _descriptor, const void* _data, unsigned long _length)
{
    return ::write(_descriptor, _data, _length);
}

long _lseek(int _descriptor, long _distance, int _origin)
{
    // _origin is passed on untranslated, which needs these values.
    static_assert(SEEK_SET == 0 && SEEK_CUR == 1 && SEEK_END == 2);
    return ::lseek(_descriptor, _distance, _origin);
}

int _close(int _descriptor)
{
    return ::close(_descriptor);
}

int _unlink(const char* _path)
{
    return ::unlink(_path);
}

int rename(const char* _from, const char* _to)
{
    return std::rename(_from, _to);
}
} // namespace Platform

#pragma once

// The runtime library's descriptor functions, for the engine, which may not include the system's
// headers. Failures return -1 and leave the reason in errno (<cerrno>); retrying on EAGAIN or
// EINTR is the caller's choice. Paths are narrow byte texts.
namespace Platform
{
// Open flags. Exactly one of the first three, combined with the others.
inline constexpr int _O_RDONLY = 0x0;
inline constexpr int _O_WRONLY = 0x1;
inline constexpr int _O_RDWR = 0x2;
inline constexpr int _O_CREAT = 0x10;
inline constexpr int _O_TRUNC = 0x20;
inline constexpr int _O_BINARY = 0x40; // files are always binary here; accepted for the callers' sake
// Permission of a created file (for the owner; others as the process's umask allows).
inline constexpr int _S_IREAD = 0x1;
inline constexpr int _S_IWRITE = 0x2;

int _open(const char* _path, int _flags, int _permission = 0);
/// Bytes read, 0 at the end, -1 on failure.
long _read(int _descriptor, void* _buffer, unsigned long _length);
long _write(int _descriptor, const void* _data, unsigned long _length);
/// _origin is SEEK_SET, SEEK_CUR or SEEK_END of <cstdio>; returns the new position or -1.
long _lseek(int _descriptor, long _distance, int _origin);
int _close(int _descriptor);
int _unlink(const char* _path);
/// Replaces an existing _to atomically.
int rename(const char* _from, const char* _to);
} // namespace Platform

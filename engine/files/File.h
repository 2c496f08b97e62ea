#pragma once
#include "engine/base/Types.h"

namespace Engine
{
/// Where a seek distance counts from. Other values may arrive from callers that pass raw numbers;
/// each file type says what it does with them.
enum class eSeekFrom : Int
{
    Begin = 0,
    Current = 1,
    End = 2,
};

/// An open disk file or pack member. Made by cFileManager (open, create, createUnindexed); the
/// caller owns it, and destroying it closes the file. Read and write failures show as short counts.
class iFile
{
public:
    iFile() = default;
    virtual ~iFile() = default;
    iFile(const iFile&) = delete;
    iFile& operator=(const iFile&) = delete;

    virtual ULong getSize() const = 0;
    /// Returns the new position.
    virtual ULong seek(const Long _distance, const eSeekFrom _from) = 0;
    /// Returns the number of bytes read; 0 at the end of the file.
    virtual ULong read(void* _buffer, const ULong _length) = 0;
    /// Returns the number of bytes written.
    virtual ULong write(const void* _data, const ULong _length) = 0;
    /// A second close does nothing.
    virtual void close() = 0;
};
} // namespace Engine

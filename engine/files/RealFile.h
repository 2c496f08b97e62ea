#pragma once
#include "engine/files/File.h"

namespace Engine
{
/// A file on disk, open from construction until close. Flags keep the Win32 meanings the engine's
/// callers pass.
class cRealFile : public iFile
{
public:
    static constexpr ULong GENERIC_READ = 0x80000000;
    static constexpr ULong GENERIC_WRITE = 0x40000000;
    static constexpr ULong CREATE_ALWAYS = 2; // create, or empty an existing file
    static constexpr ULong OPEN_EXISTING = 3; // any value but CREATE_ALWAYS opens an existing file only

    /// A full path or one relative to the current folder. Throws String "Can't open file \"name\"."
    cRealFile(const String& _fileName, const ULong _access, const ULong _creating);
    /// The same; throws the message as a WString.
    cRealFile(const WString& _fileName, const ULong _access, const ULong _creating);
    ~cRealFile() override;

    ULong getSize() const override;
    /// From the end the position is size + distance. Any other _from value seeks from the
    /// beginning. Returns 0xFFFFFFFF when the move fails.
    ULong seek(const Long _distance, const eSeekFrom _from) override;
    ULong read(void* _buffer, const ULong _length) override;
    ULong write(const void* _data, const ULong _length) override;
    void close() override;

private:
    /// Opens the narrow path; -1 when it cannot be opened.
    static Int openDescriptor(const String& _path, const ULong _access, const ULong _creating);

    Int m_descriptor = -1;
};
} // namespace Engine

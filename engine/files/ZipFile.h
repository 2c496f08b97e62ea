#pragma once
#include "engine/files/File.h"

#include <minizip/unzip.h>

namespace Engine
{
/// One member of a zip pack, read through minizip; it cannot be written. Also carries the pack
/// finder with which the file manager lists every pack's members.
class cZipFile : public iFile
{
public:
    using ZIP_FILE = unzFile;

    /// Opens the pack at the full path _zipDir and the member at its recorded directory position;
    /// _fileName (the member's key) is only used in messages. Throws cString; a member whose headers
    /// disagree, or whose declared size the pack cannot back (a stored member not of its packed size, a
    /// deflated one beyond deflate's ratio, anything above 256 MiB), is reported as damaged.
    cZipFile(const WString& _zipDir, const String& _fileName, const unz_file_pos* _position);
    ~cZipFile() override;

    /// The member's uncompressed size, also after close.
    ULong getSize() const override;
    /// Targets: the distance from the beginning, the current position + distance, or, from the
    /// end, size - distance (the distance counts backwards, unlike a disk file). Targets below 0 or
    /// beyond the size are clamped to the member; going back reopens the member and reads forward.
    /// Any other _from value leaves the position. Returns the new position.
    ULong seek(const Long _distance, const eSeekFrom _from) override;
    /// A read or inflate error returns 0 for that call. When a read reaches the member's end its
    /// checksum is verified, and a mismatch throws cString naming the member and the pack.
    ULong read(void* _buffer, const ULong _length) override;
    /// Writes nothing; returns 0.
    ULong write(const void* _data, const ULong _length) override;
    void close() override;

    /// Opens the pack at the narrow full path. Throws String "<path> is cannot be opened.".
    static ZIP_FILE findOpen(const String& _path);
    /// Moves to the first member; false when the pack has none. Throws a const char* on errors.
    static Bool findFirstFile(ZIP_FILE _zipFind, String& _fileName);
    /// Moves to the next member; false after the last. Names come as stored, whole at any length.
    static Bool findNextFile(ZIP_FILE _zipFind, String& _fileName);
    /// Throws cString for a null handle.
    static void findClose(ZIP_FILE _zipFind);

private:
    void openMember();
    [[noreturn]] void throwDamaged(const String& _reason);
    /// Reads and drops bytes until the read position is _target (or the member ends).
    void skipTo(ULong _target);

    ZIP_FILE m_pack = nullptr;
    ULong m_size = 0;
    ULong m_position = 0;
    Bool m_memberOpen = false;
    String m_fileName; // for messages
    String m_packPath; // UTF-8, for messages
};

/// The open function of the minizip file table: the name arrives as UTF-8; minizip's mode bits
/// choose "rb", "r+b" or "wb". Null for a null name or no mode.
void* zipOpenUtf8File(void* _opaque, const char* _filename, int _mode);
} // namespace Engine

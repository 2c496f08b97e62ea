/*
 * Streams one member of a zip pack and walks the member list of a pack, both on top of minizip.
 * Constructing an object opens the pack, jumps to the recorded directory position, checks the
 * declared sizes and opens the member. After that m_position and m_memberOpen hold the stream
 * state: read advances it, and seek is built on read, restarting the member when it has to go
 * back. The static find functions use separate handles, which the caller gets from findOpen and
 * gives back through findClose.
 */
#include "engine/files/ZipFile.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <cstdio>
#include <vector>

namespace Engine
{
namespace
{
constexpr const char* BEGIN_SEARCH_ERROR = "Pack finder raise error during begin of search.";
constexpr const char* BEGIN_SEARCH_NAME_ERROR =
    "Pack finder raise error during begin of search. (File name can't be obtained.)";
constexpr const char* SEARCH_ERROR = "Pack finder raise error during search.";
constexpr const char* SEARCH_NAME_ERROR = "Pack finder raise error during search. (File name can't be obtained.)";

// No asset comes near this; a member declaring more is damaged, whatever its packed size.
constexpr ULong MAX_MEMBER_SIZE = 256ul * 1024 * 1024;
// Deflate cannot expand data more than about 1032 times; the constant term covers the smallest streams.
constexpr ULong MAX_DEFLATE_RATIO = 1032;

// minizip cannot open an archive that is nothing but its end record at offset 0 (a pack without
// members): the finder recognises one itself and lists it as empty through this handle.
Byte g_emptyPack = 0;
// Only the address matters: the find functions compare handles with it and must do so before
// minizip is given the handle.
cZipFile::ZIP_FILE const EMPTY_PACK = &g_emptyPack;

// Accepts only a file that is one end record plus its comment, with an entry count of 0. A pack
// with a 5-byte comment must be exactly 22 + 5 = 27 bytes long.
Bool isEmptyArchive(const String& _path)
{
    constexpr std::size_t END_RECORD = 22;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(_path.c_str(), "rb"), std::fclose);
    Byte record[END_RECORD + 1];
    if (!file || std::fread(record, 1, sizeof(record), file.get()) < END_RECORD)
        return false;
    // Zip numbers are little-endian: bytes 05 00 give 5. The highest index used is 21, inside the
    // 22 bytes that the read above guarantees.
    const auto word = [&](std::size_t _at) { return record[_at] | (record[_at + 1] << 8); };
    if (record[0] != 'P' || record[1] != 'K' || record[2] != 5 || record[3] != 6 || word(10) != 0)
        return false;
    std::fseek(file.get(), 0, SEEK_END);
    return std::ftell(file.get()) == static_cast<long>(END_RECORD + word(20));
}

// The current entry's name, whole: its length is asked for first, so long names are never cut.
Bool readCurrentName(unzFile _pack, String& _name)
{
    unz_file_info info{};
    if (unzGetCurrentFileInfo(_pack, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // The extra byte leaves room for a terminator and keeps the buffer non-empty for a name of
    // length 0.
    std::vector<char> buffer(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo(_pack, &info, buffer.data(), buffer.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    _name.assign(buffer.data(), info.size_filename);
    return true;
}
} // namespace

// A constructor that throws never gets its destructor run, so the failure paths after unzOpen2
// close the pack themselves before throwing.
cZipFile::cZipFile(const WString& _zipDir, const String& _fileName, const unz_file_pos* _position)
    : m_fileName(_fileName)
{
    TRACE_BEGIN
    toUtf8(_zipDir, m_packPath);

    zlib_filefunc_def functions{};
    fill_fopen_filefunc(&functions);
    // Only the open function is replaced. The other entries stay the stdio ones, so the
    // replacement has to return a std::FILE*.
    functions.zopen_file = zipOpenUtf8File;
    functions.opaque = nullptr;

    m_pack = unzOpen2(m_packPath.c_str(), &functions);
    if (!m_pack)
        throw cString("Cant't open pack file '" + m_packPath + "'");

    // unzGoToFilePos takes a non-const pointer, hence the copy. A null _position ends in the same
    // "can't find" error as a position minizip rejects.
    unz_file_pos position{};
    if (_position)
        position = *_position;
    if (!_position || unzGoToFilePos(m_pack, &position) != UNZ_OK)
    {
        close();
        throw cString("Cant't find file '" + m_fileName + "' in the '" + m_packPath + "' pack.");
    }
    unz_file_info info{};
    if (unzGetCurrentFileInfo(m_pack, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throwDamaged("its directory entry cannot be read");
    // Readers size their buffers by getSize(): a declared size must be one the pack can back.
    std::error_code error;
    const auto packSize = std::filesystem::file_size(toNarrow(_zipDir), error);
    // The error is tested first because packSize means nothing when the query failed. For a
    // deflated member, 1000 packed bytes may declare at most 1000 * 1032 + 1032 = 1033032 bytes.
    if (error || info.compressed_size > packSize || info.uncompressed_size > MAX_MEMBER_SIZE ||
        (info.compression_method == 0 && info.uncompressed_size != info.compressed_size) ||
        (info.compression_method == Z_DEFLATED &&
         info.uncompressed_size > info.compressed_size * MAX_DEFLATE_RATIO + MAX_DEFLATE_RATIO))
        throwDamaged("it declares " + std::to_string(info.uncompressed_size) + " bytes in " +
                     std::to_string(info.compressed_size) + " packed bytes");
    m_size = info.uncompressed_size;
    openMember();
    TRACE_END("cZipFile::cZipFile(const cZipWrapper::ZIP_DIR& zip_dir, const String& file_name, const "
              "unz_file_pos* position)")
}

cZipFile::~cZipFile()
{
    close();
}

// Opens the entry minizip currently stands on and puts the position at 0. The constructor selects
// that entry once, and seek relies on it still being current when it restarts the member. On
// failure the pack is closed, so later reads return 0.
void cZipFile::openMember()
{
    const int result = unzOpenCurrentFile(m_pack);
    if (result == UNZ_BADZIPFILE)
        throwDamaged("its local header does not agree with its directory entry, or its packing method is unknown");
    if (result != UNZ_OK)
    {
        close();
        throw cString("Cant't open file '" + m_fileName + "' in the '" + m_packPath + "' pack.");
    }
    m_memberOpen = true;
    m_position = 0;
}

void cZipFile::throwDamaged(const String& _reason)
{
    // Closing leaves m_fileName and m_packPath alone, so the message can still be built
    // afterwards.
    close();
    throw cString("The file '" + m_fileName + "' in the '" + m_packPath + "' pack is damaged: " + _reason + ".");
}

ULong cZipFile::getSize() const
{
    return m_size;
}

ULong cZipFile::read(void* _buffer, const ULong _length)
{
    if (!m_pack || !m_memberOpen)
        return 0;
    TRACE_BEGIN
    const unsigned length = static_cast<unsigned>(std::min<ULong>(_length, UINT_MAX));
    // The length was capped to what an unsigned can hold, so a larger request comes back short and
    // the caller has to go by the returned count.
    const int count = unzReadCurrentFile(m_pack, _buffer, length);
    if (count < 0)
        return 0;
    m_position += static_cast<ULong>(count);
    // A zero-length read of an empty member leaves it open; the first read that asks for bytes
    // finishes it.
    if (m_position >= m_size && (count > 0 || length > 0))
    {
        // At the end the checksum can be verified: a damaged member must not read as good.
        m_memberOpen = false;
        // minizip reports a checksum mismatch only on closing a fully read member. m_memberOpen is
        // cleared beforehand so that close() does not close the member a second time after the
        // throw.
        if (unzCloseCurrentFile(m_pack) == UNZ_CRCERROR)
            throw cString("The file '" + m_fileName + "' in the '" + m_packPath +
                          "' pack is damaged: its data does not match its checksum.");
    }
    return static_cast<ULong>(count);
    TRACE_END("ULong cZipFile::read(void *_buffer, const ULong _length)")
}

ULong cZipFile::write(const void*, const ULong)
{
    return 0;
}

// Goes through read so that m_position stays right and the checksum is still verified when the
// skip reaches the end, which means it can throw. From 0 to 10000 it reads 4096, 4096 and 1808
// bytes.
void cZipFile::skipTo(ULong _target)
{
    Byte scratch[4096];
    while (m_position < _target)
    {
        const ULong chunk = std::min<ULong>(sizeof(scratch), _target - m_position);
        if (read(scratch, chunk) == 0)
            break;
    }
}

// With a size of 1000 and the position at 600, Current with -250 gives 350; that lies behind, so
// the member is reopened and 350 bytes are inflated and dropped.
ULong cZipFile::seek(const Long _distance, const eSeekFrom _from)
{
    if (!m_pack)
        return 0;
    TRACE_BEGIN
    const LongLong size = static_cast<LongLong>(m_size);
    LongLong target = 0;
    switch (_from)
    {
    case eSeekFrom::Begin:
        target = _distance;
        break;
    case eSeekFrom::Current:
        target = static_cast<LongLong>(m_position) + _distance;
        break;
    case eSeekFrom::End:
        target = size - _distance;
        break;
    default:
        return m_position;
    }
    // The target is signed up to here, so a move before the beginning shows as negative and
    // becomes 0 instead of wrapping to a huge offset.
    target = std::clamp<LongLong>(target, 0, size);
    if (static_cast<ULong>(target) == m_position)
        return m_position; // also after the member was read whole: no need to inflate it again

    // Inflated data can only be read forwards: going back starts the member again.
    if (static_cast<ULong>(target) < m_position || !m_memberOpen)
    {
        if (m_memberOpen)
            unzCloseCurrentFile(m_pack);
        // Cleared before openMember, which may fail and call close(); a flag still set would close
        // the member twice.
        m_memberOpen = false;
        openMember();
    }
    skipTo(static_cast<ULong>(target));
    // The position really reached, which is short of the target if reading stopped early.
    return m_position;
    TRACE_END("ULong cZipFile::seek(const Long _distance, const eSeekFrom _from)")
}

// Can be called repeatedly: the null handle makes the destructor's call harmless after an explicit
// close. m_size is kept for getSize.
void cZipFile::close()
{
    if (!m_pack)
        return;
    if (m_memberOpen)
        unzCloseCurrentFile(m_pack);
    m_memberOpen = false;
    unzClose(m_pack);
    m_pack = nullptr;
}

// The empty-pack test runs only after minizip has refused the file, so ordinary packs are not
// opened an extra time.
cZipFile::ZIP_FILE cZipFile::findOpen(const String& _path)
{
    ZIP_FILE pack = unzOpen(_path.c_str());
    if (!pack && isEmptyArchive(_path))
        return EMPTY_PACK;
    if (!pack)
        throw String(_path + " is cannot be opened.");
    return pack;
}

namespace
{
// After a move through the directory: false at the end of the list, else the entry's name.
Bool nameMovedEntry(unzFile _pack, int _moveResult, String& _fileName, const char* _error, const char* _nameError)
{
    // The end of the list is a normal result and has to be told apart before other codes count as
    // errors. _fileName is then left unchanged.
    if (_moveResult == UNZ_END_OF_LIST_OF_FILE)
        return false;
    if (_moveResult != UNZ_OK)
        throw _error;
    if (!readCurrentName(_pack, _fileName))
        throw _nameError;
    return true;
}
} // namespace

Bool cZipFile::findFirstFile(ZIP_FILE _zipFind, String& _fileName)
{
    if (!_zipFind)
        throw BEGIN_SEARCH_ERROR;
    if (_zipFind == EMPTY_PACK)
        return false;
    unz_global_info global{};
    if (unzGetGlobalInfo(_zipFind, &global) != UNZ_OK)
        throw BEGIN_SEARCH_ERROR;
    if (global.number_entry == 0)
        return false;
    return nameMovedEntry(_zipFind, unzGoToFirstFile(_zipFind), _fileName, BEGIN_SEARCH_ERROR, BEGIN_SEARCH_NAME_ERROR);
}

// The place in the list is kept inside the handle, so two walks over the same handle would disturb
// each other.
Bool cZipFile::findNextFile(ZIP_FILE _zipFind, String& _fileName)
{
    if (!_zipFind)
        throw SEARCH_ERROR;
    if (_zipFind == EMPTY_PACK)
        return false;
    return nameMovedEntry(_zipFind, unzGoToNextFile(_zipFind), _fileName, SEARCH_ERROR, SEARCH_NAME_ERROR);
}

void cZipFile::findClose(ZIP_FILE _zipFind)
{
    if (!_zipFind)
        throw cString("Error has occurred while closing zip find.");
    // EMPTY_PACK points at a static byte that minizip never allocated, so it must not reach
    // unzClose.
    if (_zipFind != EMPTY_PACK)
        unzClose(_zipFind);
}

void* zipOpenUtf8File(void*, const char* _filename, int _mode)
{
    const char* mode = nullptr;
    // The read test comes first because minizip opens packs for reading with READ and EXISTING
    // both set; testing EXISTING first would ask for "r+b" and fail on read-only files.
    if ((_mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
        mode = "rb";
    else if (_mode & ZLIB_FILEFUNC_MODE_EXISTING)
        mode = "r+b";
    else if (_mode & ZLIB_FILEFUNC_MODE_CREATE)
        mode = "wb";
    if (!_filename || !mode)
        return nullptr;
    WString name;
    fromUtf8(_filename, name);
    return std::fopen(toNarrow(name).c_str(), mode);
}
} // namespace Engine

#pragma once
#include "engine/base/Types.h"

namespace Engine
{
class iFile;

/// Writes _length characters as UTF-16LE code units (no count, no terminator); returns the bytes
/// the file took.
ULong writeWStringAsRaw(iFile* _file, const wchar_t* _units, const ULong _length);

/// Writes a per-user text file: the mark FF FE, then the text in UTF-16LE. The bytes go to a
/// temporary file beside it that then replaces the old copy, so a failed write keeps the old one.
/// Returns the bytes written (short when the write failed).
ULong saveWStringToFile(const String& _fileName, const WString& _text);
} // namespace Engine

// Length-prefixed strings read from untrusted bytes, and the text conversions that follow them.
// The input is a chain of strings, each preceded by one byte whose lowest bit picks the wide form.
#include "engine/base/Text.h"
#include "engine/base/Trace.h"

#include <cstdint>
#include <cstdlib>

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    String narrow;
    WString wide;
    for (std::size_t pos = 0; pos < size;)
    {
        const bool isWide = data[pos++] & 1;
        try
        {
            const ULong used = isWide ? readWStringAsPascal(data + pos, size - pos, wide)
                                      : readStringAsPascal(data + pos, size - pos, narrow);
            if (used < 4 || used > size - pos)
                std::abort(); // the reader claims bytes it was not given
            pos += used;
        }
        catch (const cString&)
        {
            break; // refused: the expected answer to a count that overruns the input
        }
    }

    // Whatever the bytes, widening and narrowing give them back up to the first zero byte.
    const String bytes(reinterpret_cast<const char*>(data), size);
    if (toNarrow(toWide(bytes)) != bytes.substr(0, bytes.find('\0')))
        std::abort();
    // UTF-16LE read and written again gives the same bytes, surrogates paired or not.
    const std::size_t even = size & ~std::size_t(1);
    if (toUtf16Le(fromUtf16Le(data, size)) != bytes.substr(0, even))
        std::abort();
    String utf8;
    toUtf8(utf8ToWide(static_cast<UInt>(size), data), utf8);
    toUtf8(wide, utf8);
    toNarrow(wide);
    return 0;
}

/*
 * Decodes a whole JPEG file into one tightly packed pixel buffer through libjpeg's usual sequence
 * of calls. A file that cannot be opened returns the default, empty result.
 */
#include "tests/unit/engine/graphics/JpegReader.h"

#include <cstdio>

#include <jpeglib.h>

namespace TestSupport
{
sDecodedJpeg decodeJpeg(const std::string& _path)
{
    sDecodedJpeg out;
    std::FILE* file = std::fopen(_path.c_str(), "rb");
    if (!file)
        return out;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // The output sizes are read after jpeg_start_decompress, which settles them.
    out.width = cinfo.output_width;
    out.height = cinfo.output_height;
    out.components = unsigned(cinfo.output_components);
    out.pixels.resize(std::size_t(out.width) * out.height * out.components);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        // libjpeg advances output_scanline after each read, so it also gives the offset of the
        // next row.
        JSAMPROW row = out.pixels.data() + std::size_t(cinfo.output_scanline) * out.width * out.components;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return out;
}
} // namespace TestSupport

// The libraries report errors by long-jumping (libpng, libjpeg with the exit
// below): each "Guarded" function sets the jump buffer itself and holds no
// object with a destructor.
#include "image_encoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace kvtool {

namespace {

void AppendPngBytes(png_structp png, png_bytep bytes, size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}

// A real callback is passed because libpng replaces a null one by its default flush, which would
// treat the io pointer as a FILE.
void FlushNothing(png_structp) {}

bool EncodePngGuarded(png_structp png, png_infop info, const PngImageSpec* spec, png_bytepp rows,
                      std::vector<uint8_t>* out)
{
    // setjmp returns 0 here first; a later libpng error jumps back with a nonzero value and ends
    // the function as a failure. It must come before the first call that can fail.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, AppendPngBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec->width), static_cast<png_uint_32>(spec->height),
                 spec->bitDepth, spec->colourType, spec->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec->palette.empty()) {
        png_color colours[256];
        const int count = static_cast<int>(spec->palette.size() / 3);
        for (int i = 0; i < count && i < 256; ++i) {
            colours[i] = {spec->palette[i * 3], spec->palette[i * 3 + 1], spec->palette[i * 3 + 2]};
        }
        png_set_PLTE(png, info, colours, count);
    }
    if (!spec->alphas.empty()) {
        // Entry i is the alpha of palette colour i; colours past the end of the list stay opaque.
        png_set_tRNS(png, info, spec->alphas.data(), static_cast<int>(spec->alphas.size()), nullptr);
    }
    png_write_info(png, info);
    // png_write_image runs the Adam7 passes itself, so rows are given whole for interlaced images
    // too.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// State the error callback reaches through client_data, so it has to stay at one address until
// jpeg_destroy_compress.
struct JpegEncodeSession {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. libjpeg expects error_exit not to
// return, hence the jump to the setjmp in EncodeJpegGuarded.
[[noreturn]] void JpegEncodeErrorExit(j_common_ptr cinfo)
{
    std::longjmp(static_cast<JpegEncodeSession*>(cinfo->client_data)->jump, 1);
}

bool EncodeJpegGuarded(JpegEncodeSession* s, const JpegImageSpec* spec, unsigned char** buffer, unsigned long* size)
{
    jpeg_compress_struct* cinfo = &s->cinfo;
    if (setjmp(s->jump)) return false;
    jpeg_create_compress(cinfo);
    // *buffer starts out null, so libjpeg allocates the memory, enlarges it as needed and stores
    // the final pointer and size when compression finishes.
    jpeg_mem_dest(cinfo, buffer, size);
    cinfo->image_width = static_cast<JDIMENSION>(spec->width);
    cinfo->image_height = static_cast<JDIMENSION>(spec->height);
    cinfo->input_components = spec->components;
    cinfo->in_color_space = spec->components == 1 ? JCS_GRAYSCALE : spec->components == 4 ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space and overwrite earlier settings, so the colour space is
    // set before this call, and quality and progression after it.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, spec->quality, TRUE);
    if (spec->progressive) jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    const size_t stride = static_cast<size_t>(spec->width) * static_cast<size_t>(spec->components);
    while (cinfo->next_scanline < cinfo->image_height) {
        // libjpeg advances next_scanline. At width 5 with 3 components the stride is 15, and row 2
        // starts at byte 30.
        JSAMPROW row = const_cast<JSAMPROW>(spec->samples.data() + cinfo->next_scanline * stride);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

int AppendGifBytes(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// Null stands for no map. The caller owns the result and frees it with GifFreeMapObject, which
// accepts null.
ColorMapObject* MakeMap(const std::vector<uint8_t>& rgb)
{
    if (rgb.empty()) return nullptr;
    const int count = static_cast<int>(rgb.size() / 3);
    std::vector<GifColorType> colours(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) colours[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
    return GifMakeMapObject(count, colours.data());
}

}  // namespace

bool EncodePng(const PngImageSpec& spec, std::vector<uint8_t>* out)
{
    out->clear();
    if (spec.height < 1 || spec.rows.size() % static_cast<size_t>(spec.height) != 0) return false;
    // The row size comes from the data, not from the format fields: 16 bytes at height 2 make rows
    // of 8.
    const size_t rowBytes = spec.rows.size() / static_cast<size_t>(spec.height);
    std::vector<png_bytep> rows(static_cast<size_t>(spec.height));
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = const_cast<png_bytep>(spec.rows.data() + i * rowBytes);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = info && EncodePngGuarded(png, info, &spec, rows.data(), out);
    png_destroy_write_struct(&png, &info);
    if (!ok) out->clear();
    return ok;
}

bool EncodeJpeg(const JpegImageSpec& spec, std::vector<uint8_t>* out)
{
    out->clear();
    if (spec.samples.size() != static_cast<size_t>(spec.width) * spec.height * spec.components) return false;
    // Zeroed so that jpeg_destroy_compress finds no memory manager to release if
    // jpeg_create_compress failed early.
    JpegEncodeSession session{};
    session.cinfo.err = jpeg_std_error(&session.errors);
    session.errors.error_exit = JpegEncodeErrorExit;
    // Set before jpeg_create_compress, which can already fail and which keeps err and client_data.
    session.cinfo.client_data = &session;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = EncodeJpegGuarded(&session, &spec, &buffer, &size);
    jpeg_destroy_compress(&session.cinfo);
    if (ok && buffer) out->assign(buffer, buffer + size);
    std::free(buffer);
    return ok;
}

bool EncodeGif(const GifImageSpec& spec, std::vector<uint8_t>* out)
{
    out->clear();
    if (spec.indices.size() != static_cast<size_t>(spec.width) * spec.height) return false;
    int error = 0;
    GifFileType* gif = EGifOpen(out, AppendGifBytes, &error);
    if (!gif) return false;
    // Selects GIF89a, which the transparency extension needs. The version goes out with the screen
    // descriptor, so it must be chosen first.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(spec.globalMap);
    ColorMapObject* local = MakeMap(spec.localMap);
    bool ok = EGifPutScreenDesc(gif, spec.canvasWidth, spec.canvasHeight, 8, 0, global) == GIF_OK;
    // A control block applies to the image that follows it, so it precedes the image descriptor.
    if (ok && spec.transparentIndex >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = spec.transparentIndex;
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK;
    }
    if (ok) ok = EGifPutImageDesc(gif, spec.left, spec.top, spec.width, spec.height, spec.interlaced, local) == GIF_OK;
    // Interlaced images are stored in four passes of rows.
    static const int kStart[] = {0, 4, 2, 1};
    static const int kStep[] = {8, 8, 4, 2};
    const int passes = spec.interlaced ? 4 : 1;
    // With height 10 the interlaced passes store rows 0 8, then 4, then 2 6, then 1 3 5 7 9, while
    // indices itself stays in top-to-bottom order.
    for (int pass = 0; ok && pass < passes; ++pass) {
        const int start = spec.interlaced ? kStart[pass] : 0;
        const int step = spec.interlaced ? kStep[pass] : 1;
        for (int y = start; ok && y < spec.height; y += step) {
            auto* row = const_cast<GifPixelType*>(spec.indices.data() + static_cast<size_t>(y) * spec.width);
            ok = EGifPutLine(gif, row, spec.width) == GIF_OK;
        }
    }
    // Writes the trailer and releases gif, so it runs after an earlier failure too, and can itself
    // fail.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    // giflib made its own copies of the maps, so these are still ours to free.
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    if (!ok) out->clear();
    return ok;
}

}  // namespace kvtool

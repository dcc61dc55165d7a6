// JPEG decoding with libjpeg (interface 62) from memory.
//
// libjpeg's standard error manager ends the process on a fatal error; here
// its exit formats the message and long-jumps back to the guarded function
// that is running. The "Guarded" functions set the jump buffer themselves and
// hold no object with a destructor; allocation, clean-up and the runtime
// error happen in Jpeg_Decode after they have returned.
#include "gfx/image_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "core/memory_manager.h"
#include "gfx/image_limits.h"
#include "vm/runtime_error.h"

namespace {

// A progressive file costs a pass over the whole image per scan; real files
// have a few dozen at most.
constexpr int kMaxScans = 1000;

enum Status { kDecoded, kNoImage, kFatal };

struct JpegSession {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct SessionDelete {
    void operator()(JpegSession* session) const
    {
        jpeg_destroy_decompress(&session->cinfo);
        delete session;
    }
};

JpegSession* SessionOf(j_common_ptr cinfo)
{
    return static_cast<JpegSession*>(cinfo->client_data);
}

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo)
{
    JpegSession* session = SessionOf(cinfo);
    (*cinfo->err->format_message)(cinfo, session->message);
    std::longjmp(session->jump, 1);
}

void JpegProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxScans) return;
    JpegSession* session = SessionOf(cinfo);
    std::snprintf(session->message, sizeof session->message, "JPEG has more than %d scans", kMaxScans);
    std::longjmp(session->jump, 1);
}

// The memory source: the whole image is one buffer from the start.
void JpegSrc_InitSource(j_decompress_ptr) {}
void JpegSrc_TermSource(j_decompress_ptr) {}

// Called only when the data has run out: supplies an end-of-image marker so
// a truncated image ends (with a warning) instead of reading past it.
boolean JpegSrc_FillInputBuffer(j_decompress_ptr cinfo)
{
    static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

void JpegSrc_SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    if (static_cast<unsigned long>(count) >= src->bytes_in_buffer) {
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
        return;
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

Status BeginGuarded(JpegSession* session, const uint8_t* source, size_t size)
{
    j_decompress_ptr cinfo = &session->cinfo;
    if (setjmp(session->jump)) return kFatal;
    jpeg_create_decompress(cinfo);
    session->progress.progress_monitor = JpegProgress;
    cinfo->progress = &session->progress;

    auto* src = static_cast<jpeg_source_mgr*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    src->next_input_byte = source;
    src->bytes_in_buffer = size;
    src->init_source = JpegSrc_InitSource;
    src->fill_input_buffer = JpegSrc_FillInputBuffer;
    src->skip_input_data = JpegSrc_SkipInputData;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = JpegSrc_TermSource;
    cinfo->src = src;

    int header = jpeg_read_header(cinfo, FALSE);
    while (header == JPEG_HEADER_TABLES_ONLY) header = jpeg_read_header(cinfo, FALSE);
    if (header != JPEG_HEADER_OK) return kNoImage;
    if (!Image_SizeAllowed(cinfo->image_width, cinfo->image_height)) return kNoImage;
    // Whole-image buffers (progressive files) stay within what the pixels
    // themselves may take; beyond that the library fails instead.
    cinfo->mem->max_memory_to_use = static_cast<long>(Image_MaxPixels() * 8 + (16 << 20));
    if (!jpeg_start_decompress(cinfo)) return kNoImage;
    return kDecoded;
}

Status ReadRowsGuarded(JpegSession* session, uint8_t* pixels)
{
    j_decompress_ptr cinfo = &session->cinfo;
    if (setjmp(session->jump)) return kFatal;
    const JDIMENSION width = cinfo->output_width;
    const int components = cinfo->output_components;
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                 width * static_cast<JDIMENSION>(components), 1);
    while (cinfo->output_scanline < cinfo->output_height) {
        uint8_t* out = pixels + static_cast<size_t>(cinfo->output_scanline) * width * 4;
        if (jpeg_read_scanlines(cinfo, row, 1) != 1) return kNoImage;
        const JSAMPLE* in = row[0];
        for (JDIMENSION x = 0; x < width; ++x, out += 4) {
            if (components == 1) {
                out[0] = out[1] = out[2] = in[x];
                out[3] = 255;
            } else if (components == 3) {
                out[0] = in[x * 3];
                out[1] = in[x * 3 + 1];
                out[2] = in[x * 3 + 2];
                out[3] = 255;
            } else if (components == 4) {
                std::memcpy(out, in + x * 4, 4);
            }
        }
    }
    jpeg_finish_decompress(cinfo);
    return kDecoded;
}

}  // namespace

uint8_t* Jpeg_Decode(const uint8_t* source, size_t size, int32_t* width, int32_t* height)
{
    *width = 0;
    *height = 0;
    if (!source) size = 0;
    std::unique_ptr<JpegSession, SessionDelete> session(new JpegSession());
    session->cinfo.err = jpeg_std_error(&session->errors);
    session->errors.error_exit = JpegErrorExit;
    session->cinfo.client_data = session.get();

    Status status = BeginGuarded(session.get(), source, size);
    uint8_t* pixels = nullptr;
    if (status == kDecoded) {
        const JDIMENSION w = session->cinfo.output_width;
        const JDIMENSION h = session->cinfo.output_height;
        if (!Image_SizeAllowed(w, h)) {
            status = kNoImage;
        } else {
            pixels = static_cast<uint8_t*>(KV_ALLOC(static_cast<size_t>(w) * h * 4, true));
            status = pixels ? ReadRowsGuarded(session.get(), pixels) : kNoImage;
            *width = static_cast<int32_t>(w);
            *height = static_cast<int32_t>(h);
        }
    }
    if (status == kDecoded) return pixels;
    KV_FREE(pixels);
    *width = 0;
    *height = 0;
    if (status == kFatal) {
        const std::string message = session->message;
        session.reset();
        RaiseRuntimeError("%s", message.c_str());
    }
    return nullptr;
}

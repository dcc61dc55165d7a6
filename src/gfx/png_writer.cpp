// The PNG file writer: libpng encodes into a save-area file handle, which
// is saved when the encoding is done.
//
// libpng reports errors by long-jumping to the frame that set its jump
// buffer: the stages run in WriteStagesGuarded, which holds no object with a
// destructor; the row array and the file live in the caller.
#include "gfx/png_writer.h"

#include <png.h>

#include <vector>

#include "core/console.h"
#include "data/file_handles.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"

namespace {

// Messages of the stages, in order; index 0 is unused (success).
const char* const kStageMessages[] = {
    "",
    "[write_png_file] Error during init_io\n",
    "[write_png_file] Error during writing header\n",
    "[write_png_file] Error during writing bytes",
    "[write_png_file] Error during end of write",
};

bool AppendToFile(LoadSaveFile* file, const uint8_t* bytes, size_t count) noexcept
{
    try {
        return LoadSaveFile_Write(bytes, 1, count, file) == static_cast<int64_t>(count);
    } catch (...) {
        return false;
    }
}

void WriteToFile(png_structp png, png_bytep bytes, size_t count)
{
    // The handle grows in memory; a failed write becomes a libpng error.
    if (!AppendToFile(static_cast<LoadSaveFile*>(png_get_io_ptr(png)), bytes, count)) {
        png_error(png, "cannot write the PNG bytes");
    }
}

void FlushNothing(png_structp) {}

// 0 when every stage ran, else the stage that failed.
int WriteStagesGuarded(png_structp png, png_infop info, LoadSaveFile* file, png_bytepp rows, int32_t width,
                       int32_t height)
{
    volatile int stage = 1;
    if (setjmp(png_jmpbuf(png))) return stage;
    png_set_write_fn(png, file, WriteToFile, FlushNothing);
    stage = 2;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    stage = 3;
    png_write_image(png, rows);
    stage = 4;
    png_write_end(png, nullptr);
    return 0;
}

}  // namespace

bool write_png_file(const std::string& fileName, const uint8_t* pixels, int32_t width, int32_t height)
{
    std::string path;
    if (!File_ResolveSave(fileName.c_str(), &path)) return false;
    if (!pixels || width < 1 || height < 1) return false;
    FilePathDir(path.c_str());
    LoadSaveFile* file = LoadSaveFile_Open(path.c_str(), "wb");
    if (!file) return false;
    // Saved below, so that a failed save answers false.
    file->writeBack = false;

    bool ok = false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png) {
        DebugConsole->Output("%s", "[write_png_file] png_create_write_struct failed\n");
    } else if (!info) {
        DebugConsole->Output("%s", "[write_png_file] png_create_info_struct failed\n");
    } else {
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        std::vector<png_bytep> rows(static_cast<size_t>(height));
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = const_cast<png_bytep>(pixels + i * rowBytes);
        const int failed = WriteStagesGuarded(png, info, file, rows.data(), width, height);
        if (failed) {
            DebugConsole->Output("%s", kStageMessages[failed]);
        } else {
            ok = File_SaveToSaveArea(path.c_str(), file->Data(), static_cast<size_t>(file->UsedSize()));
        }
    }
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    LoadSaveFile_Close(file);
    return ok;
}

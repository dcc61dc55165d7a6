// libFuzzer target over the image readers: BMP files read by
// TBitmap::LoadFromStream and 32-bit image records read by
// CBitmap32::InitFromStream. Any input must end in an image or an empty one,
// never a crash, a read outside the input or an allocation out of proportion
// to it; whatever was read then goes through the image operations.
//
// Input layout:
//   byte 0   bit 0 clear: the rest is a BMP file; set: a CBitmap32 record.
//            bits 1, 2, 3: remove background, smooth, keep alpha when a
//            TBitmap becomes a CBitmap32
//   byte 1.. the stream's bytes
// The bytes are copied into a block of exactly their size, so a read past the
// end is a sanitizer report.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/console.h"
#include "core/stream.h"
#include "gfx/bitmap32.h"
#include "gfx/bitmap_tbitmap.h"
#include "gfx/image_limits.h"

namespace {

void Exercise(CBitmap32& image)
{
    image.GetOpaqueBounds();
    auto rgb = image.ToTBitmap24();
    auto rgba = image.ToTBitmap32();
    CBitmap32 again;
    again.InitFromTBitmapAlpha(rgba.get(), true, true);
    image.SetAlphaFromBitmap(&again);
    CBitmap32 part;
    part.InitSubImage(image, 1, 1, image.GetWidth() - 1, image.GetHeight() - 1);
    part.Resize(3, 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    static DummyConsole quiet;
    DebugConsole = &quiet;  // the inflater reports every nested stream
    Image_SetMaxPixels(1 << 20);  // a claimed size never costs more than 4 MiB

    const uint8_t mode = data[0];
    std::vector<uint8_t> bytes(data + 1, data + size);
    CStream stream;
    stream.SetNotOwned(true);
    stream.Attach(bytes.empty() ? nullptr : bytes.data(), bytes.size());

    CBitmap32 image;
    if (mode & 1) {
        image.InitFromStream(&stream);
    } else {
        TBitmap bitmap;
        bitmap.LoadFromStream(&stream);
        TBitmap copy;
        copy.Assign(&bitmap);
        image.InitFromTBitmap(&copy, (mode & 2) != 0, (mode & 4) != 0, (mode & 8) != 0);
    }
    Exercise(image);
    return 0;
}

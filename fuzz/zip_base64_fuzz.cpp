// libFuzzer target over the two readers of packed text and archives: Base64
// text and zip archives. Every input must end in decoded bytes or a refusal,
// never a crash, a write outside the decoder's buffer or a file outside the
// extraction folder.
//
// Input layout:
//   byte 0 bit 0 clear  the rest is Base64 text (cut at its first zero byte):
//                       its decoded length, then a decode into buffers of
//                       that length, of a smaller capacity (from byte 0's high
//                       bits) with and without the terminator; decoded bytes
//                       encode again to the text's alphabet prefix
//   byte 0 bit 0 set    the rest is a zip archive, extracted into a folder of a
//                       throw-away save area; afterwards nothing may exist in
//                       that save area outside the folder
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/base64.h"
#include "core/console.h"
#include "data/file_sandbox.h"
#include "data/zip_unzip.h"

namespace {

void RunBase64(const uint8_t* data, size_t size, uint8_t head)
{
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    const int32_t length = Base64_DecodedLength(text.c_str());
    const int32_t capacity = length > 0 ? length : 1;
    // Exactly the capacity: ASan reports any byte written past it.
    std::vector<uint8_t> exact(size_t(capacity) + 1);
    Base64_Decode(text.c_str(), capacity + 1, exact.data(), true);
    const int32_t small = head >> 1;
    std::vector<uint8_t> shortBuffer(static_cast<size_t>(small));
    Base64_Decode(text.c_str(), small, shortBuffer.data(), false);
    Base64_Decode(text.c_str(), small, shortBuffer.data(), true);

    // The alphabet prefix decodes to whole bytes that encode back to it when
    // it is a whole number of groups.
    size_t prefix = 0;
    while (prefix < text.size() && (std::isalnum(static_cast<unsigned char>(text[prefix])) || text[prefix] == '+' ||
                                    text[prefix] == '/'))
        ++prefix;
    prefix -= prefix % 4;
    if (prefix == 0) return;
    const std::string whole = text.substr(0, prefix);
    std::vector<uint8_t> bytes(prefix / 4 * 3);
    Base64_Decode(whole.c_str(), int32_t(bytes.size()), bytes.data(), false);
    std::vector<char> again(prefix + 1);
    Base64_Encode(bytes.data(), int32_t(bytes.size()), again.data());
    if (whole != again.data()) std::abort();
}

// The save area, archive and folder live as long as the process, in the
// temporary folder TMPDIR names; the end of the run removes them.
struct Area {
    std::string root, save, archive, dest;
    Area()
    {
        std::string folder = std::filesystem::temp_directory_path() / "zip_base64_fuzz.XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) std::abort();
        root = folder;
        save = root + "/save";
        archive = root + "/game/input.zip";
        dest = save + "/out";
        std::filesystem::create_directories(root + "/game");
        std::filesystem::create_directories(save);
        setenv("KORVELT_SAVE_DIR", save.c_str(), 1);
        FileSandbox_Reset();
        FileSandbox_SetDataFile((root + "/game/data.win").c_str());
        static DummyConsole quiet;
        DebugConsole = &quiet;
        OutputConsole = &quiet;
    }
    ~Area()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

void RunZip(const uint8_t* data, size_t size)
{
    static Area area;
    FILE* f = std::fopen(area.archive.c_str(), "wb");
    if (f == nullptr) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    // Standard output carries the short-read lines; keep it quiet.
    ZipUnzip(area.archive.c_str(), area.dest.c_str());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(area.save, error)) {
        if (entry.path() != area.dest) std::abort();  // something escaped the folder
    }
    if (std::filesystem::exists(area.root + "/x", error)) std::abort();
    std::filesystem::remove_all(area.dest, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    if (data[0] & 1) {
        RunZip(data + 1, size - 1);
    } else {
        RunBase64(data + 1, size - 1, data[0]);
    }
    return 0;
}

// Seeds of zip_base64_fuzz: base64 texts and small archives made with libzip (folders, an empty file,
// nested names, a stored entry).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <zip.h>

#include "seed_writer.h"

namespace {

// Byte 0 clear: Base64 text; set: an archive.
const char* const kBase64Seeds[] = {"", "Zg==", "Zm8", "Zm9vYmFy", "Zm9v\nYmFy", "Zm9v=YmFy", "////", "A"};

// Text seeds are put together in memory, while each archive is built on disk in a scratch file,
// read back and saved behind its leading byte. The first failure that is checked ends the run with
// false.
bool WriteZipBase64Seeds(const std::filesystem::path& folder)
{
    int n = 0;
    for (const char* text : kBase64Seeds) {
        const std::string bytes = std::string(1, '\x10') + text;
        if (!WriteSeedFile(folder / ("base64_" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    }
    const std::filesystem::path scratch = folder / "scratch.zip";
    for (int variant = 0; variant < 3; ++variant) {
        int error = 0;
        // Truncating drops the entries of the previous variant, since all variants share this
        // path.
        zip_t* archive = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (archive == nullptr) return false;
        static const char kText[] = "some text that compresses, some text that compresses";
        zip_dir_add(archive, "a/", 0);
        // The last 0 given to zip_source_buffer leaves the buffer with the caller, and libzip
        // reads it as late as zip_close, so the text has to outlive that call.
        zip_file_add(archive, "a/b.txt", zip_source_buffer(archive, kText, sizeof kText - 1, 0), 0);
        if (variant >= 1) zip_file_add(archive, "empty", zip_source_buffer(archive, "", 0, 0), 0);
        if (variant == 2) {
            const zip_int64_t stored = zip_file_add(archive, "s/t/u.bin", zip_source_buffer(archive, kText, 9, 0), 0);
            zip_set_file_compression(archive, zip_uint64_t(stored), ZIP_CM_STORE, 0);
        }
        // The archive reaches the disk here, so it can be read back only after this succeeds.
        if (zip_close(archive) != 0) return false;
        std::ifstream in(scratch, std::ios::binary);
        const std::string bytes = "\x01" + std::string(std::istreambuf_iterator<char>(in), {});
        if (!WriteSeedFile(folder / ("zip_" + std::to_string(variant)), bytes.data(), bytes.size())) return false;
    }
    // The scratch file lies in the seed folder and would otherwise stay there as one more input.
    std::filesystem::remove(scratch);
    return true;
}

const SeedWriterRegistration kRegistration("zip_base64_fuzz", WriteZipBase64Seeds);

}  // namespace

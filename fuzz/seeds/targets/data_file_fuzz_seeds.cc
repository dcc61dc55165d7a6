// Seeds of data_file_fuzz: small valid game data files of each code format, made by the data-file writer.
#include <cstdio>
#include <string>

#include "seed_writer.h"
#include "data_file_writer.h"

namespace {

bool WriteDataFileSeeds(const std::filesystem::path& folder)
{
    const char* listing = "push.i 5\npop.v.i self.score\npush.v self.score\npush.v global.lives\ncall.i sqrt, 1\npopz.v\n";
    for (uint8_t version : {uint8_t(8), uint8_t(14), uint8_t(17)}) {
        kvtool::DataFileWriter w;
        w.header.version = version;
        w.header.roomOrder = {0, 1};
        kvtool::CodeSpec code{"zsl_Script_main", version >= 15 ? listing : "push.i.w 5\npop.v.i self.score\n", 1, 0, {"i"}};
        std::string error;
        const int32_t index = w.AddCode(code, &error);
        if (index < 0) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        w.AddScript("main", index);
        w.AddGlobalInit(index);
        w.AddTexture(1, 0, {0x89, 'P', 'N', 'G'});
        kvtool::TexturePageSpec page;
        page.fields[10] = 0;
        w.AddTexturePage(page);
        std::vector<uint8_t> bytes;
        if (!w.Build(&bytes, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        if (!WriteSeedFile(folder / ("seed" + std::to_string(version) + ".win"), bytes.data(), bytes.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("data_file_fuzz", WriteDataFileSeeds);

}  // namespace

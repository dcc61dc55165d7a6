// Writes the fuzzer's seed corpus: small valid game data files of both code
// formats, made by the data-file writer. Usage: fuzz_seeds <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "data_file_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const char* listing = "push.i 5\npop.v.i self.score\npush.v self.score\npush.v global.lives\ncall.i sqrt, 1\npopz.v\n";
    int written = 0;
    for (uint8_t version : {uint8_t(8), uint8_t(14), uint8_t(17)}) {
        kvtool::DataFileWriter w;
        w.header.version = version;
        w.header.roomOrder = {0, 1};
        kvtool::CodeSpec code{"zsl_Script_main", version >= 15 ? listing : "push.i.w 5\npop.v.i self.score\n", 1, 0, {"i"}};
        std::string error;
        const int32_t index = w.AddCode(code, &error);
        if (index < 0) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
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
            return 1;
        }
        std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(version) + ".win", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ++written;
    }
    return written == 3 ? 0 : 1;
}

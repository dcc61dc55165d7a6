// The process entry: hands the command line to the runtime.
#include <cstdio>
#include <cstring>

#include "game/entry.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("korvelt %s\n", KORVELT_VERSION);
            return 0;
        }
    }
    return Game_Main(argc, argv);
}

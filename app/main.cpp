// The process entry: answers --version and --help itself, else hands the
// command line to the runtime.
#include <cstdio>
#include <cstring>

#include "game/command_line.h"
#include "game/entry.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("korvelt %s\n", KORVELT_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(CommandLine_Usage().c_str(), stdout);
            return 0;
        }
    }
    // Started with nothing to play: say how to give a game.
    if (argc <= 1 && !Entry_HasDefaultGameFile()) {
        std::fputs(CommandLine_Usage().c_str(), stdout);
        return 1;
    }
    return Game_Main(argc, argv);
}

#include "game/data_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/header_flags.h"
#include "core/memory_manager.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "data/ini_file.h"
#include "game/asset_tags.h"
#include "game/builtin_vars_env.h"
#include "game/chunk_dispatch.h"
#include "game/code_tables.h"
#include "game/command_line.h"
#include "game/debug_info.h"
#include "game/gen8.h"
#include "game/header_flags.h"
#include "game/init_functions.h"
#include "game/language_table.h"
#include "game/options_ini.h"
#include "game/run_state.h"
#include "gfx/texture_table.h"
#include "input/dialog_requests.h"
#include "input/virtual_keys.h"
#include "platform/dialogs.h"
#include "physics/physics_assert.h"
#include "platform/files.h"
#include "sprite/background_table.h"
#include "sprite/font_table.h"
#include "sprite/sprite_table.h"

LoadedGameData g_GameData;

std::string DataFile_Error(const char* tag, size_t offset, const char* what)
{
    char text[256];
    std::snprintf(text, sizeof text, "%.4s chunk at offset %zu: ", tag, offset);
    return text + std::string(what);
}

bool DataFile_Fail(std::string* error, const char* tag, size_t offset, const char* what)
{
    if (error) *error = DataFile_Error(tag, offset, what);
    return false;
}

std::string DataFile_ContainerProblem(const uint8_t* bytes, size_t size)
{
    if (size == 0) return "the file is empty";
    if (size < 8) return "the file is cut short: " + std::to_string(size) + " bytes, less than a FORM header";
    if (std::memcmp(bytes, "FORM", 4) != 0) return "its first four bytes are not \"FORM\"";
    const uint64_t said = ReadLE32(bytes + 4);
    if (said != size - 8) {
        return "its FORM size says " + std::to_string(said) + " bytes follow the header, the file holds " +
               std::to_string(size - 8) + (said > size - 8 ? " (cut short)" : "");
    }
    return {};
}

bool ChunkWalker::Next(ChunkRef* chunk, std::string* error)
{
    if (!image_ || offset_ >= size_) return false;
    if (size_ - offset_ < 8) {
        *error = DataFile_Error("FORM", offset_, "chunk header cut short at the end of the file");
        return false;
    }
    ChunkRef c;
    std::memcpy(c.tag, image_ + offset_, 4);
    c.tagWord = ReadLE32(image_ + offset_);
    c.offset = offset_;
    c.data = offset_ + 8;
    c.size = ReadLE32(image_ + offset_ + 4);
    if (c.size > size_ - c.data) {
        *error = DataFile_Error(c.tag, c.offset, "chunk size runs past the end of the file");
        return false;
    }
    offset_ = c.data + c.size;
    *chunk = c;
    return true;
}

namespace {

// "options.ini" beside the game data file, cut after the last '/' (else '\').
std::string OptionsIniPath(const char* path)
{
    std::string ini = path;
    size_t cut = ini.find_last_of('/');
    if (cut == std::string::npos) cut = ini.find_last_of('\\');
    return (cut == std::string::npos ? std::string(".") : ini.substr(0, cut)) + "/options.ini";
}

// The path with everything from its last '.' replaced by ".qvdebug". Only a
// '.' of the file name counts: one in a folder's name ("../game/data") would
// name a file elsewhere.
std::string DebugInfoPath(const char* path)
{
    std::string debug = path;
    const size_t dot = debug.find_last_of('.');
    const size_t separator = debug.find_last_of("/\\");
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) debug.resize(dot);
    return debug + ".qvdebug";
}

void ReadOptionsIniBeside(const std::string& ini)
{
    g_GameData.optionsIniPath = ini;
    StartupConsole->Output("Checking if INIFile exists at %s\n", ini.c_str());
    if (!File_ExistsUtf8(ini.c_str())) return;
    StartupConsole->Output("INIFile %s Exists, loading....\n", ini.c_str());
    // Read as it lies beside the game: the save area is not known yet.
    size_t size = 0;
    char* text = Platform_ReadWholeFile(ini.c_str(), &size);
    g_GameData.optionsIni = new IniFile();
    IniFile_OpenFromText(g_GameData.optionsIni, text ? text : "");
    if (text) MemoryManager::Free(text);
    IO_LoadVirtualButtons(g_GameData.optionsIni);
    LoadOptionsIni(g_GameData.optionsIni);
}

void ApplyHeader(const GEN8Header& h)
{
    g_GameData.headerRead = true;
    g_GameData.formatVersion = h.version;
    g_GameData.debuggerDisabled = h.debuggerDisabled != 0;
    g_GameData.gameName = h.gameName ? h.gameName : "Default";
    g_GameData.projectName = h.projectName ? h.projectName : "";
    g_GameData.gameId = h.gameId;
    if (h.version >= 10 && h.displayName) g_GameData.displayName = h.displayName;
    g_GameData.optionFlags = h.optionFlags;
    g_GameData.steamAppId = h.steamAppId;
    g_GameData.debuggerPort = h.debuggerPort;
    if (h.hasWindow) {
        g_GameData.windowWidth = h.windowWidth;
        g_GameData.windowHeight = h.windowHeight;
        g_GameData.infoFlags = g_CommandLine.inAWindow ? (h.infoFlags & ~kInfoFullScreen) : h.infoFlags;
        if (h.infoFlags & kInfoSteam) SteamFlag = true;
        InfoFlag15 = (h.infoFlags & kInfoObjectModel) != 0;
    }
    g_GameData.format15 = h.version >= 15;
    // The save area follows from the header; the registration below loads the
    // high-score table and the achievement cache from it, whatever the
    // current folder.
    FileSandbox_SetSaveName(g_GameData.projectName.c_str(), (g_GameData.infoFlags & kInfoRoamingSave) != 0);
    StartupConsole->Output("InitZSLFunctions\n");
    GameVersion2Flag = h.Version2();
    g_GameData.version2 = GameVersion2Flag;
    InitFunctions();
}

bool ScanError(const std::string& error)
{
    g_GameData.loadError = error;
    DebugConsole->Output("Error on load\n%s\n", error.c_str());
    return false;
}

}  // namespace

bool TrovikLoadGame()
{
    StartupConsole->Output("TrovikLoadGame: %s\n", GameFilePath ? GameFilePath : "");
    bool inBundle = true;
    if (GameFilePath && *GameFilePath) {
        InitWorkingDirectory(GameFilePath);
        if (!File_ExistsUtf8(GameFilePath)) {
            StartupConsole->Output("not in bundle\n");
            inBundle = false;
        }
    } else {
        char chosen[2048];
        if (g_CommandLine.headless || !ShowOpenGameDialog(chosen, sizeof chosen)) {
            Platform_ShowMessage("No game data file: give one with -game <file>, or put data.win beside the program.");
            return false;
        }
        RunState_SetGameFilePath(chosen);
    }
    StartupConsole->Output("TrovikLoadGame() - %s\n", GameFilePath);
    ReadOptionsIniBeside(OptionsIniPath(GameFilePath));
    // Debug mode ("-debug" or the "Debug" key): failed physics checks raise.
    if (g_CommandLine.debugMode) Physics_InstallAssertHandler();

    g_GameData.debugInfoPath = DebugInfoPath(GameFilePath);
    std::string debugError;
    if (!DebugInfo_Load(g_GameData.debugInfoPath.c_str(), &debugError) && !debugError.empty()) {
        DebugConsole->Output("Debug information %s ignored: %s\n", g_GameData.debugInfoPath.c_str(), debugError.c_str());
    }

    StartupConsole->Output("Reading File %s\n", GameFilePath);
    char text[1024];
    std::snprintf(text, sizeof text, "Unable to find game!!: %s", GameFilePath);
    // A file that is neither there nor in the save area is missing, and one
    // line says so: the save area's refusal of a path outside it (always, while
    // no game has named the save area) would read like a permission fault.
    if (!inBundle && (FileSandbox_SaveArea().empty() || !File_ExistsInSaveArea(GameFilePath))) {
        Platform_ShowMessage(text);
        return false;
    }
    size_t size = 0;
    // Mapped, the file costs nothing for what the load never touches (sounds
    // streamed later, say); read when it cannot be mapped.
    char* bytes = inBundle ? Platform_MapWholeFile(GameFilePath, &size) : nullptr;
    const bool mapped = bytes != nullptr;
    if (!bytes)
        bytes = inBundle ? Platform_ReadWholeFile(GameFilePath, &size) : File_LoadFromSaveArea(GameFilePath, &size);
    if (!bytes) {
        OutputConsole->Output("FAILED to load File %s\n", GameFilePath);
        Platform_ShowMessage(text);
        return false;
    }
    StartupConsole->Output("Loaded File %s(%d)\n", GameFilePath, static_cast<int>(size));
    // A file that is no container at all would start an empty game that
    // never ends: it is refused here, as a file that cannot be read is.
    const std::string problem = DataFile_ContainerProblem(reinterpret_cast<const uint8_t*>(bytes), size);
    if (!problem.empty()) {
        if (mapped)
            Platform_UnmapWholeFile(bytes, size);
        else
            MemoryManager::Free(bytes);
        const std::string text = std::string("Not a game data file: ") + GameFilePath + " (" + problem + ")";
        Platform_ShowMessage(text.c_str());
        return false;
    }
    g_GameData.image = reinterpret_cast<uint8_t*>(bytes);
    g_GameData.size = size;
    g_GameData.imageMapped = mapped;
    StartupConsole->Output("IFF wad found\n");
    return true;
}

bool ScanGameHeader(uint8_t* image, size_t size)
{
    g_GameData.loadError.clear();
    ChunkWalker walker(image, size);
    if (!walker.SizeMatches()) return true;
    ChunkRef chunk;
    std::string error;
    while (walker.Next(&chunk, &error)) {
        if (chunk.size == 0) continue;
        const char* tag = chunk.tag;
        if (!std::strcmp(tag, "GEN7") || !std::strcmp(tag, "GEN8") || !std::strcmp(tag, "GENL")) {
            StartupConsole->Output("Get Header Information\n");
            GEN8Header header;
            if (!GEN8_Parse(image, size, chunk.data, chunk.size, &header, &error)) break;
            ApplyHeader(header);
        } else if (!std::strcmp(tag, "CODE")) {
            StartupConsole->Output("Code_Load()\n");
            if (!CODE_Scan(image, size, chunk.data, chunk.size, g_GameData.format15, &error)) break;
        } else if (!std::strcmp(tag, "STRG")) {
            StartupConsole->Output("ID_STRG\n");
            if (!STRG_Scan(image, size, chunk.data, chunk.size, &error)) break;
        } else if (!std::strcmp(tag, "VARI")) {
            StartupConsole->Output("VARI_Load()\n");
            if (!VARI_Load(image, size, chunk.data, chunk.size, g_GameData.format15, InfoFlag15, &error)) break;
        }
    }
    return error.empty() || ScanError(error);
}

bool LoadGameData()
{
    StartupConsole->Output("LoadGameData()\n");
    // A malformed file found by the pre-scan is not walked: its tables are
    // incomplete and the bytecode may be half patched.
    if (!g_GameData.loadError.empty()) return false;
    return ProcessChunks(g_GameData.image, g_GameData.size);
}

void FreeGameData()
{
    CodeTables_Reset();
    ChunkDispatch_Reset();
    GEN8_Reset();
    DebugInfo_Free();
    // The pages and entries of the file point into its image.
    if (g_GameData.image) {
        Texture_FreeFromBlocksIn(g_GameData.image, g_GameData.size);
        TPageEntry_UnregisterRange(g_GameData.image, g_GameData.size);
    }
    Sprite_Free();       // frames and stored masks point into the image
    Font_Free();         // records, glyphs and page entries point into the image
    Background_Free();   // entries and tile ids point into the image
    Language_Reset();    // both point into the image
    TagManager_Reset();
    if (g_GameData.image && g_GameData.imageMapped)
        Platform_UnmapWholeFile(reinterpret_cast<char*>(g_GameData.image), g_GameData.size);
    else if (g_GameData.image)
        MemoryManager::Free(g_GameData.image);
    if (g_GameData.optionsIni) IniFile_Destroy(g_GameData.optionsIni);
    g_GameData = LoadedGameData{};
}

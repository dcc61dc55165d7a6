// Seeds of save_file_fuzz: an empty room record, a room table holding it, a
// camera table with one camera, an instance record with a path block and
// two members (one by id, one by name), and a whole saved game (a global
// member, a camera, a room with a tilemap layer and that instance); byte 0
// is the target's mode byte.
#include <cstdint>
#include <string>

#include "../save_file_fuzz.h"
#include "seed_writer.h"

namespace {

using namespace savefuzz;

bool WriteSaveSeeds(const std::filesystem::path& folder)
{
    std::string room = "\x02" + EmptyRoom();
    std::string table = "\x01";
    Put32(table, 1);
    Put32(table, 100000);
    Put32(table, 10000000);
    Put32(table, 1);
    table += EmptyRoom();
    std::string cameras = "\x03";
    Put32(cameras, 1);
    Put32(cameras, 1);
    cameras += Camera();
    const std::string instance = "\x04" + InstanceRecord();
    const std::string game = '\0' + WholeGame();
    return WriteSeedFile(folder / "game", game.data(), game.size()) &&
           WriteSeedFile(folder / "room", room.data(), room.size()) &&
           WriteSeedFile(folder / "table", table.data(), table.size()) &&
           WriteSeedFile(folder / "cameras", cameras.data(), cameras.size()) &&
           WriteSeedFile(folder / "instance", instance.data(), instance.size());
}

const SeedWriterRegistration kRegistration("save_file_fuzz", WriteSaveSeeds);

}  // namespace

// Seeds of save_file_fuzz: an empty room record, a room table holding it, a
// camera table with one camera, and an instance record with a path block and
// one member; byte 0 is the target's mode byte.
#include <cstdint>
#include <string>

#include "seed_writer.h"

namespace {

void Put32(std::string& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b += char(v >> (8 * i));
}

std::string EmptyRoom()
{
    std::string b;
    b += "room";
    b += '\0';
    for (uint32_t v : {640u, 480u, 30u, 0u, 0xC0C0C0u, 1u}) Put32(b, v);
    b += '\0';
    for (int k = 0; k < 8 * 13; ++k) Put32(b, 0);
    Put32(b, 0);
    for (int k = 0; k < 8 * 17; ++k) Put32(b, 0);
    for (int k = 0; k < 4; ++k) Put32(b, 0);
    return b;
}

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
    Put32(cameras, 0);
    for (int k = 0; k < 96 + 9; ++k) Put32(cameras, 0x3F800000u);
    for (uint32_t v : {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 1u, 0u}) Put32(cameras, v);
    std::string instance = "\x04";
    Put32(instance, 100001);
    for (int k = 0; k < 42; ++k) Put32(instance, 0);
    Put32(instance, 1);
    for (int k = 0; k < 13; ++k) Put32(instance, 0);
    Put32(instance, 0xFFFFFFFFu);
    Put32(instance, 1);
    Put32(instance, 3);
    Put32(instance, 7);  // an int32 value
    Put32(instance, 5);
    return WriteSeedFile(folder / "room", room.data(), room.size()) &&
           WriteSeedFile(folder / "table", table.data(), table.size()) &&
           WriteSeedFile(folder / "cameras", cameras.data(), cameras.size()) &&
           WriteSeedFile(folder / "instance", instance.data(), instance.size());
}

const SeedWriterRegistration kRegistration("save_file_fuzz", WriteSaveSeeds);

}  // namespace

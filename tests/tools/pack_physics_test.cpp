// korvelt-pack's physics fields: an object's shape and material and a room's
// world settings give the same file as the chunk writers fed by hand; bad
// fields are refused naming the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "data_file_writer.h"
#include "objects_chunk_writer.h"
#include "pack_manifest.h"
#include "rooms_chunk_writer.h"

namespace {

namespace fs = std::filesystem;

// Uses EXPECT rather than ASSERT because gtest's fatal assertions can only return from a void
// function. A failed Build still marks the test as failed, even if both sides then compare equal
// as empty vectors.
std::vector<uint8_t> WrittenBytes(kvtool::DataFileWriter& w)
{
    std::vector<uint8_t> b;
    std::string error;
    EXPECT_TRUE(w.Build(&b, &error)) << error;
    return b;
}

// Joins two random draws into the name so that concurrent runs are unlikely to share a folder. The
// caller owns the folder and must remove it.
std::string EmptyFolder()
{
    std::random_device rd;
    const fs::path path = fs::temp_directory_path() / ("kv_pack_physics_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
    return path.string();
}

TEST(PackPhysics, ObjectAndRoomFieldsMatchTheChunkWriters)
{
    const std::string folder = EmptyFolder();
    const std::string manifest = R"({
      "header": { "name": "g", "version2": true },
      "objects": [
        { "name": "crate", "physics": { "shape": "polygon", "vertices": [[0, 0], [16, 0], [16, 8.5], [0, 8]],
                                         "density": 2, "restitution": 0.25, "group": -3, "linearDamping": 0.5,
                                         "angularDamping": 0.75, "friction": 0.125, "sensor": true,
                                         "awake": false, "kinematic": true } },
        { "name": "ball", "physics": { "shape": 0, "vertices": [[8, 8], [8, 0]] } },
        { "name": "plain" }
      ],
      "rooms": [ { "name": "rm", "physics": { "gravityX": 1, "gravityY": 20, "pixelsToMetres": 0.05 } },
                 { "name": "rm_default", "physics": {} } ]
    })";
    kvtool::DataFileWriter packed;
    std::string error;
    const bool loaded = kvtool::LoadPackManifest(manifest, folder, &packed, &error);
    // Removed before the assertion, since a failing ASSERT_TRUE returns at once and would leave
    // the folder behind. Building the packed file further down therefore has to work without it.
    fs::remove_all(folder);
    ASSERT_TRUE(loaded) << error;

    kvtool::DataFileWriter w;
    w.header.gameName = "g";
    // Counterpart of "version2": true in the manifest.
    w.header.majorVersion = 2;
    kvtool::ObjectSpec crate;
    crate.name = "crate";
    crate.physics = true;
    // The manifest says "polygon" by name; the bytes match only if the loader turns that into 2.
    crate.shape = 2;
    crate.vertices = {{0, 0}, {16, 0}, {16, 8.5f}, {0, 8}};
    crate.density = 2;
    crate.restitution = 0.25f;
    crate.group = -3;
    crate.linearDamping = 0.5f;
    crate.angularDamping = 0.75f;
    crate.friction = 0.125f;
    crate.sensor = true;
    crate.awake = false;
    crate.kinematic = true;
    kvtool::ObjectSpec ball;
    ball.name = "ball";
    ball.physics = true;
    // The shape stays at the ObjectSpec default here, while the manifest spells it as the number
    // 0, so this covers numeric shapes and the default together.
    ball.vertices = {{8, 8}, {8, 0}};
    kvtool::ObjectSpec plain;
    plain.name = "plain";
    kvtool::SetObjectsChunk(w, {crate, ball, plain});
    kvtool::RoomSpec rm;
    rm.name = "rm";
    rm.physics = 1;
    rm.gravityX = 1;
    rm.gravityY = 20;
    // Unlike 0.25 or 8.5, 0.05 has no exact binary form, so the parsed value must round to the
    // same stored bytes as this float literal.
    rm.pixelsToMetres = 0.05f;
    kvtool::RoomSpec rmDefault;
    rmDefault.name = "rm_default";
    // An empty "physics" object still switches physics on; the remaining settings must equal the
    // RoomSpec defaults.
    rmDefault.physics = 1;
    kvtool::AddRoomsChunk(w, {rm, rmDefault});
    // The manifest gives no explicit order, so its rooms are expected in the order listed.
    w.header.roomOrder = {0, 1};
    EXPECT_EQ(WrittenBytes(packed), WrittenBytes(w));
}

TEST(PackPhysics, BadFieldsAreNamed)
{
    const struct {
        const char* json;
        // Text that must occur somewhere in the message. Some cases pin the wording, others just
        // the field path. Indexes count from zero: in [[1, 2], [3]] the short pair is vertices[1].
        const char* error;
    } cases[] = {
        {R"({"objects": [{"name": "o", "physics": {"shape": "oval"}}]})",
         "objects[0].physics.shape: unknown shape (circle, box, polygon or a number)"},
        {R"({"objects": [{"name": "o", "physics": {"vertices": [[1, 2], [3]]}}]})",
         "objects[0].physics.vertices[1]: expected [x, y]"},
        {R"({"objects": [{"name": "o", "physics": {"vertices": [[1, "2"]]}}]})",
         "objects[0].physics.vertices[0]: expected [x, y]"},
        {R"({"objects": [{"name": "o", "physics": {"mass": 1}}]})", "objects[0].physics.mass: unknown field"},
        {R"({"objects": [{"name": "o", "physics": {"density": "heavy"}}]})", "objects[0].physics.density"},
        {R"({"objects": [{"name": "o", "physics": 3}]})", "objects[0].physics"},
        {R"({"rooms": [{"name": "r", "physics": {"gravity": 1}}]})", "rooms[0].physics.gravity: unknown field"},
        {R"({"rooms": [{"name": "r", "physics": []}]})", "rooms[0].physics"},
    };
    const std::string folder = EmptyFolder();
    for (const auto& c : cases) {
        // A fresh writer and error string per case keep an earlier message from satisfying a later
        // check.
        kvtool::DataFileWriter w;
        std::string error;
        // Non-fatal checks let the remaining cases run and the folder be removed after a mismatch.
        EXPECT_FALSE(kvtool::LoadPackManifest(c.json, folder, &w, &error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
    fs::remove_all(folder);
}

}  // namespace

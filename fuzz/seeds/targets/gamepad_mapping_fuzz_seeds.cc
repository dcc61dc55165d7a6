// Seeds of gamepad_mapping_fuzz: the built-in database text, single mappings
// and the bad lines of the mapping tests, in the target's input layout.
#include <string>

#include "seed_writer.h"

namespace {

// The second text mixes CRLF line ends, blank lines and a comment, and its last mapping has no
// line end. The third holds lines with missing fields and malformed or out-of-range bindings.
const char* const kDatabases[] = {
    "# Windows - DINPUT\n8f0e1200000000000000504944564944,Acme,platform:Windows,x:b2,a:b0,b:b1,y:b3,back:b8,"
    "start:b9,dpleft:h0.8,dpdown:h0.4,dpright:h0.2,dpup:h0.1,leftshoulder:b4,lefttrigger:b5,rightshoulder:b6,"
    "righttrigger:b7,leftstick:b10,rightstick:b11,leftx:a0,lefty:a1,rightx:a3,righty:a2,\n",
    "\r\n# comment\r\n01,One,a:b0\r\n\r\n02,Two,platform:Linux,a:b1",
    "no commas here\nhalf,\n11,Pad,a:x5,leftx:+a2,righty:-a3~,dpup:h12.4,b:b99999999999,stop,x:b1\n",
};
const char* const kMappings[] = {"ff113133000000000000504944564944,From Env,a:b9", ",,", "guid,name"};

bool WriteGamepadMappingSeeds(const std::filesystem::path& folder)
{
    int n = 0;
    for (const char* text : kDatabases) {
        // The leading byte tells the two input kinds apart: 0 before a database, 1 before a single
        // mapping. It is built by count because a "\0" literal would be taken as an empty string
        // and add nothing.
        const std::string bytes = std::string(1, '\0') + text;
        if (!WriteSeedFile(folder / ("database" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    }
    // Numbering restarts, which is harmless because the mapping files have their own prefix.
    n = 0;
    for (const char* text : kMappings) {
        const std::string bytes = std::string(1, '\1') + text;
        if (!WriteSeedFile(folder / ("mapping" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("gamepad_mapping_fuzz", WriteGamepadMappingSeeds);

}  // namespace

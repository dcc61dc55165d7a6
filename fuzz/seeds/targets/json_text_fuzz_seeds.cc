// Seeds of json_text_fuzz: documents of every JSON kind behind each mode byte.
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

bool WriteJsonTextSeeds(const std::filesystem::path& folder)
{
    const std::vector<std::string> texts = {
        "{\"a\": 1, \"b\": [true, null, \"s\", {\"c\": 2.5}], \"d\": {}}",
        "[1, [2, [3]], {\"x\": \"@i64@20000000000001$i64$\"}]",
        "\xEF\xBB\xBF  hello",
        "5",
        "\"@i64@ffffffffffffffff$i64$\"",
    };
    int n = 0;
    for (int mode = 0; mode < 3; ++mode) {
        for (const std::string& text : texts) {
            const std::string bytes = std::string(1, char(mode)) + text;
            if (!WriteSeedFile(folder / ("text" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
        }
    }
    // base64 of {"k": "v"} and its zero byte, after the tag the target adds.
    const std::string secure = std::string(1, char(3)) + "eyJrIjogInYifQA=";
    return WriteSeedFile(folder / "secure", secure.data(), secure.size());
}

const SeedWriterRegistration kRegistration("json_text_fuzz", WriteJsonTextSeeds);

}  // namespace

// Seeds of event_script_fuzz: the end-to-end games' event scripts (keys,
// mouse, focus and the virtual pad) and the malformed lines of the
// event-script tests.
#include <string>

#include "seed_writer.h"

namespace {

const char* const kScripts[] = {
    // One script over two lines (the parentheses say so).
    ("2 keydown A\n4 text hi\n6 keydown Backspace\n7 keyup Backspace\n"
     "9 buttondown 1 20 20\n11 buttonup 1 20 20\n13 keyup A\n"),
    "# comment\n\n1 move 5 6\r\n2 keydown Left Shift\n",
    "0 keydown A\n3 keydown NoSuchKey\n4 buttondown 9 0 0\n5 move 1\n6 text\n7 fly 1 2\n",
    "5 move 99999999 0\n6 text 0123456789012345678901234567890123\n",
    // The pad and focus lines, and their malformed forms.
    ("1 focus\n5 padattach\n20 padbutton dpup down\n21 padbutton dpup up\n38 padaxis leftx 32767\n"
     "39 padbutton a down\n68 padaxis leftx 0\n195 paddetach\n7 unfocus\n"),
    "3 padbutton nosuch down\n3 padaxis leftx 40000\n3 padattach now\n3 padfly leftx 1\n3 pad\n3 focus 1\n",
};

bool WriteEventScriptSeeds(const std::filesystem::path& folder)
{
    int n = 0;
    for (const char* text : kScripts) {
        const std::string bytes = text;
        if (!WriteSeedFile(folder / ("script" + std::to_string(n++)), bytes.data(), bytes.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("event_script_fuzz", WriteEventScriptSeeds);

}  // namespace

// The scripted answerer: tests and headless runs answer every box and form
// from a list instead of a player. It is a process-wide list because the
// forms are (one dialog at a time on the main thread).
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

#include "platform/dialogs.h"

namespace {

// An empty `replies` doesn't mean no script: while `active` is set, boxes are still intercepted
// and fail once the list has run out.
struct Script {
    bool active = false;
    std::deque<DialogReply> replies;
    std::vector<ShownDialog> shown;
};

Script& TheScript()
{
    static Script script;
    return script;
}

// Replaces whatever was installed and forgets the recorded boxes, so each script starts a fresh
// record. An empty list still activates the answerer.
void Install(std::vector<DialogReply> replies)
{
    Script& script = TheScript();
    script.active = true;
    script.replies.assign(replies.begin(), replies.end());
    script.shown.clear();
}

DialogReply Button(int32_t id, std::string text = {})
{
    DialogReply reply;
    reply.button = id;
    reply.text = std::move(text);
    return reply;
}

// Splits at the first space only, so later spaces stay in the text. May write `*out` and still
// return false; the caller then drops the reply.
bool ParseLine(const std::string& line, DialogReply* out)
{
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    // Without the npos test, npos + 1 wraps to 0 and a bare "ok" would get itself as its text.
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (word == "ok" || word == "yes") {
        *out = Button(1, rest);
        return word == "ok" || rest.empty();
    }
    if (word == "no" || word == "cancel") {
        *out = Button(0);
        return rest.empty();
    }
    if (word == "login") {
        // For "login", two spaces and "pw", `rest` is " pw": the split is at 0, the name is empty
        // and the password is "pw".
        const size_t split = rest.find(' ');
        *out = Button(1, rest.substr(0, split));
        if (split != std::string::npos) out->password = rest.substr(split + 1);
        return true;
    }
    if (word == "button") {
        char* end = nullptr;
        const long id = std::strtol(rest.c_str(), &end, 10);
        // The empty test is needed because strtol stops at once on "", giving 0 with `*end` at the
        // terminator. "button 12x" fails on the x; -1 is accepted so that a script can give
        // kDialogFailed.
        if (rest.empty() || *end != '\0' || id < -1 || id > 0x7FFFFFFF) return false;
        *out = Button(static_cast<int32_t>(id));
        return true;
    }
    return false;
}

}  // namespace

void Dialogs_ScriptAnswers(std::vector<int32_t> answers)
{
    std::vector<DialogReply> replies;
    for (int32_t id : answers) replies.push_back(Button(id));
    Install(std::move(replies));
}

void Dialogs_ScriptReplies(std::vector<DialogReply> replies) { Install(std::move(replies)); }

int32_t Dialogs_ParseScript(const std::string& text)
{
    std::vector<DialogReply> replies;
    std::istringstream in(text);
    std::string line;
    int32_t number = 0;
    int32_t bad = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of CRLF text, which would otherwise end up in the
        // last word or password.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        DialogReply reply;
        if (ParseLine(line, &reply)) {
            replies.push_back(std::move(reply));
        } else {
            ++bad;
            std::fprintf(stderr, "dialog script line %d: not understood\n", static_cast<int>(number));
        }
    }
    Install(std::move(replies));
    return bad;
}

void Dialogs_LoadScriptFromEnvironment()
{
    static bool loaded = false;
    if (loaded) return;
    // Set before the file is tried, so a failed load isn't repeated and a script stopped later
    // isn't installed again by the next Dialogs_ScriptActive.
    loaded = true;
    const char* name = std::getenv("KORVELT_TEST_DIALOGS");
    if (!name || !*name) return;
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "dialog script %s: cannot be read\n", name);
        return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    Dialogs_ParseScript(text.str());
}

void Dialogs_StopScript() { TheScript() = Script{}; }

bool Dialogs_ScriptActive()
{
    Dialogs_LoadScriptFromEnvironment();
    return TheScript().active;
}

void Dialogs_ScriptRecord(ShownDialog shown) { TheScript().shown.push_back(std::move(shown)); }

// Leaves `*reply` untouched when the list is empty; Dialogs_ScriptedReply relies on this to return
// its default kDialogFailed.
bool Dialogs_ScriptTake(DialogReply* reply)
{
    Script& script = TheScript();
    if (script.replies.empty()) return false;
    *reply = std::move(script.replies.front());
    script.replies.pop_front();
    return true;
}

DialogReply Dialogs_ScriptedReply(ShownDialog shown)
{
    // Recorded before a reply is taken, so boxes shown after the script ran out are listed too.
    Dialogs_ScriptRecord(std::move(shown));
    DialogReply reply;
    Dialogs_ScriptTake(&reply);
    return reply;
}

const std::vector<ShownDialog>& Dialogs_ScriptedShown() { return TheScript().shown; }

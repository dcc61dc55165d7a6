// The drawn file dialog's folder listing, filter and answer.
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/dialog_window.h"

namespace fs = std::filesystem;

namespace {

// A folder with more entries lists its first ones only.
constexpr size_t kMaxEntries = 20000;

std::string CurrentFolder()
{
    std::error_code error;
    const fs::path path = fs::current_path(error);
    // The working directory can be unreadable, for instance after it was deleted; the root stands
    // in for it.
    return error ? std::string("/") : path.string();
}

// Keeps empty parts, so descriptions and pattern lists stay paired by position:
// "Text|*.txt|All|*.*" gives four parts. The loop test is <= so that a trailing bar still yields
// its empty last part.
std::vector<std::string> SplitBars(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return parts;
}

bool Matches(const std::vector<std::string>& patterns, const std::string& name)
{
    if (patterns.empty()) return true;
    for (const std::string& pattern : patterns) {
        // "*.*" means every file, with or without an extension.
        if (pattern == "*" || pattern == "*.*") return true;
        // Case is ignored, so "*.TXT" also takes "notes.txt".
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    }
    return false;
}

}  // namespace

size_t DialogFilter_Count(const std::string& filter)
{
    // Rounds up to count a description without a pattern list: three parts give (3 + 1) / 2 = 2.
    // Empty text is tested apart because splitting it returns one part.
    return filter.empty() ? 0 : (SplitBars(filter).size() + 1) / 2;
}

// Part 2n describes filter n and part 2n + 1 lists its patterns. An index past the end gives no
// patterns and an empty description; Matches accepts every name when it gets no patterns.
std::vector<std::string> DialogFilter_Patterns(const std::string& filter, size_t index, std::string* description)
{
    std::vector<std::string> patterns;
    if (description) description->clear();
    const std::vector<std::string> parts = SplitBars(filter);
    if (filter.empty() || index * 2 >= parts.size()) return patterns;
    if (description) *description = parts[index * 2];
    if (index * 2 + 1 >= parts.size()) return patterns;
    const std::string& list = parts[index * 2 + 1];
    size_t start = 0;
    while (start <= list.size()) {
        const size_t semicolon = list.find(';', start);
        const size_t length = semicolon == std::string::npos ? std::string::npos : semicolon - start;
        std::string pattern = list.substr(start, length);
        // Drops leading blanks, so "*.bmp; *.png" yields "*.png". In an all-blank piece the search
        // returns npos, which erases the whole piece.
        pattern.erase(0, pattern.find_first_not_of(' '));
        if (!pattern.empty()) patterns.push_back(pattern);
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return patterns;
}

int32_t DialogPanel::ListRowHeight() const { return font_->LineHeight() + 2; }

int32_t DialogPanel::ListRows()
{
    const DialogControl* list = layout_.Find(kFileList);
    // At least one row, which keeps the scroll arithmetic valid for a very short list. A list 102
    // pixels high with 16-pixel rows shows 100 / 16 = 6.
    return list ? std::max((list->rect.h - 2) / ListRowHeight(), 1) : 1;
}

void DialogPanel::SelectFilter(size_t index)
{
    filterIndex_ = index;
    std::string description;
    patterns_ = DialogFilter_Patterns(content_.filter, index, &description);
    if (DialogControl* label = layout_.Find(kFileFilter)) label->text = description;
    // Relists the same folder under the new patterns, so those must be stored first; selection and
    // scroll start over.
    OpenFolder(folder_);
}

void DialogPanel::OpenFolder(const std::string& folder)
{
    std::error_code error;
    fs::path path = folder.empty() ? fs::path(CurrentFolder()) : fs::path(folder);
    if (path.is_relative()) path = fs::path(CurrentFolder()) / path;
    // Resolves the dots that the "../" row brings in: "/home/user/../" becomes "/home/". This
    // works on the text alone, so going up from a symbolic link leads to the folder holding the
    // link.
    path = path.lexically_normal();
    if (!fs::is_directory(path, error)) path = fs::path(CurrentFolder());
    std::string text = path.string();
    // The root keeps its slash; elsewhere it is cut because paths are built as folder_ + "/" +
    // name.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    folder_ = text;
    if (DialogControl* label = layout_.Find(kFileFolder)) label->text = folder_;

    std::vector<std::string> folders, files;
    fs::directory_iterator walk(path, fs::directory_options::skip_permission_denied, error);
    // A read error ends the walk but keeps the names gathered so far.
    for (; !error && walk != fs::directory_iterator() && folders.size() + files.size() < kMaxEntries;
         walk.increment(error)) {
        const std::string name = walk->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // Has its own error code, so an entry whose type cannot be read is treated as a file
        // instead of ending the walk.
        std::error_code kind;
        if (walk->is_directory(kind))
            folders.push_back(name + "/");
        else if (Matches(patterns_, name))
            files.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    entries_.clear();
    if (folder_ != "/") entries_.push_back("../");
    entries_.insert(entries_.end(), folders.begin(), folders.end());
    entries_.insert(entries_.end(), files.begin(), files.end());
    selected_ = -1;
    scroll_ = 0;
}

void DialogPanel::ChooseEntry(size_t index, bool open)
{
    if (index >= entries_.size()) return;
    const std::string entry = entries_[index];
    // The trailing slash added by OpenFolder marks a folder. Without `open`, choosing one leaves
    // the name field untouched.
    if (entry.back() == '/') {
        if (open) OpenFolder(folder_ + "/" + entry);
        return;
    }
    DialogControl* name = layout_.Find(kFileName);
    name->text = entry;
    name->caret = entry.size();
    // Keep the chosen row in sight.
    const int32_t row = static_cast<int32_t>(index);
    if (row < scroll_) scroll_ = row;
    // With 6 visible rows and scroll_ at 0, row 8 scrolls to 8 - 6 + 1 = 3, which shows rows 3 to
    // 8.
    if (row >= scroll_ + ListRows()) scroll_ = row - ListRows() + 1;
    if (open) AnswerFile();
}

// Sets the reply once the path passes its checks. The early returns leave the dialog unanswered,
// so the user can correct the name.
void DialogPanel::AnswerFile()
{
    const std::string typed = layout_.Find(kFileName)->text;
    if (typed.empty()) return;
    std::string path = typed[0] == '/' ? typed : (folder_ == "/" ? "/" : folder_ + "/") + typed;
    std::error_code error;
    // A folder's name opens the folder.
    if (fs::is_directory(path, error)) {
        OpenFolder(path);
        DialogControl* name = layout_.Find(kFileName);
        name->text.clear();
        name->caret = 0;
        return;
    }
    if (content_.form == DialogForm::OpenFile) {
        // The open dialog takes existing files only.
        if (!fs::exists(path, error)) return;
    } else {
        // Completed before the checks, so the folder and replace tests see the path that will be
        // returned.
        path = Dialogs_CompletePath(content_, path);
        const fs::path parent = fs::path(path).parent_path();
        if (!fs::is_directory(parent, error)) return;
        // Replacing a file asks first; where no box can be shown it goes on.
        if (fs::exists(path, error)) {
            static constexpr DialogButton kYesNo[] = {{1, "Yes"}, {0, "No"}};
            const std::string question =
                fs::path(path).filename().string() + " already exists.\nDo you want to replace it?";
            if (Platform_AskButtons(content_.caption.c_str(), question.c_str(), kYesNo, 2, 0) == 0) return;
        }
    }
    reply_ = DialogReply{};
    reply_.button = 1;
    reply_.text = fs::path(path).lexically_normal().string();
    answered_ = true;
}

/*
 * Grows a byte block for text assembly, copies byte ranges into string values and lists an
 * object's members as text. Both Append overloads meet in the counted one, which asks Reserve for
 * space, copies the bytes and then moves the length and the terminator. AppendValue renders into a
 * scratch buffer first and appends that. OwnMembersToString builds its whole list with these calls
 * and shares ListingPath with any nested listing. When Reserve raises its error, the builder keeps
 * its old text.
 */
#include "objmodel/text_builder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "objmodel/property_access.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"
#include "vm/variable_names.h"

namespace {

constexpr int64_t kMaxCapacity = INT32_MAX;

// The objects whose member lists are being built, outermost first: a member
// referring to one of them would recurse.
std::vector<QvObjectBase*> ListingPath;

struct ListingScope {
    explicit ListingScope(QvObjectBase* o) { ListingPath.push_back(o); }
    ~ListingScope() { ListingPath.pop_back(); }
    ListingScope(const ListingScope&) = delete;
    ListingScope& operator=(const ListingScope&) = delete;
};

bool OnListingPath(const QvObjectBase* o)
{
    return std::find(ListingPath.begin(), ListingPath.end(), o) != ListingPath.end();
}

// Frees a TextBuffer however the scope is left.
struct TextBufferScope {
    TextBuffer buffer;
    ~TextBufferScope() { TextBuffer_Free(buffer); }
};

}  // namespace

char* TextBuilder::Reserve(int32_t n)
{
    if (n < 0) n = 0;
    // Worked out in 64 bits so a request near the int32 limit cannot wrap. An empty builder gives
    // -1 on the left, so even a request for 0 bytes allocates.
    if (static_cast<int64_t>(capacity) - length - 1 < n) {
        int64_t grown = static_cast<int64_t>(capacity != 0 ? capacity : n) * 3 / 2;
        const int64_t needed = static_cast<int64_t>(length) + n;
        // Growth covers the new total as well as the old capacity. Appending 3 bytes to an empty
        // builder asks for 4 and gets 6; 3 more need 3 + 4 = 7, and 7 * 3 / 2 = 10 beats 6 * 3 / 2
        // = 9.
        if (grown < needed * 3 / 2) grown = needed * 3 / 2;
        // The 1.5 rule alone leaves no room for the terminator when n is tiny.
        if (grown < needed + 1) grown = needed + 1;
        if (grown > kMaxCapacity) grown = kMaxCapacity;
        if (needed + 1 > grown) {
            RaiseRuntimeError("text too long");
            return nullptr;
        }
        char* block = static_cast<char*>(AllocBlock(static_cast<size_t>(grown)));
        if (buffer != nullptr) {
            // The extra byte carries the terminator over, so the text stays readable before the
            // caller writes anything.
            std::memcpy(block, buffer, static_cast<size_t>(length) + 1);
            FreeBlock(buffer);
        } else {
            block[0] = '\0';
        }
        buffer = block;
        capacity = static_cast<int32_t>(grown);
    }
    return buffer + length;
}

void TextBuilder::Append(const char* text)
{
    if (text == nullptr) return;
    const size_t n = std::strlen(text);
    Append(text, n > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(n));
}

void TextBuilder::Append(const char* text, int32_t n)
{
    if (text == nullptr || n < 0) return;
    char* at = Reserve(n + 1);
    if (at == nullptr) return;
    std::memcpy(at, text, static_cast<size_t>(n));
    length += n;
    buffer[length] = '\0';
}

void TextBuilder::AppendValue(const RValue& value)
{
    if (value.Kind() == VALUE_UNDEFINED) {
        RaiseRuntimeError("unable to add undefined to a string");
        return;
    }
    TextBufferScope scratch;
    AppendValueText(scratch.buffer, value);
    if (scratch.buffer.base != nullptr) Append(scratch.buffer.base, static_cast<int32_t>(scratch.buffer.used));
}

void TextBuilder::Free()
{
    if (buffer != nullptr) FreeBlock(buffer);
    buffer = nullptr;
    capacity = 0;
    length = 0;
}

void SetStringBytes(RValue* out, const char* text, int32_t n)
{
    if (n < 0) n = 0;
    StringRecord* record = NewStringRecordOfLength(n);
    if (n > 0) std::memcpy(record->text, text, static_cast<size_t>(n));
    // Released only after the copy, so text may point into the string that out still holds.
    ReleaseValue(out);
    out->str = record;
    out->flags = 0;
    out->kind = VALUE_STRING;
}

void OwnMembersToString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    TextBuilder text;
    text.Append("{ ");
    if (self != nullptr && self->members != nullptr) {
        const ListingScope scope(self);
        bool first = true;
        int32_t cursor = -1;
        int32_t id;
        RValue* v;
        while (self->members->Iterate(&cursor, &id, &v)) {
            // Skipped before the separator is written, so an unset member leaves no stray comma.
            if (v->Kind() == VALUE_UNSET) continue;
            if (!first) text.Append(", ");
            first = false;
            text.Append(VariableNameFromId(nullptr, 0, id));
            text.Append(" : ");
            if (v->Kind() == VALUE_UNDEFINED) {
                text.Append("undefined");
            } else if (v->Kind() == VALUE_OBJECT && OnListingPath(v->obj)) {
                // Only objects still being listed count. If a's member b refers back to a, the
                // list reads { b : "Warning: recursive struct found" }, while an object held by
                // two sibling members is written out twice.
                text.Append("\"Warning: recursive struct found\"");
            } else {
                // Made a valid undefined value first, because the guard below releases it even
                // when the read raises an error.
                RValue member;
                member.i64 = 0;
                member.flags = 0;
                member.kind = VALUE_UNDEFINED;
                struct Release {
                    RValue* value;
                    ~Release() { ReleaseValue(value); }
                } release{&member};
                ReadMemberValue(&member, *v, self);
                text.AppendValue(member);
            }
        }
    }
    text.Append(" }");
    if (result != nullptr) CreateStringValue(result, text.Text());
}

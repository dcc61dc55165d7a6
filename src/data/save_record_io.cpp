/*
 * Moves single fields between C++ types and a buffer's typed entries. Numbers of every width share
 * one path each way, through a double, which holds any int32, uint32 or float exactly. Failure
 * sticks on both sides, but a writer goes on trying later fields while a reader stops touching the
 * buffer. Reads must repeat the order and types of the writes.
 */
#include "data/save_record_io.h"

#include "core/value.h"
#include "data/buffer.h"

int32_t SaveScriptIndex(const RValue& v)
{
    switch (v.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        // The bounds are open and one beyond int32 because the cast truncates: 2147483647.5
        // becomes 2147483647. The negated form also sends NaN to -1.
        if (!(v.real > -2147483649.0 && v.real < 2147483648.0)) return -1;
        return static_cast<int32_t>(v.real);
    case VALUE_INT32: return v.i32;
    case VALUE_INT64: return static_cast<int32_t>(v.i64);
    default: return -1;
    }
}

RValue SaveRealValue(double value)
{
    RValue v{};
    v.real = value;
    v.flags = 0;
    v.kind = VALUE_REAL;
    return v;
}

void SaveWriter::Number(int32_t type, double value)
{
    RValue v = SaveRealValue(value);
    if (buffer_->Write(type, &v) != 0) ok_ = false;
}

void SaveWriter::S32(int32_t value) { Number(BUFFER_S32, value); }
void SaveWriter::U32(uint32_t value) { Number(BUFFER_U32, value); }
void SaveWriter::F32(float value) { Number(BUFFER_F32, value); }
void SaveWriter::F64(double value) { Number(BUFFER_F64, value); }

void SaveWriter::Str(const char* text)
{
    if (buffer_->WriteBufferString(text ? text : "") != 0) ok_ = false;
}

double SaveReader::Number(int32_t type)
{
    if (!ok_) return 0.0;
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    if (buffer_->Read(type, &v) != 0) {
        ok_ = false;
        return 0.0;
    }
    double out = 0.0;
    switch (v.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: out = v.real; break;
    case VALUE_INT32: out = v.i32; break;
    case VALUE_INT64: out = static_cast<double>(v.i64); break;
    default: break;
    }
    ReleaseValue(&v);
    return out;
}

int32_t SaveReader::S32() { return static_cast<int32_t>(Number(BUFFER_S32)); }
uint32_t SaveReader::U32() { return static_cast<uint32_t>(Number(BUFFER_U32)); }
float SaveReader::F32() { return static_cast<float>(Number(BUFFER_F32)); }
double SaveReader::F64() { return Number(BUFFER_F64); }

std::string SaveReader::Str()
{
    if (!ok_) return {};
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    // An unterminated tail reads up to the end and leaves the position past
    // it: a damaged record, not a string.
    if (buffer_->Read(BUFFER_STRING, &v) != 0 || v.Kind() != VALUE_STRING || buffer_->position > buffer_->size) {
        // The read may have stored a string before the position test failed.
        ReleaseValue(&v);
        ok_ = false;
        return {};
    }
    std::string out = v.str != nullptr && v.str->text != nullptr ? std::string(v.str->text) : std::string();
    ReleaseValue(&v);
    return out;
}

int64_t SaveReader::BytesLeft() const
{
    // Clamped because an unterminated string can leave the position past the end.
    const int64_t left = static_cast<int64_t>(buffer_->size) - buffer_->position;
    return left > 0 ? left : 0;
}

int32_t SaveReader::Count(int64_t minBytes, int32_t limit)
{
    const int32_t n = S32();
    if (!ok_) return 0;
    // The count's own bytes are already consumed. With 10 bytes left and minBytes 4, a count of 2
    // passes and 3 fails. The product is 64-bit so a large count cannot wrap.
    if (n < 0 || n > limit || (minBytes > 0 && static_cast<int64_t>(n) * minBytes > BytesLeft())) {
        ok_ = false;
        return 0;
    }
    return n;
}

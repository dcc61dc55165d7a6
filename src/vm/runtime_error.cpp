/*
 * Wraps a thrown script value in a C++ exception and turns a formatted message into a raised
 * error. Raising first checks whether errors are suppressed; only if not is the text built and
 * handed to ReportRuntimeError.
 */
#include "vm/runtime_error.h"

#include <cstdarg>
#include <cstdio>

#include "core/object_base.h"
#include "vm/error_report.h"
#include "vm/string_values.h"

bool SuppressedErrorRaised = false;

QvZSLException::QvZSLException(const RValue& value) : value_{} {
    value_.kind = VALUE_UNDEFINED;
    CopyValue(&value_, &value);
}

QvZSLException::QvZSLException(const QvZSLException& other) : value_{} {
    value_.kind = VALUE_UNDEFINED;
    CopyValue(&value_, &other.value_);
}

QvZSLException& QvZSLException::operator=(const QvZSLException& other) {
    CopyValue(&value_, &other.value_);
    return *this;
}

QvZSLException::~QvZSLException() { ReleaseValue(&value_); }

const char* QvZSLException::Message() const {
    const RValue* text = &value_;
    // A struct without the member gives null here, which ends in the empty text below.
    if (value_.Kind() == VALUE_OBJECT && value_.obj) text = value_.obj->FindMember("message");
    if (text && text->Kind() == VALUE_STRING && text->str && text->str->text) return text->str->text;
    return "";
}

int32_t RaiseRuntimeError(const char* format, ...) {
    if (ErrorsSuppressed) {
        // Nothing here clears the flag, so a caller must reset it before the stretch it wants to
        // test.
        SuppressedErrorRaised = true;
        return 0;
    }
    char message[kRuntimeErrorBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    ReportRuntimeError(message);
}

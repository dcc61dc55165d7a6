#include "vm/runtime_error.h"

#include <cstdarg>
#include <cstdio>

#include "vm/string_values.h"

bool ErrorsSuppressed = false;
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

int32_t RaiseRuntimeError(const char* format, ...) {
    if (ErrorsSuppressed) {
        SuppressedErrorRaised = true;
        return 0;
    }
    char message[kRuntimeErrorBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    RValue value{};
    value.kind = VALUE_UNDEFINED;
    NewStringRecord(&value, message);
    QvZSLException exception(value);
    ReleaseValue(&value);
    throw exception;
}

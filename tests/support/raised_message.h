// The message of the runtime error a call raises: one helper for the tests
// that check error texts.
#pragma once

#include <functional>
#include <string>

#include "vm/runtime_error.h"

namespace testsupport {

// The message of the runtime error `call` raised, or `whenNone` when it
// returned normally. `onRaised` sees the exception first (to check its value,
// or to clear script exception state the raise left).
inline std::string RaisedMessage(const std::function<void()>& call, const std::string& whenNone = "",
                                 const std::function<void(const QvZSLException&)>& onRaised = {})
{
    try {
        call();
    } catch (const QvZSLException& e) {
        if (onRaised) onRaised(e);
        return e.Message();
    }
    return whenNone;
}

}  // namespace testsupport

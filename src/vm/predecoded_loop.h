// The pre-decoded loop (predecoded_loop.cpp): runs the tables dispatch.cpp
// builds until the code ends, the run is asked to end or an exception
// unwinds (VMRunNoDebug's loop). Threaded: computed goto; else a switch.
#pragma once

#include <cstdint>

struct VMExecContext;

template <bool kThreaded>
uint8_t* RunPredecoded(VMExecContext* c, uint8_t* sp);

extern template uint8_t* RunPredecoded<true>(VMExecContext* c, uint8_t* sp);
extern template uint8_t* RunPredecoded<false>(VMExecContext* c, uint8_t* sp);

// The pre-decoded loop (predecoded_loop.cpp): runs the tables dispatch.cpp
// builds until the code ends, the run is asked to end or an exception
// unwinds (VMRunNoDebug's loop). Threaded: computed goto; else a switch.
#pragma once

#include <cstdint>

struct VMExecContext;

// kSelfInstance: the caller starts a run whose self it knows to be an
// instance (a CInstance the walk of an object's own instances found), and
// nothing has run since it set the context's self; the code's first entry
// may then leave out the test of self's kind. Any other caller passes false.
template <bool kThreaded, bool kSelfInstance = false>
uint8_t* RunPredecoded(VMExecContext* c, uint8_t* sp);

extern template uint8_t* RunPredecoded<true, false>(VMExecContext* c, uint8_t* sp);
extern template uint8_t* RunPredecoded<false, false>(VMExecContext* c, uint8_t* sp);
extern template uint8_t* RunPredecoded<true, true>(VMExecContext* c, uint8_t* sp);

// How much native stack the calling thread has left.
//
// Code that recurses on the native stack by a depth its input decides (the
// regular-expression matcher) sizes its depth limit from this, so that no
// input can run a thread into its guard page.
#pragma once

#include <cstddef>

// Bytes between the caller's frame and the lowest usable address of the
// calling thread's stack; 0 when the bounds cannot be read.
size_t Thread_StackBytesLeft();

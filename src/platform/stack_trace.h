// Text of the calling thread's stack for diagnostics.
#pragma once

// A new text on the C heap (release it with free()), null when no frame was
// captured. One line per return address, the caller of this function first:
// "%i: %s - 0x%0llX\r\n" with the frame number counting down to 0, the
// symbol name (at most 255 characters) and the address.
char* CaptureStackTraceText();

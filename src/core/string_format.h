// printf-style formatting onto the end of a std::string, as long as the
// pieces need.
#pragma once

#include <string>

void String_AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

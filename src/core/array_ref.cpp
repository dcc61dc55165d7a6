#include "core/array_ref.h"

int64_t CurrentArrayOwner = 0;

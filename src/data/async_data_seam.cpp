#include "data/async_data_seam.h"

void Http_Process() {}

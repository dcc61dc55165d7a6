#include "data/async_data_seam.h"

void Http_Process() {}
void Buffer_Delete(int32_t) {}

#include "room/room_name_seam.h"

const char* Room_GetName(int32_t)
{
    return "<undefined>";
}

/*
 * Defines the one shared, writable page size setting for fonts.
 */
#include "sprite/font_page_size_seam.h"

int32_t FontTexturePageSize = 1024;

// The program's own images: particle shapes, the debug overlay's font, a
// further particle image and the default splash picture.
//
// Table layout (little-endian): u32 image count (18); per image u32 byte size
// and u32 offset from the table start; the images' data from offset 256.
// Images 0..14 are "RAW " texture blocks of 64 x 64 (1..14 the particle shapes
// in shape order: pixel, disk, square, line, star, circle, ring, sphere, flare,
// spark, explosion, cloud, smoke, snow), image 15 a 256 x 128 "RAW " block
// holding the overlay font, 16 and 17 PNG files (a soft particle, the splash).
// All are white-on-alpha or opaque 32-bit pixels drawn by code at first use.
//
// Overlay font layout: character c (32..136) sits in the 16 x 16 cell at
// column (c - 32) % 16, row (c - 32) / 16; its glyph box is x = column * 16,
// y = row * 16, 12 wide, 16 high. Lower-case letters share the upper-case
// shapes; codes above 126 are blank.
//
// Textures are made from these images by the renderer, which asks
// EmbeddedImages_Contains so as not to free data that belongs to the table.
#pragma once

#include <cstdint>

inline constexpr int kEmbeddedImageCount = 18;
inline constexpr uint32_t kRawTextureMagic = 0x20574152;  // "RAW "

// The program's table, kept for the process. Its images are drawn one by one
// when first asked for through EmbeddedImages_GetData once the table is
// installed; every image has its header and size from the start (the PNGs
// are stored uncompressed, so their size follows from their dimensions).
const void* EmbeddedImages_DefaultTable();

// Installs a table and records the extent of its image data.
void EmbeddedImages_Init(const void* table);
// True when the address lies inside the installed table's data.
bool EmbeddedImages_Contains(const void* address);
// The image's data and byte size; null and 0 outside 0..count-1.
const void* EmbeddedImages_GetData(int index);
uint32_t EmbeddedImages_GetSize(int index);
// The image's address as EmbeddedImages_GetData gives it, without drawing the
// image: for a caller that only makes a texture of it, whose first upload
// draws it (EmbeddedImages_DrawPixelsAt).
const void* EmbeddedImages_GetUndrawnData(int index);
// Images in the installed table (0 before installation).
int EmbeddedImages_Count();

// Textures of the table's images are made by the renderer, which registers
// its maker here when its device starts (this layer sits below it): the maker
// gets an image's data and size, or null and 0 for the empty result.
struct GPUTexture;
using EmbeddedTextureMaker = GPUTexture* (*)(const void* data, uint32_t size);
void EmbeddedImages_SetTextureMaker(EmbeddedTextureMaker maker);
// A texture of image `index` (0..count-1); at or past the count the maker's
// empty result; null without a maker or for a negative index. An image of
// the program's table is handed over with its header only: its pixels are
// drawn when the texture's source is first read (below).
GPUTexture* EmbeddedImages_CreateTexture(int index);
// Draws the program's-table image whose bytes hold `address` if it is not
// drawn yet; nothing for any other address. Called before a texture's
// source pixels are read.
void EmbeddedImages_DrawPixelsAt(const void* address);

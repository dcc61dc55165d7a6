// Loading vector sprites: the block read into memory, its textures made, and
// the sprite's size, frame count, box, origin, cull radius and masks taken
// from it. A block that does not read leaves the sprite as it was.
#include <cmath>
#include <cstring>

#include "core/memory_manager.h"
#include "sprite/sprite.h"
#include "sprite/sprite_file_load.h"
#include "sprite/vector_data.h"

// Rounds towards zero, so -3.7 gives -3. NaN becomes 0 and values beyond the 32-bit range stop at
// its ends, because a plain cast of either would be undefined.
int32_t Vector_Truncate(double v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 0x7FFFFFFF;
    if (v <= -2147483648.0) return int32_t(0x80000000u);
    return int32_t(v);
}

bool CSprite::LoadVectorData(const uint8_t* block, size_t size, int32_t originX, int32_t originY, std::string* error,
                             size_t* errorAt)
{
    // The block is read into a separate object first, so a failed read returns before any member
    // of the sprite has changed. The old data is released only after the read has succeeded.
    auto data = std::make_unique<VectorSpriteData>();
    VectorReadError failure;
    if (!Vector_ReadBlock(block, size, data.get(), &failure)) {
        if (error) *error = failure.what;
        if (errorAt) *errorAt = failure.at;
        return false;
    }
    FreeVectorData();
    // Older blocks keep their bitmaps as offsets into the block, which is why the block itself is
    // passed along while it is still in memory.
    VectorData_MakeTextures(data.get(), block, size);

    if (!data->masks.empty()) {
        FreeMasks();
        if (precise || !vectorFromData) {
            masks.resize(data->masks.size());
            for (size_t i = 0; i < data->masks.size(); ++i) {
                const std::vector<uint8_t>& bytes = data->masks[i];
                masks[i].size = int32_t(bytes.size());
                masks[i].bytes = std::make_unique<uint8_t[]>(bytes.size());
                // The check avoids calling memcpy with the null pointer an empty vector may
                // return.
                if (!bytes.empty()) std::memcpy(masks[i].bytes.get(), bytes.data(), bytes.size());
            }
            maskCount = int32_t(masks.size());
            masksPresent = true;
        }
        // The masks stay with the sprite's masks; the copy in the data goes.
        data->masks.clear();
        width = data->maskWidth;
        height = data->maskHeight;
    } else {
        width = Vector_Truncate(data->right);
        height = Vector_Truncate(data->bottom);
    }
    frameCount = int32_t(data->frames.size());
    vectorFrameCount = frameCount;
    if (!vectorFromData) {
        bboxMode = SPRITE_BBOX_AUTOMATIC;
        preload = true;
    }
    // A sprite with vectorFromData set and precise off keeps the box and origin it already has.
    // The cull radius below uses whichever values result, so it has to come after this.
    if (!vectorFromData || precise) {
        bboxLeft = Vector_Truncate(data->left);
        bboxTop = Vector_Truncate(data->top);
        bboxRight = Vector_Truncate(data->right);
        bboxBottom = Vector_Truncate(data->bottom);
        xOrigin = originX;
        yOrigin = originY;
    }
    // The radius is the distance from the origin to the farthest corner of the box, so it holds at
    // any rotation. A box from (0, 0) to (30, 40) with its origin at (0, 0) gives 50. Subtracting
    // as doubles avoids integer overflow.
    double largest = 0;
    for (const int32_t cx : {bboxLeft, bboxRight}) {
        for (const int32_t cy : {bboxTop, bboxBottom}) {
            const double dx = double(cx) - xOrigin, dy = double(cy) - yOrigin;
            largest = std::fmax(largest, std::sqrt(dx * dx + dy * dy));
        }
    }
    cullRadius = Vector_Truncate(largest);
    vectorData_ = std::move(data);
    return true;
}

void CSprite::FreeVectorData()
{
    if (!vectorData_) return;
    // The textures are found through the data, so they must go before it does. Calling this with
    // no data loaded does nothing.
    VectorData_FreeTextures(vectorData_.get());
    vectorData_.reset();
}

bool CSprite::LoadVectorFile(const char* path, int32_t originX, int32_t originY)
{
    size_t size = 0;
    char* data = Sprite_LoadGameFile(path, &size);
    if (data == nullptr) return false;
    const bool loaded = LoadVectorData(reinterpret_cast<const uint8_t*>(data), size, originX, originY);
    // The file's memory is released whether or not the read succeeded, so nothing kept by
    // LoadVectorData may point into it. The kind changes only on success.
    MemoryManager::Free(data);
    if (loaded) kind = SPRITE_KIND_VECTOR;
    return loaded;
}

#include "input/input_frame_block.h"

#include <cstring>
#include <type_traits>

#include "core/byte_order.h"
#include "input/io_state.h"

namespace {

// Walks the block in the order of its layout; the same walk writes and reads,
// so the two directions cannot drift apart.
template <bool kWrite>
class BlockWalk {
public:
    using Bytes = std::conditional_t<kWrite, uint8_t*, const uint8_t*>;
    explicit BlockWalk(Bytes block) : p_(block) {}

    void Int(int32_t& value)
    {
        if constexpr (kWrite)
            WriteLE32(p_, static_cast<uint32_t>(value));
        else
            value = static_cast<int32_t>(ReadLE32(p_));
        p_ += 4;
    }
    void Word(uint32_t& value)
    {
        if constexpr (kWrite)
            WriteLE32(p_, value);
        else
            value = ReadLE32(p_);
        p_ += 4;
    }
    void Raw(uint8_t* values, int32_t count)
    {
        if constexpr (kWrite)
            std::memcpy(p_, values, static_cast<size_t>(count));
        else
            std::memcpy(values, p_, static_cast<size_t>(count));
        p_ += count;
    }
    Bytes End() const { return p_; }

private:
    Bytes p_;
};

template <bool kWrite>
void WalkBlock(BlockWalk<kWrite>& w)
{
    w.Int(g_KeyboardLastChar);
    for (uint32_t& c : g_KeyboardString) w.Word(c);
    w.Int(g_KeyboardLastKey);
    w.Int(g_KeyboardKey);
    w.Raw(g_KeyHeld, kKeyCount);
    w.Raw(g_KeyReleased, kKeyCount);
    w.Raw(g_KeyPressed, kKeyCount);
    for (int32_t& b : g_MouseLastButton) w.Int(b);
    for (int32_t& b : g_MouseButton) w.Int(b);
    w.Raw(&g_MouseHeld[0][0], kMouseDeviceCount * kMouseButtonCount);
    w.Raw(&g_MouseReleased[0][0], kMouseDeviceCount * kMouseButtonCount);
    w.Raw(&g_MousePressed[0][0], kMouseDeviceCount * kMouseButtonCount);
    w.Raw(g_MouseWheelUp, kMouseDeviceCount);
    w.Raw(g_MouseWheelDown, kMouseDeviceCount);
    w.Int(g_CursorScreenPos[0]);
    w.Int(g_CursorScreenPos[1]);
    w.Int(g_FrameMouseX);
    w.Int(g_FrameMouseY);
}

}  // namespace

void InputFrameBlock_Encode(uint8_t* block)
{
    BlockWalk<true> w(block);
    WalkBlock<true>(w);
}

void InputFrameBlock_Decode(const uint8_t* block)
{
    BlockWalk<false> w(block);
    WalkBlock<false>(w);
}

void IO_WriteFrameBlock(std::FILE* file)
{
    if (!file) return;
    uint8_t block[kInputFrameBlockSize];
    InputFrameBlock_Encode(block);
    std::fwrite(block, 1, sizeof block, file);
}

bool IO_ReadFrameBlock(std::FILE* file)
{
    if (!file) return false;
    uint8_t block[kInputFrameBlockSize];
    if (std::fread(block, 1, sizeof block, file) != sizeof block) return false;
    InputFrameBlock_Decode(block);
    return true;
}

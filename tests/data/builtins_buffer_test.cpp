// The buffer_ built-ins: their checks in order, their messages and results.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/builtins_buffer.h"
#include "file_test_env.h"
#include "vm/builtin_registry.h"

namespace {

using file_test::Arg;

// Typed reads answer reals or 32-bit integers by type.
double Number(const file_test::CallResult& r)
{
    // The fallback of -12345 is a number no test here expects, so a result that is neither a real
    // nor a 32-bit integer fails the comparison with 513 or 99 instead of passing by chance.
    if (r.value.Kind() == VALUE_INT32) return r.value.i32;
    return r.value.Kind() == VALUE_REAL ? r.value.real : -12345;
}

class BufferBuiltinsTest : public file_test::FileTestEnv {
protected:
    void SetUp() override
    {
        // The base environment comes up before any buffer work. Emptying the table next gives each
        // test a fresh start at index 0, which several tests count on, and the built-ins are
        // registered last, ready for Call.
        FileTestEnv::SetUp();
        FreeAllBuffers();
        InitBufferFunctions();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order: the buffers go first, while the base environment
        // still stands, so a buffer left behind by one test cannot shift the indices of the next.
        FreeAllBuffers();
        FileTestEnv::TearDown();
    }
    // Goes through the built-in like a script would and turns its real answer into the int32_t
    // that GetBuffer takes. A refused creation is not reported here, so tests of the error text
    // use Call directly.
    int32_t Create(double size, double kind, double alignment = 1)
    {
        return static_cast<int32_t>(Call("buffer_create", {Arg(size), Arg(kind), Arg(alignment)}).Real());
    }
};

TEST_F(BufferBuiltinsTest, RegistersTheFamilyInOrder)
{
    // The order of this list is the expected order in the function table, not just a set of names.
    // The loop bound of 41 has to follow its length: a name added without raising it would go
    // unchecked, and a larger bound would read past the array.
    const char* names[] = {"buffer_create", "buffer_delete", "buffer_write", "buffer_read", "buffer_poke",
                           "buffer_peek", "buffer_seek", "buffer_save", "buffer_save_ext", "buffer_load",
                           "buffer_load_ext", "buffer_load_partial", "buffer_save_async", "buffer_load_async",
                           "buffer_async_group_begin", "buffer_async_group_end", "buffer_async_group_option",
                           "buffer_copy", "buffer_exists", "buffer_get_type", "buffer_get_alignment", "buffer_fill",
                           "buffer_get_size", "buffer_tell", "buffer_resize", "buffer_md5", "buffer_sha1",
                           "buffer_crc32", "buffer_base64_encode", "buffer_base64_decode",
                           "buffer_base64_decode_ext", "buffer_sizeof", "buffer_get_address", "buffer_get_surface",
                           "buffer_set_surface", "buffer_set_used_size", "buffer_create_from_vertex_buffer",
                           "buffer_create_from_vertex_buffer_ext", "buffer_copy_from_vertex_buffer",
                           "buffer_compress", "buffer_decompress"};
    // Only the distance from buffer_create is fixed, so functions registered before the family do
    // not matter. If buffer_create sits at index n, buffer_delete must be at n + 1 and
    // buffer_decompress at n + 40.
    int32_t first = -1;
    ASSERT_TRUE(FindFunctionByName(names[0], &first));
    for (int32_t i = 0; i < 41; ++i) {
        int32_t index = -1;
        EXPECT_TRUE(FindFunctionByName(names[i], &index)) << names[i];
        EXPECT_EQ(index, first + i) << names[i];
    }
}

TEST_F(BufferBuiltinsTest, CreateChecksSizeAlignmentAndKind)
{
    // Each row spoils one argument and keeps the other two valid, so the message shows which check
    // fired. Alignment is tried at 0, just under the accepted 1, and at 1025.
    const struct {
        double size, kind, alignment;
        const char* error;
    } cases[] = {
        {-1, BUFFER_GROW, 1, "buffer_create: Illegal size -1"},
        {16, BUFFER_GROW, 0, "buffer_create: Illegal alignment size 0"},
        {16, BUFFER_GROW, 1025, "buffer_create: Illegal alignment size 1025"},
        {16, 7, 1,
         "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
         "buffer_vbuffer"},
    };
    for (const auto& c : cases) {
        file_test::CallResult r = Call("buffer_create", {Arg(c.size), Arg(c.kind), Arg(c.alignment)});
        EXPECT_EQ(r.error, c.error);
        int32_t capacity = 0;
        // A refused creation must not leave a slot taken. The capacity is only there because the
        // call wants somewhere to put it; the count is what matters.
        EXPECT_EQ(Buffers_CountUsed(&capacity), 0) << c.error;
    }
    EXPECT_EQ(Create(4, BUFFER_GROW), 0);
    Call("buffer_delete", {Arg(0.0)});
    EXPECT_EQ(Create(4, BUFFER_FIXED), 0) << "index 0 is reused";
}

TEST_F(BufferBuiltinsTest, WriteSeekReadPeekPoke)
{
    // Eight bytes are enough to follow the position by hand. The u16 takes bytes 0 and 1, "hi"
    // with its closing zero takes 2 to 4, and the position ends at 5. The value 513 is 2 * 256 +
    // 1, so losing either byte would show.
    const int32_t b = Create(8, BUFFER_FIXED);
    EXPECT_EQ(Call("buffer_write", {Arg(b), Arg(BUFFER_U16), Arg(513.0)}).Real(), 0);
    EXPECT_EQ(Call("buffer_write", {Arg(b), Arg(BUFFER_STRING), Arg("hi")}).Real(), 0);
    EXPECT_EQ(Call("buffer_tell", {Arg(b)}).Real(), 5);
    // An f64 needs 8 bytes and only 3 are left after position 5. A fixed buffer cannot grow, so
    // the write answers -2 as a plain result, and the reads below still find the earlier data.
    EXPECT_EQ(Call("buffer_write", {Arg(b), Arg(BUFFER_F64), Arg(1.0)}).Real(), -2);
    EXPECT_EQ(Call("buffer_seek", {Arg(b), Arg(BUFFER_SEEK_START), Arg(0.0)}).Real(), 0);
    EXPECT_EQ(Number(Call("buffer_read", {Arg(b), Arg(BUFFER_U16)})), 513);
    EXPECT_EQ(Call("buffer_read", {Arg(b), Arg(BUFFER_STRING)}).Text(), "hi");
    // Poke and peek take an explicit offset, placed before the type, so they need no seek. Offset
    // 7 is the last byte of the buffer, the highest one a u8 can use.
    Call("buffer_poke", {Arg(b), Arg(7.0), Arg(BUFFER_U8), Arg(99.0)});
    EXPECT_EQ(Number(Call("buffer_peek", {Arg(b), Arg(7.0), Arg(BUFFER_U8)})), 99);
    // From the end there are no bytes left for a u32. Unlike the write that did not fit, a read
    // past the end raises an error.
    Call("buffer_seek", {Arg(b), Arg(BUFFER_SEEK_END), Arg(0.0)});
    file_test::CallResult outside = Call("buffer_read", {Arg(b), Arg(BUFFER_U32)});
    EXPECT_EQ(outside.error, "Attempting to read from outside the buffer, returning 0");
    EXPECT_EQ(Call("buffer_get_size", {Arg(b)}).Real(), 8);
    EXPECT_EQ(Call("buffer_sizeof", {Arg(BUFFER_F64)}).Real(), 8);
    // Text has no fixed width, so its size is 0, and an unknown type number gets the same answer
    // without an error.
    EXPECT_EQ(Call("buffer_sizeof", {Arg(BUFFER_STRING)}).Real(), 0);
    EXPECT_EQ(Call("buffer_sizeof", {Arg(99.0)}).Real(), 0);
}

TEST_F(BufferBuiltinsTest, InvalidIndicesRaiseOrAnswerMinusOne)
{
    // One argument list serves functions of different arity. It works because the index is judged
    // before the other arguments can cause a different message, and index 3 is free since the
    // table was just emptied.
    for (const char* name : {"buffer_get_size", "buffer_tell", "buffer_read", "buffer_write", "buffer_seek",
                             "buffer_fill", "buffer_md5", "buffer_set_used_size", "buffer_get_address"}) {
        file_test::CallResult r = Call(name, {Arg(3.0), Arg(1.0), Arg(1.0), Arg(1.0), Arg(1.0)});
        EXPECT_EQ(r.error, "Illegal Buffer Index 3") << name;
    }
    // The type and alignment queries answer -1 for a bad index, whether it is free or negative,
    // and the next check makes sure that no error comes along with it.
    EXPECT_EQ(Call("buffer_get_type", {Arg(3.0)}).Real(), -1);
    EXPECT_EQ(Call("buffer_get_type", {Arg(3.0)}).error, "");
    EXPECT_EQ(Call("buffer_get_alignment", {Arg(-1.0)}).Real(), -1);
    EXPECT_EQ(Call("buffer_compress", {Arg(3.0), Arg(0.0), Arg(-1.0)}).error,
              "Error in buffer_compress(): Illegal Buffer Index");
    EXPECT_EQ(Call("buffer_decompress", {Arg(3.0)}).error, "Error in buffer_decompress(): Illegal Buffer Index");
    Call("buffer_delete", {Arg(3.0)});  // silent

    // An alignment of 3 is accepted but reported as 4, so callers cannot expect to read back the
    // number they passed.
    const int32_t b = Create(4, BUFFER_WRAP, 3);
    EXPECT_EQ(Call("buffer_get_type", {Arg(b)}).Real(), BUFFER_WRAP);
    // The text "0" is converted to the index 0. This only finds the buffer because it is the first
    // one made in this test and therefore sits in slot 0.
    EXPECT_EQ(Call("buffer_get_type", {Arg("0")}).Real(), BUFFER_WRAP);
    EXPECT_EQ(Call("buffer_get_alignment", {Arg(b)}).Real(), 4);
    // With no argument at all the answer is still a boolean false, not an error. A boolean keeps
    // its value in the real field, which is why the checks read value.real.
    file_test::CallResult undefinedArg = Call("buffer_exists", {});
    EXPECT_EQ(undefinedArg.value.Kind(), VALUE_BOOL);
    EXPECT_EQ(undefinedArg.value.real, 0.0);
    EXPECT_EQ(Call("buffer_exists", {Arg(b)}).value.real, 1.0);
}

TEST_F(BufferBuiltinsTest, DeleteAndResizeRespectUsers)
{
    const int32_t b = Create(10, BUFFER_GROW);
    // The count is raised by hand to stand for another user of the memory. While it is above 0,
    // delete raises an error that names the count, and resize leaves the size at 10.
    GetBuffer(b)->inUseCount = 1;
    EXPECT_EQ(Call("buffer_delete", {Arg(b)}).error, "Cannot delete buffer, it's in use by 1 others");
    Call("buffer_resize", {Arg(b), Arg(100.0)});
    EXPECT_EQ(GetBuffer(b)->size, 10) << "a buffer in use keeps its memory";
    // Dropping the count to 0 lifts both refusals: the same resize now gives 100 and the delete
    // empties the slot, so GetBuffer answers null.
    GetBuffer(b)->inUseCount = 0;
    Call("buffer_resize", {Arg(b), Arg(100.0)});
    EXPECT_EQ(GetBuffer(b)->size, 100);
    Call("buffer_delete", {Arg(b)});
    EXPECT_EQ(GetBuffer(b), nullptr);
}

TEST_F(BufferBuiltinsTest, UsedSizeOnlyRises)
{
    // The used size moves up to 10, stays there when 0 is asked for, and stops at the buffer's
    // size of 20 when 500 is asked for. Only a negative request raises an error.
    const int32_t b = Create(20, BUFFER_FIXED);
    Call("buffer_set_used_size", {Arg(b), Arg(10.0)});
    EXPECT_EQ(GetBuffer(b)->usedSize, 10);
    Call("buffer_set_used_size", {Arg(b), Arg(0.0)});
    EXPECT_EQ(GetBuffer(b)->usedSize, 10);
    Call("buffer_set_used_size", {Arg(b), Arg(500.0)});
    EXPECT_EQ(GetBuffer(b)->usedSize, 20);
    EXPECT_EQ(Call("buffer_set_used_size", {Arg(b), Arg(-1.0)}).error,
              "Illegal size passed to buffer_set_used_size -1");
}

TEST_F(BufferBuiltinsTest, CopyBetweenBuffers)
{
    // Four bytes copied to offset 1 need 1 + 4 = 5 bytes, so the growing target goes from 2 to 5.
    // Checking data[4] proves that the last byte arrived, not only that the size changed.
    const int32_t a = Create(4, BUFFER_FIXED);
    const int32_t b = Create(2, BUFFER_GROW);
    Call("buffer_fill", {Arg(a), Arg(0.0), Arg(BUFFER_U8), Arg(5.0), Arg(4.0)});
    EXPECT_EQ(Call("buffer_copy", {Arg(a), Arg(0.0), Arg(4.0), Arg(b), Arg(1.0)}).Real(), 0);
    EXPECT_EQ(GetBuffer(b)->size, 5);
    EXPECT_EQ(GetBuffer(b)->data[4], 5);
    // The remaining calls fail one by one: same buffer on both sides, then a missing source, then
    // a missing destination. Each has its own message, so the order of the arguments is tested
    // too.
    EXPECT_EQ(Call("buffer_copy", {Arg(a), Arg(0.0), Arg(4.0), Arg(a), Arg(1.0)}).error,
              "Source and Destination buffers can't be the same");
    EXPECT_EQ(Call("buffer_copy", {Arg(9.0), Arg(0.0), Arg(4.0), Arg(a), Arg(1.0)}).error,
              "Illegal Source Buffer Index 9");
    EXPECT_EQ(Call("buffer_copy", {Arg(a), Arg(0.0), Arg(4.0), Arg(9.0), Arg(1.0)}).error,
              "Illegal Destination Buffer Index 9");
}

TEST_F(BufferBuiltinsTest, SaveAndLoadFiles)
{
    const int32_t b = Create(4, BUFFER_GROW);
    // Nothing has been written yet, so the file is empty although the buffer has 4 bytes: saving
    // goes by the used size, not the allocated one.
    EXPECT_EQ(Call("buffer_save", {Arg(b), Arg("empty.bin")}).Real(), 0);
    EXPECT_EQ(ReadFile(save_ + "/empty.bin"), "");
    EXPECT_EQ(Call("buffer_save", {Arg(b), Arg((outside_ + "/x.bin").c_str())}).Real(), 0) << "refused, still 0";
    // Drops whatever the console has collected so far, so the exact comparison after the failed
    // load sees that one line alone.
    TakeConsole();
    // The text type writes no closing zero, so the file holds exactly the five letters. They
    // exceed the initial 4 bytes, which the growing buffer allows.
    Call("buffer_write", {Arg(b), Arg(BUFFER_TEXT), Arg("saved")});
    Call("buffer_save", {Arg(b), Arg("s.bin")});
    EXPECT_EQ(ReadFile(save_ + "/s.bin"), "saved");
    // Offset 1 and length 3 cut "ave" out of "saved".
    Call("buffer_save_ext", {Arg(b), Arg("part.bin"), Arg(1.0), Arg(3.0)});
    EXPECT_EQ(ReadFile(save_ + "/part.bin"), "ave");

    const int32_t loaded = static_cast<int32_t>(Call("buffer_load", {Arg("s.bin")}).Real());
    ASSERT_NE(GetBuffer(loaded), nullptr);
    EXPECT_EQ(GetBuffer(loaded)->kind, BUFFER_GROW);
    EXPECT_EQ(GetBuffer(loaded)->size, 5);
    EXPECT_EQ(Call("buffer_load", {Arg("nothing.bin")}).Real(), -1);
    EXPECT_EQ(TakeConsole(), "ERROR!!! :: Failed to open file: nothing.bin for buffer_load()\n");

    const int32_t fixed = Create(6, BUFFER_FIXED);
    // Loading at offset 2 leaves room for 4 of the 5 bytes in a fixed buffer of 6, so the final
    // "d" is dropped. The expected string needs its explicit length because it starts with zero
    // bytes.
    Call("buffer_load_ext", {Arg(fixed), Arg("s.bin"), Arg(2.0)});
    EXPECT_EQ(std::string(reinterpret_cast<char*>(GetBuffer(fixed)->data), 6), std::string("\0\0save", 6));
    // The arguments after the name are source offset 3, length 2 and target offset 0. Bytes 3 and
    // 4 of "saved" are "ed", which replace the two leading zeros and leave "save" as it was.
    Call("buffer_load_partial", {Arg(fixed), Arg("s.bin"), Arg(3.0), Arg(2.0), Arg(0.0)});
    EXPECT_EQ(std::string(reinterpret_cast<char*>(GetBuffer(fixed)->data), 6), std::string("ed" "save", 6));
}

TEST_F(BufferBuiltinsTest, DigestsBase64AndCompression)
{
    // Three bytes hold "abc" exactly, since the text type adds no closing zero. A length of -1
    // stands for everything from the offset on.
    const int32_t b = Create(3, BUFFER_FIXED);
    Call("buffer_write", {Arg(b), Arg(BUFFER_TEXT), Arg("abc")});
    EXPECT_EQ(Call("buffer_md5", {Arg(b), Arg(0.0), Arg(-1.0)}).Text(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Call("buffer_sha1", {Arg(b), Arg(0.0), Arg(-1.0)}).Text(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // This is the bitwise complement of the usual CRC-32 of "abc": that one is 0x352441C2, and
    // 3403398717 is 0xCADBBE3D. A standard library result therefore has to be inverted before it
    // can be compared.
    EXPECT_EQ(Call("buffer_crc32", {Arg(b), Arg(0.0), Arg(-1.0)}).Real(), 3403398717.0);
    EXPECT_EQ(Call("buffer_base64_encode", {Arg(b), Arg(0.0), Arg(-1.0)}).Text(), "YWJj");

    const int32_t decoded = static_cast<int32_t>(Call("buffer_base64_decode", {Arg("AQID")}).Real());
    ASSERT_NE(GetBuffer(decoded), nullptr);
    EXPECT_EQ(GetBuffer(decoded)->size, 3);
    EXPECT_EQ(GetBuffer(decoded)->usedSize, 3);
    EXPECT_EQ(Call("buffer_base64_decode", {Arg("")}).Real(), -1);
    // The text decodes to the single letter x, which lands at offset 1 and turns "abc" into "axc".
    // The last check of this test uses those bytes again.
    Call("buffer_base64_decode_ext", {Arg(b), Arg("eA=="), Arg(1.0)});
    EXPECT_EQ(GetBuffer(b)->data[1], 'x');

    const int32_t fast = Create(64, BUFFER_FAST);
    Call("buffer_fill", {Arg(fast), Arg(0.0), Arg(BUFFER_U8), Arg(7.0), Arg(64.0)});
    const int32_t packed = static_cast<int32_t>(Call("buffer_compress", {Arg(fast), Arg(0.0), Arg(-1.0)}).Real());
    IBuffer* p = GetBuffer(packed);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, BUFFER_FAST);
    EXPECT_GT(p->size, 0);
    // The packed buffer is left at its end, yet decompressing it below gives back all 64 bytes, so
    // decompression does not start from the current position.
    EXPECT_EQ(p->position, p->size) << "positioned at its end";
    const int32_t restored = static_cast<int32_t>(Call("buffer_decompress", {Arg(packed)}).Real());
    ASSERT_NE(GetBuffer(restored), nullptr);
    EXPECT_EQ(GetBuffer(restored)->size, 64);
    EXPECT_EQ(GetBuffer(restored)->data[63], 7);
    // The bytes "axc" are no zlib stream: 0x6178 is not divisible by 31, as a zlib header must be.
    // The call answers -1 and prints a console line, but raises nothing.
    EXPECT_EQ(Call("buffer_decompress", {Arg(b)}).Real(), -1);
    EXPECT_EQ(TakeConsole(), "inflate failed with error:-3 incorrect header check\n");
}

TEST_F(BufferBuiltinsTest, SurfacesAndVertexBuffersMustExist)
{
    // The buffer is valid in each call that takes one, so the only thing left to complain about is
    // the surface or vertex buffer number, which nothing here has created.
    const int32_t b = Create(16, BUFFER_GROW);
    EXPECT_EQ(Call("buffer_get_surface", {Arg(b), Arg(12345.0), Arg(0.0)}).error, "surface does not exist 12345");
    EXPECT_EQ(Call("buffer_set_surface", {Arg(b), Arg(12345.0), Arg(0.0)}).error, "surface does not exist 12345");
    EXPECT_EQ(Call("buffer_create_from_vertex_buffer", {Arg(777.0), Arg(1.0), Arg(1.0)}).error,
              "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist.");
    EXPECT_EQ(Call("buffer_create_from_vertex_buffer_ext", {Arg(777.0), Arg(1.0), Arg(1.0), Arg(0.0), Arg(1.0)}).error,
              "buffer_create_from_vertex_buffer_ext: Specified vertex buffer doesn't exist.");
    EXPECT_EQ(Call("buffer_copy_from_vertex_buffer", {Arg(777.0), Arg(0.0), Arg(1.0), Arg(b), Arg(0.0)}).error,
              "buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index");
}

}  // namespace

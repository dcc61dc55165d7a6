// The external-function table over a real library (the test extension),
// loaded with dlopen from a game folder and called through libffi: argument
// forms and counts, text results, name resolution and fallbacks, the native
// form, freeing, "-ext", and libraries that must never load (save area,
// outside the game folder, through a link).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "extension_test_env.h"
#include "support/value_builders.h"
#include "vm/string_values.h"

namespace {

using testvals::Real;

// A value list that owns its strings.
class Values {
public:
    // Every value added is released here once, so a list has to outlive each call that uses its
    // values. The tests do this by declaring the list before the call in the same scope.
    ~Values()
    {
        for (RValue& v : values) ReleaseValue(&v);
    }
    Values& Num(double v)
    {
        values.push_back(Real(v));
        return *this;
    }
    Values& Text(const char* text)
    {
        // The value starts as undefined, so it holds no string before CreateStringValue fills it.
        // It isn't released here, because the list's destructor does that.
        RValue v = testvals::OfKind(VALUE_UNDEFINED);
        CreateStringValue(&v, text);
        values.push_back(v);
        return *this;
    }
    // The destructor releases whatever is added here, so the caller must not release the same
    // string as well. The callers in these tests pass only numbers and a bool.
    Values& Value(const RValue& v)
    {
        values.push_back(v);
        return *this;
    }
    std::vector<RValue> values;
};

// A call's result, released when it goes.
struct Result {
    // Starting as undefined lets a test tell a call that wrote a result from one that left it
    // alone: an untouched result reads as -12345 through Real(), not as 0.
    RValue v = testvals::OfKind(VALUE_UNDEFINED);
    ~Result() { ReleaseValue(&v); }
    double Real() const { return v.Kind() == VALUE_REAL ? v.real : -12345.0; }
    std::string Text() const
    {
        // The marker text keeps a result of the wrong kind apart from an empty one. A string
        // without a record or without a text pointer reads as "".
        if (v.Kind() != VALUE_STRING) return "<not a string>";
        return v.str && v.str->text ? v.str->text : "";
    }
};

class ExternalFunctionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Make has to come first: it sets f.game and creates the folder the library is copied to.
        f.Make();
        f.CopyLibrary(f.game + "/testext.so");
    }
    void TearDown() override { f.Remove(); }

    // Takes a list ended by -1 and passes DLL_Define sixteen kinds plus the real count. For
    // example, {0, 1, 0, 1, -1} becomes count 4 and the kinds 0, 1, 0, 1 followed by twelve zeros.
    static int32_t Define(const std::string& library, const char* symbol, std::vector<int32_t> kinds = {},
                          bool text = false)
    {
        // The count has to be taken before the next two lines, because they cut off or overwrite
        // the -1 that ends the list.
        const int32_t count = int32_t(Count(kinds));
        // Shorter lists are padded with zeros. The list from Reals(16) has 17 entries, so here the
        // resize drops the closing -1 and keeps all sixteen kinds.
        kinds.resize(16, 0);
        for (int32_t& k : kinds) k = k < 0 ? 0 : k;
        return DLL_Define(library.c_str(), symbol, 0, count, kinds.data(), text);
    }
    // Definitions below name their argument count through the kinds given;
    // a trailing -1 ends the list (kinds of real arguments are 0).
    static size_t Count(const std::vector<int32_t>& kinds)
    {
        // A list without a -1 counts in full, so an empty list means no arguments, just like {-1}.
        size_t n = 0;
        while (n < kinds.size() && kinds[n] != -1) ++n;
        return n;
    }
    static void Call(int32_t index, Values& args, Result& out)
    {
        // The count passed is the length of the list, not the count in the definition, so a test
        // can call a function with too many or too few arguments.
        ExtCall_Dispatch(nullptr, nullptr, index, int32_t(args.values.size()), args.values.data(), &out.v);
    }

    exttest::ExtensionFolders f;
};

// Kinds for n real arguments, -1 terminated.
std::vector<int32_t> Reals(int n)
{
    std::vector<int32_t> kinds(size_t(n), 0);
    kinds.push_back(-1);
    return kinds;
}

TEST_F(ExternalFunctionsTest, RealFunctionsOfZeroToSixteenArgumentsGetEveryArgumentInPlace)
{
    const struct {
        const char* symbol;
        int count;
    } cases[] = {{"fx_sum0", 0}, {"fx_sum1", 1}, {"fx_sum2", 2}, {"fx_sum3", 3}, {"fx_sum4", 4},
                 {"fx_sum5", 5}, {"fx_sum8", 8}, {"fx_sum9", 9}, {"fx_sum16", 16}};
    for (const auto& c : cases) {
        const int32_t index = Define("testext.so", c.symbol, Reals(c.count));
        // A failed definition has to end the test here, since the record is read through
        // DLL_GetFunction(index) further down.
        ASSERT_GE(index, 0) << c.symbol;
        Values args;
        // The function without arguments has nothing to add up, so a fixed 42 shows that it really
        // ran.
        double expected = c.count == 0 ? 42.0 : 0.0;
        for (int i = 0; i < c.count; ++i) {
            args.Num(i + 0.5);
            // Each argument is weighted by its position, so swapped arguments change the sum. For
            // fx_sum2 the values 0.5 and 1.5 give 1 * 0.5 + 2 * 1.5 = 3.5, while swapped they
            // would give 2.5.
            expected += (i + 1) * (i + 0.5);
        }
        Result out;
        Call(index, args, out);
        EXPECT_DOUBLE_EQ(out.Real(), expected) << c.symbol;
        EXPECT_EQ(DLL_GetFunction(index)->convention, DLL_CONVENTION_CDECL);
    }
}

TEST_F(ExternalFunctionsTest, NumbersOfEveryKindArriveAsDoubles)
{
    const int32_t index = Define("testext.so", "fx_sum4", Reals(4));
    Values args;
    // The 64-bit value is 2 to the power 40, which would become 0 if it were cut to 32 bits. The
    // text "9" would add 4 * 9 = 36 if it were read as a number.
    args.Value(testvals::Int32(3)).Value(testvals::Int64(int64_t(1) << 40)).Value(testvals::Bool(true)).Text("9");
    Result out;
    Call(index, args, out);
    // A text given for a number passes 0.
    EXPECT_DOUBLE_EQ(out.Real(), 3 + 2 * double(int64_t(1) << 40) + 3 * 1.0 + 0);
}

TEST_F(ExternalFunctionsTest, TextArgumentsAndResults)
{
    // In the kinds, 1 marks a text argument and 0 a number. The last parameter of Define says
    // whether the function returns a text.
    const int32_t length = Define("testext.so", "fx_length", {1, -1});
    const int32_t join = Define("testext.so", "fx_join", {1, 1, -1}, true);
    const int32_t mixed = Define("testext.so", "fx_mixed", {0, 1, 0, 1, -1}, true);
    const int32_t text0 = Define("testext.so", "fx_text0", {-1}, true);
    const int32_t format = Define("testext.so", "fx_format", {0, -1}, true);
    for (int32_t index : {length, join, mixed, text0, format}) ASSERT_GE(index, 0);
    {
        Values args;
        // Five letters but six bytes, because the accented one takes two bytes in UTF-8. The
        // expected 6 shows that the text arrives byte for byte.
        args.Text("h\xC3\xA9llo");
        Result out;
        Call(length, args, out);
        EXPECT_EQ(out.Real(), 6.0);
    }
    {
        Values args;
        args.Text("left").Text("right");
        Result out;
        Call(join, args, out);
        EXPECT_EQ(out.Text(), "left+right");
    }
    {
        Values args;
        args.Num(1.5).Text("b").Num(-2).Text("d");
        Result out;
        Call(mixed, args, out);
        EXPECT_EQ(out.Text(), "1.5|b|-2|d");
    }
    {
        Values args;
        Result out;
        Call(text0, args, out);
        EXPECT_EQ(out.Text(), "from the library");
    }
    {
        Values args;
        args.Num(0.25);
        Result out;
        Call(format, args, out);
        EXPECT_EQ(out.Text(), "<0.25>");
    }
    {
        // A number given for a text passes a null text.
        Values args;
        args.Num(3);
        Result out;
        Call(length, args, out);
        EXPECT_EQ(out.Real(), -1.0);
    }
}

TEST_F(ExternalFunctionsTest, NullTextResultIsTheEmptyText)
{
    const int32_t index = Define("testext.so", "fx_null_text", {-1}, true);
    Values args;
    Result out;
    Call(index, args, out);
    // The kind is checked separately from the text, so the result must be a real string value and
    // not merely something that reads as empty.
    EXPECT_EQ(out.v.Kind(), uint32_t(VALUE_STRING));
    EXPECT_EQ(out.Text(), "");
}

TEST_F(ExternalFunctionsTest, WrongArgumentCountUnknownIndexAndExtOffGiveZeroWithoutACall)
{
    // When fx_sum0 does run it returns 42, so a result of 0 below means the function wasn't
    // reached.
    const int32_t index = Define("testext.so", "fx_sum0", Reals(0));
    const int32_t native = Define("testext.so", "fx_values", Reals(1));
    Values one;
    one.Num(1);
    Result a, b, c, d, e;
    Call(index, one, a);
    EXPECT_EQ(a.Real(), 0.0);
    Call(-1, one, b);
    EXPECT_EQ(b.Real(), 0.0);
    Call(1000, one, c);
    EXPECT_EQ(c.Real(), 0.0);
    // Set only after both definitions succeeded, so the records exist and it is the call that is
    // refused, in the plain and in the native form. Remove() clears the flag again for the next
    // test.
    g_CommandLine.extensionsOff = true;
    Values none;
    Call(index, none, d);
    EXPECT_EQ(d.Real(), 0.0);
    Call(native, one, e);
    EXPECT_EQ(e.Real(), 0.0);
}

TEST_F(ExternalFunctionsTest, SameSymbolTwiceIsOneRecordAndOneLoad)
{
    const int32_t first = Define("testext.so", "fx_sum2", Reals(2));
    const int32_t other = Define("testext.so", "fx_sum3", Reals(3));
    const int32_t again = Define("testext.so", "fx_sum2", Reals(2));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(DLL_GetFunction(first)->library, DLL_GetFunction(other)->library);
    // The record holds the full path of the file that was found, not the name given to Define.
    // DLL_Free compares against this path.
    EXPECT_EQ(DLL_GetFunction(first)->libraryPath, f.game + "/testext.so");
    // Two different symbols take the indices 0 and 1, so an empty index 2 proves that the repeated
    // definition added no third record.
    EXPECT_EQ(DLL_GetFunction(2), nullptr);
    EXPECT_EQ(DLL_GetFunction(-1), nullptr);
}

// The decorated "_%s@%d" spelling is looked up too, but an ELF library cannot
// export it (the linker reads '@' as a symbol version), so no test library
// has one.
TEST_F(ExternalFunctionsTest, CallTypeHasNoEffect)
{
    std::vector<int32_t> kinds(16, 0);
    // Calls DLL_Define directly because Define passes 0 as the third argument, and this test needs
    // another value there. The result is still 1 * 3 + 2 * 4 = 11.
    const int32_t plain = DLL_Define("testext.so", "fx_sum2", 1, 2, kinds.data(), false);
    ASSERT_GE(plain, 0);
    EXPECT_EQ(DLL_GetFunction(plain)->convention, DLL_CONVENTION_CDECL);
    Values args;
    args.Num(3).Num(4);
    Result out;
    Call(plain, args, out);
    EXPECT_EQ(out.Real(), 11.0);
}

TEST_F(ExternalFunctionsTest, NativeFormTakesScriptValuesAndCannotHandOverReferences)
{
    // The kinds declare no arguments, yet three are passed below. A plain function would refuse
    // that count and give 0.
    const int32_t values = Define("testext.so", "fx_values", {-1});
    ASSERT_GE(values, 0);
    EXPECT_EQ(DLL_GetFunction(values)->convention, DLL_CONVENTION_NATIVE);
    Values args;
    args.Num(1.5).Text("four").Value(testvals::Int32(2));
    Result out;
    Call(values, args, out);  // any count: the native form takes what it is given
    EXPECT_EQ(out.Real(), 300 + 1.5 + 4 + 2);

    const int32_t ownText = Define("testext.so", "fx_own_text", {-1});
    Result copied;
    Values none;
    Call(ownText, none, copied);
    EXPECT_EQ(copied.Text(), "own text");
    EXPECT_EQ(copied.v.str->refCount, 1);  // a record of ours, not the library's

    const int32_t array = Define("testext.so", "fx_array", {-1});
    Result refused;
    Call(array, none, refused);
    // An array coming back from the library is replaced by a real zero, so the script never holds
    // a reference to something the library made.
    EXPECT_EQ(refused.v.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(refused.Real(), 0.0);
}

TEST_F(ExternalFunctionsTest, MissingLibraryFallsBackToItsLinuxNamesInTheGameFolder)
{
    // None of the copies has a name that is asked for below, so every load has to go through a
    // fallback: foo.dll finds libfoo.so, sub/bar.dll finds sub/bar_x64.so and baz.so finds
    // libbaz_arm64.so.
    f.CopyLibrary(f.game + "/libfoo.so");
    f.CopyLibrary(f.game + "/sub/bar_x64.so");
    f.CopyLibrary(f.game + "/libbaz_arm64.so");
    for (const char* name : {"foo.dll", "sub/bar.dll", "baz.so"}) {
        const int32_t index = Define(name, "fx_sum1", Reals(1));
        ASSERT_GE(index, 0) << name;
        Values args;
        args.Num(7);
        Result out;
        Call(index, args, out);
        EXPECT_EQ(out.Real(), 7.0) << name;
    }
    // A name without '.' has no fallbacks.
    EXPECT_EQ(Define("foo", "fx_sum1", Reals(1)), -1);
}

TEST_F(ExternalFunctionsTest, MissingLibraryOrSymbolGivesMinusOne)
{
    EXPECT_EQ(Define("nothere.dll", "fx_sum0", Reals(0)), -1);
    EXPECT_NE(f.output.text.find("nothere.dll"), std::string::npos) << f.output.text;
    EXPECT_EQ(Define("testext.so", "no_such_symbol", Reals(0)), -1);
    // The library was found but the symbol was not, and such a failure leaves no record behind:
    // index 0 is still empty.
    EXPECT_EQ(DLL_GetFunction(0), nullptr);
}

TEST_F(ExternalFunctionsTest, DefinitionLimitsAreReported)
{
    std::vector<int32_t> kinds(17, 0);
    // Uses DLL_Define directly, as Define would cut the kinds to sixteen. Seventeen is the first
    // count above the limit.
    EXPECT_EQ(DLL_Define("testext.so", "fx_sum16", 0, 17, kinds.data(), false), -1);
    EXPECT_EQ(f.debug.text, "ERROR :: DLL_Define :: function fx_sum16 has too many parameters (limit 16) - has 17\n");
    // The console adds to its text, so the first message has to go before the second is compared
    // in full.
    f.debug.text.clear();
    // Turns the third of the five arguments into a text. Five numbers alone are accepted, as the
    // fx_sum5 case above shows.
    kinds[2] = 1;
    EXPECT_EQ(DLL_Define("testext.so", "fx_sum5", 0, 5, kinds.data(), false), -1);
    EXPECT_EQ(f.debug.text,
              "ERROR :: DLL_Define :: function fx_sum5 has more than 4 parameters and they are not all numbers\n");
}

// Libraries the game can write, or that lie outside its folder, never load.
TEST_F(ExternalFunctionsTest, LibrariesOutsideTheGameFolderNeverLoad)
{
    f.CopyLibrary(f.save + "/saved.so");
    f.CopyLibrary(f.outside + "/outside.so");
    // The link itself lies in the game folder and only its target does not, so a check of the name
    // alone would let it through.
    std::filesystem::create_symlink(f.save + "/saved.so", f.game + "/linked.so");
    const std::vector<std::string> names = {
        "saved.so",              // only in the save area
        f.save + "/saved.so",    // the save area by full path
        f.outside + "/outside.so",
        "../outside/outside.so",
        "linked.so",             // a link in the game folder into the save area
        "libsaved.so",
    };
    for (const std::string& name : names) EXPECT_EQ(Define(name, "fx_sum0", Reals(0)), -1) << name;
}

TEST_F(ExternalFunctionsTest, SaveAreaInsideTheGameFolderStillNeverLoads)
{
    // Moves the save area to a folder below the game folder, so a path can now lie inside both.
    // The save area has to win.
    f.UseSaveArea(f.game + "/saves");
    f.CopyLibrary(f.game + "/saves/evil.so");
    f.CopyLibrary(f.game + "/saves/libevil2.so");
    EXPECT_EQ(Define("saves/evil.so", "fx_sum0", Reals(0)), -1);
    EXPECT_EQ(Define(f.game + "/saves/evil.so", "fx_sum0", Reals(0)), -1);
    // Here the name asked for doesn't exist, but its fallback saves/libevil2.so does, so the
    // fallback names must pass the same check.
    EXPECT_EQ(Define("saves/evil2.dll", "fx_sum0", Reals(0)), -1);
    // A library beside the save area still loads, which shows that the refusals above come from
    // the folder and not from a sandbox that blocks everything.
    EXPECT_GE(Define("testext.so", "fx_sum0", Reals(0)), 0);
}

TEST_F(ExternalFunctionsTest, FreedLibraryCallsGiveZeroUntilDefinedAgain)
{
    const int32_t index = Define("testext.so", "fx_sum1", Reals(1));
    const int32_t other = Define("testext.so", "fx_sum0", Reals(0));
    DLL_Free("testext.so");  // not the recorded path: frees nothing
    EXPECT_NE(DLL_GetFunction(index)->library, nullptr);
    // Both records share one loaded library, so freeing it by its path clears the pointer in both.
    // The records themselves stay.
    DLL_Free((f.game + "/testext.so").c_str());
    EXPECT_EQ(DLL_GetFunction(index)->library, nullptr);
    EXPECT_EQ(DLL_GetFunction(other)->library, nullptr);
    Values args;
    args.Num(5);
    Result freed;
    Call(index, args, freed);
    EXPECT_EQ(freed.Real(), 0.0);

    // Defining the function again fills the old record instead of adding one, so an index a script
    // has kept becomes usable again.
    EXPECT_EQ(Define("testext.so", "fx_sum1", Reals(1)), index);
    Result again;
    Call(index, args, again);
    EXPECT_EQ(again.Real(), 5.0);
}

}  // namespace

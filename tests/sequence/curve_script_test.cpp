// The script view of curves, channels and points: class names, accessor
// reads and writes, and the errors of indexed and malformed accesses.
#include <functional>
#include <string>
#include <vector>

#include "support/raised_message.h"
#include "sequence_fixture.h"
#include "core/script_services.h"
#include "vm/array_access.h"

namespace {

using testsupport::RaisedMessage;

// Each test goes through Get and Set by property name and then compares with the native fields, so
// both sides of an accessor are checked. Objects builds the array values that the list properties
// take.
class CurveScriptTest : public SequenceTest {
protected:
    // Copies the pointers into a vector first, because an initializer_list gives const elements
    // while the array maker is handed a plain mutable pointer and a count. The caller owns the
    // returned value and passes it to ReleaseValue when done.
    static RValue Objects(std::initializer_list<QvObjectBase*> objects)
    {
        std::vector<QvObjectBase*> list(objects);
        RValue r{};
        MakeObjectArrayValue(&r, list.data(), int32_t(list.size()));
        return r;
    }
};

TEST_F(CurveScriptTest, CurvesChannelsAndPointsAreObjectsOfTheirClasses)
{
    auto* curve = new CAnimCurve();
    auto* channel = new CAnimCurveChannel();
    auto* point = new CCurvePoint();
    EXPECT_STREQ(curve->className, "AnimationCurve");
    EXPECT_STREQ(curve->prototype->className, "AnimationCurvePrototype");
    EXPECT_STREQ(channel->className, "AnimationCurveChannel");
    EXPECT_STREQ(channel->prototype->className, "AnimationCurveChannelPrototype");
    EXPECT_STREQ(point->className, "CurvePoint");
    EXPECT_STREQ(point->prototype->className, "CurvePointPrototype");
    // A second point must report the same prototype pointer: the prototype belongs to the class,
    // not to one object.
    EXPECT_EQ((new CCurvePoint())->prototype, point->prototype);
    EXPECT_TRUE(root->objects->Contains(point->prototype));
}

TEST_F(CurveScriptTest, PointsReadAndWriteTheirRealsAndMarkTheChange)
{
    auto* point = new CCurvePoint();
    Set(point, "posx", Real(0.25));
    // The stamp is read after the write to posx, so the comparison below depends on the write to
    // value alone.
    const int32_t before = point->changeStamp;
    Set(point, "value", Real(7));
    EXPECT_GT(point->changeStamp, before);
    EXPECT_EQ(Get(point, "posx").real, 0.25);
    EXPECT_EQ(Get(point, "value").real, 7.0);
}

TEST_F(CurveScriptTest, SettingTypeOrIterationsEmptiesTheSamples)
{
    auto* channel = new CAnimCurveChannel();
    // Gives the points (0, 0) and (1, 10), so halfway between them a straight line reads 5.
    for (float x : {0.0f, 1.0f}) {
        auto* p = new CCurvePoint();
        p->posx = x;
        p->value = x * 10;
        channel->AddPoint(p);
    }
    EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 5);
    // Evaluate is what fills the samples; for this type there is one per point.
    ASSERT_EQ(channel->sampleCount, 2);
    Set(channel, "type", Real(2));
    EXPECT_EQ(channel->sampleCount, 0);
    EXPECT_EQ(Get(channel, "type").real, 2.0);
    // The property write left the sample list empty, and it stays so until the next Evaluate fills
    // it again for the new type.
    channel->Evaluate(0.5f);
    EXPECT_EQ(channel->sampleCount, 33);
    // The fraction is dropped, not rounded: 4.9 is stored as 4. The rebuild then makes 9 samples,
    // which is 2 * 4 + 1.
    Set(channel, "iterations", Real(4.9));
    EXPECT_EQ(channel->sampleCount, 0);
    EXPECT_EQ(channel->iterations, 4);
    channel->Evaluate(0.5f);
    EXPECT_EQ(channel->sampleCount, 9);
}

TEST_F(CurveScriptTest, NamesAreCopiesOfTheValueAsText)
{
    auto* curve = new CAnimCurve();
    RValue text{};
    Script_NewString(&text, "bounce");
    Set(curve, "name", text);
    // Released before the name is read back, so a curve that only pointed into the script string
    // would fail here.
    ReleaseValue(&text);
    EXPECT_STREQ(curve->name, "bounce");
    RValue read = Get(curve, "name");
    ASSERT_EQ(read.Kind(), VALUE_STRING);
    ReleaseValue(&read);
    // A value that is not a string is converted: the real 3 becomes the text "3", with no
    // decimals.
    Set(curve, "name", Real(3));
    EXPECT_STREQ(curve->name, "3");
}

TEST_F(CurveScriptTest, ListsAreReadWholeOrByIndexAndReplacedWhole)
{
    auto* curve = new CAnimCurve();
    auto* a = new CAnimCurveChannel();
    auto* b = new CAnimCurveChannel();
    RValue list = Objects({a, b});
    Set(curve, "channels", list);
    // The array goes away here while the curve keeps its own list of the two channel pointers.
    ReleaseValue(&list);
    ASSERT_EQ(curve->channelCount, 2);
    EXPECT_EQ(curve->channels[1], b);
    EXPECT_EQ(Get(curve, "channels", 0).obj, a);
    RValue whole = Get(curve, "channels");
    ASSERT_EQ(whole.Kind(), VALUE_ARRAY);
    EXPECT_EQ(whole.arr->length, 2);
    // A whole read hands out an array value that the reader has to release.
    ReleaseValue(&whole);
    // A value that is not an array changes nothing.
    Set(curve, "channels", Real(1));
    EXPECT_EQ(curve->channelCount, 2);
}

TEST_F(CurveScriptTest, BadAccessesRaiseAndChangeNothing)
{
    auto* curve = new CAnimCurve();
    auto* channel = new CAnimCurveChannel();
    auto* point = new CCurvePoint();
    // With one point in the channel, index 1 is the first one past the end, and -1 tests the other
    // side.
    channel->AddPoint(point);
    // Entry 0 is valid and entry 1 is not, in both arrays. The error therefore comes after an
    // accepted entry, and the unchanged counts at the end show that nothing was stored before the
    // whole array had been checked.
    RValue wrongChannel = Objects({channel, point});
    RValue wrongPoint = Objects({point, channel});
    struct Case {
        std::function<void()> access;
        std::string message;
    };
    // The lambdas capture by reference and run later, in the loop, so the objects and both arrays
    // must live until the loop is over.
    const Case cases[] = {
        {[&] { Get(point, "posx", 0); }, "trying to index a property which is not an array"},
        {[&] { Set(channel, "type", Real(1), 2); }, "trying to index a property which is not an array"},
        {[&] { Get(curve, "name", 1); }, "trying to index a property which is not an array"},
        {[&] { Get(channel, "points", 1); }, "Trying to access entry 1 in an array with 1 elements"},
        {[&] { Get(channel, "points", -1); }, "Trying to access entry -1 in an array with 1 elements"},
        {[&] { Get(curve, "channels", 0); }, "Trying to access entry 0 in an array with 0 elements"},
        {[&] { Set(curve, "channels", wrongChannel); },
         "Entry 1 in array passed to channels property is not an animation curve channel"},
        {[&] { Set(channel, "points", wrongPoint); }, "Entry 1 in array passed to points property is not a point"},
        {[&] { Set(curve, "channels", wrongChannel, 0); },
         "Can't currently set an individual element of the channels property"},
        {[&] { Set(channel, "points", wrongPoint, 0); },
         "Can't currently set an individual element of the points property"},
    };
    for (const Case& c : cases) {
        // The expected text is searched for within the raised message, so additions around it do
        // not matter.
        const std::string raised = RaisedMessage(c.access);
        EXPECT_NE(raised.find(c.message), std::string::npos) << c.message << " / " << raised;
    }
    // Checked once after all the cases: a single access that wrote before raising would show up
    // here, such as the refused write of 1 to type.
    EXPECT_EQ(curve->channelCount, 0);
    EXPECT_EQ(channel->pointCount, 1);
    EXPECT_EQ(channel->type, 0);
    ReleaseValue(&wrongChannel);
    ReleaseValue(&wrongPoint);
}

}  // namespace

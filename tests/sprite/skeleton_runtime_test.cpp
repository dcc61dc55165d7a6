// The skeleton runtime on its own: reading, setup pose, animation, mixing,
// events and bad descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton.h"
#include "skeleton_fixture.h"

namespace {

// Drives the skeleton runtime through its C-style calls, with no sprites or game objects around
// it. Loaded owns what a skeleton is built from: the atlas, the JSON reader that finds its regions
// there, and the data read, which skeletons and animation states borrow and so must not outlive. A
// test builds a skeleton from that data and, for animation, an animation state on top of it.
// Updating the state moves track time, applying it writes local bone and slot values and reports
// event keys, and a separate world transform pass turns local values into world ones. Expected
// numbers are worked out from the fixture or from small inline descriptions.
struct Loaded {
    spAtlas* atlas = nullptr;
    spSkeletonJson* json = nullptr;
    spSkeletonData* data = nullptr;
    ~Loaded()
    {
        // The parts go in reverse order of creation. A refused description leaves data null, so
        // the tests of bad input come through here with a null pointer.
        spSkeletonData_dispose(data);
        spSkeletonJson_dispose(json);
        spAtlas_dispose(atlas);
    }
};

// The result is non-null even when the description is refused: data is then null and json->error
// holds the reason, so callers check data before using it. With the default atlas, attachments can
// use the regions body and armmesh.
std::unique_ptr<Loaded> LoadSkeleton(const std::string& json, const std::string& atlas = kSkeletonAtlas)
{
    auto l = std::make_unique<Loaded>();
    l->atlas = spAtlas_create(atlas.c_str(), int(atlas.size()), "", nullptr);
    l->json = spSkeletonJson_create(l->atlas);
    l->data = spSkeletonJson_readSkeletonData(l->json, json.c_str());
    return l;
}

// Shared by every test that installs Record, so each clears it before its first apply.
std::vector<std::string> g_events;
// Writes an event as name@track:int, such as step@0:3. The integer comes from the fired key, not
// from the event's declaration: walk's key says 3 although step is declared with 7. Other
// notification types are dropped, so the length of g_events counts crossed keys only.
void Record(spAnimationState*, spEventType type, spTrackEntry* entry, spEvent* event)
{
    if (type == SP_ANIMATION_EVENT)
        g_events.push_back(event->data->name + "@" + std::to_string(entry->trackIndex) + ":" +
                           std::to_string(event->intValue));
}

TEST(SkeletonAtlas, ReadsPagesAndRegions)
{
    // The extra newline leaves a blank line after the fixture text, which ends its page and lets
    // second.png start another. The new region uses the short bounds and offsets lines, while body
    // in the fixture uses the longer xy, size and orig form, so both spellings are read.
    const std::string text = kSkeletonAtlas + "\nsecond.png\nsize: 8, 8\npma: true\nrot\n  rotate: 90\n  bounds: 0, 0, 2, 4\n"
                                              "  offsets: 1, 2, 6, 8\n  index: 3\n";
    spAtlas* atlas = spAtlas_create(text.c_str(), int(text.size()), "art/", nullptr);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->pages.size(), 2u);
    EXPECT_EQ(atlas->pages[0]->name, "page.png");
    EXPECT_EQ(atlas->pages[0]->width, 64);
    EXPECT_EQ(atlas->pages[0]->format, "RGBA8888");
    EXPECT_FALSE(atlas->pages[0]->pma);
    EXPECT_TRUE(atlas->pages[1]->pma);
    ASSERT_EQ(atlas->regions.size(), 3u);
    const spAtlasRegion* body = spAtlas_findRegion(atlas, "body");
    ASSERT_NE(body, nullptr);
    // The region is 16 of the page's 64 pixels wide and all of its 32 high, so u2 is 16 / 64 and
    // v2 is 32 / 32.
    EXPECT_FLOAT_EQ(body->u2, 0.25f);
    EXPECT_FLOAT_EQ(body->v2, 1.0f);
    const spAtlasRegion* mesh = spAtlas_findRegion(atlas, "armmesh");
    EXPECT_EQ(mesh->x, 16);
    EXPECT_EQ(mesh->width, 32);
    EXPECT_EQ(mesh->originalWidth, 32);     // no orig: the packed size
    const spAtlasRegion* rot = spAtlas_findRegion(atlas, "rot");
    EXPECT_EQ(rot->page, atlas->pages[1]);
    EXPECT_EQ(rot->degrees, 90);
    // The offsets line holds x, y, original width and original height: 1, 2, 6, 8 gives offsetY 2
    // and originalHeight 8.
    EXPECT_EQ(rot->offsetY, 2);
    EXPECT_EQ(rot->originalHeight, 8);
    EXPECT_EQ(rot->index, 3);
    EXPECT_FLOAT_EQ(rot->u2, 4.0f / 8);     // rotated: height runs along u
    spAtlas_dispose(atlas);
}

TEST(SkeletonAtlas, TextWithoutPagesIsRefused)
{
    // Blank lines alone name no page, so the result is null, the same as for a null text.
    const char* text = "\n\n";
    EXPECT_EQ(spAtlas_create(text, 2, "", nullptr), nullptr);
    EXPECT_EQ(spAtlas_create(nullptr, 0, "", nullptr), nullptr);
}

TEST(SkeletonJson, ReadsTheFixture)
{
    auto l = LoadSkeleton(kSkeletonJson);
    ASSERT_NE(l->data, nullptr) << l->json->error;
    const spSkeletonData* d = l->data;
    EXPECT_EQ(d->version, "3.8.99");
    EXPECT_FLOAT_EQ(d->width, 64);
    ASSERT_EQ(d->bones.size(), 4u);
    // Bones keep the order of the description, with parents ahead of children, so hand is 3 and
    // arm is 2.
    EXPECT_EQ(d->bones[3]->parent, d->bones[2]);
    EXPECT_FLOAT_EQ(d->bones[3]->scaleX, 2);
    ASSERT_EQ(d->slots.size(), 3u);
    EXPECT_FLOAT_EQ(d->slots[0]->color.g, 0);
    EXPECT_EQ(d->slots[1]->blendMode, SP_BLEND_MODE_ADDITIVE);
    EXPECT_TRUE(d->slots[2]->hasDarkColor);
    // The dark colour 102030 is red, green, blue in hex, so its last pair 0x30 becomes 48 / 255.
    EXPECT_NEAR(d->slots[2]->darkColor.b, 0x30 / 255.0f, 1e-6);
    ASSERT_EQ(d->skins.size(), 2u);
    ASSERT_EQ(d->defaultSkin, d->skins[0]);
    // Skin lookup goes by slot index and attachment name: armmesh sits under the slot arm, which
    // is index 1. The cast relies on the type checked just below.
    auto* mesh = static_cast<spMeshAttachment*>(spSkin_getAttachment(d->defaultSkin, 1, "armmesh"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->type, SP_ATTACHMENT_MESH);
    EXPECT_EQ(mesh->triangles.size(), 3u);
    // The JSON gives the hull in vertices and the mesh keeps it in coordinates, two per vertex, so
    // 3 becomes 6.
    EXPECT_EQ(mesh->hullLength, 6);
    // A mesh's uvs are mapped into its region's part of the page: the second vertex has u 1, which
    // lands on (16 + 32) / 64.
    EXPECT_FLOAT_EQ(mesh->uvs[2], 48.0f / 64);  // u of the region's right edge
    // The clip shares slot 2 with box. It can be found in the skin even though the slot's setup
    // attachment is box.
    auto* clip = static_cast<spClippingAttachment*>(spSkin_getAttachment(d->defaultSkin, 2, "clip"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->endSlot, d->slots[1]);
    ASSERT_EQ(d->events.size(), 2u);
    // This is the declared default of step. The 3 in walk's key overrides it only when that key
    // fires.
    EXPECT_EQ(d->events[0]->intValue, 7);
    ASSERT_EQ(d->animations.size(), 2u);
    EXPECT_EQ(d->animations[0]->name, "walk");
    // Duration is the time of an animation's last key: walk's rotation ends at 2, after its event
    // at 1.
    EXPECT_FLOAT_EQ(d->animations[0]->duration, 2);
    EXPECT_FLOAT_EQ(d->animations[1]->duration, 1.5f);
}

TEST(SkeletonJson, SetupPoseWorldTransformsMatchHandValues)
{
    auto l = LoadSkeleton(kSkeletonJson);
    ASSERT_NE(l->data, nullptr);
    spSkeleton* s = spSkeleton_create(l->data);
    // World values are meaningful only after this pass; creating the skeleton sets the local setup
    // pose.
    spSkeleton_updateWorldTransform(s);
    const spBone* hip = spSkeleton_findBone(s, "hip");
    const spBone* arm = spSkeleton_findBone(s, "arm");
    const spBone* hand = spSkeleton_findBone(s, "hand");
    EXPECT_NEAR(hip->worldX, 10, 1e-4);
    EXPECT_NEAR(hip->worldY, 0, 1e-4);
    EXPECT_NEAR(spBone_getWorldRotationX(hip), 90, 1e-3);
    // The hip's 90 degrees turn the arm's local (20, 0) into (0, 20), so the arm lands on (10,
    // 20). The hand goes 10 further the same way to (10, 30), and its own -90 cancels the hip's
    // turn.
    EXPECT_NEAR(arm->worldX, 10, 1e-4);
    EXPECT_NEAR(arm->worldY, 20, 1e-4);
    EXPECT_NEAR(hand->worldX, 10, 1e-4);
    EXPECT_NEAR(hand->worldY, 30, 1e-4);
    EXPECT_NEAR(spBone_getWorldRotationX(hand), 0, 1e-3);
    // Only x is scaled in the description, so y stays 1.
    EXPECT_NEAR(spBone_getWorldScaleX(hand), 2, 1e-4);
    EXPECT_NEAR(spBone_getWorldScaleY(hand), 1, 1e-4);
    // Setup attachments come from the default skin.
    EXPECT_EQ(s->slots[0]->attachment->name, "body");
    EXPECT_EQ(s->slots[2]->attachment->type, SP_ATTACHMENT_BOUNDING_BOX);
    // The box is on the root: world polygon is the local one.
    spSkeletonBounds* b = spSkeletonBounds_create();
    // Only hitbox holds a bounding box in the setup pose, hence a single polygon. The bounds read
    // world transforms, so they have to be updated after them, here and again after the move.
    spSkeletonBounds_update(b, s, true);
    ASSERT_EQ(b->polygons.size(), 1u);
    EXPECT_FLOAT_EQ(b->minX, -5);
    EXPECT_FLOAT_EQ(b->maxY, 5);
    // Moving and flipping the skeleton moves the box.
    s->x = 100;
    // Mirrored and shifted by 100, the box spans 95 to 105. Since the box is symmetric, it can't
    // show the flip by itself; the hip does, at 100 - 10 = 90 instead of 110.
    s->scaleX = -1;
    spSkeleton_updateWorldTransform(s);
    spSkeletonBounds_update(b, s, true);
    EXPECT_FLOAT_EQ(b->minX, 95);
    EXPECT_NEAR(spSkeleton_findBone(s, "hip")->worldX, 90, 1e-4);
    spSkeletonBounds_dispose(b);
    spSkeleton_dispose(s);
}

TEST(SkeletonJson, SkinsSwitchAttachments)
{
    auto l = LoadSkeleton(kSkeletonJson);
    spSkeleton* s = spSkeleton_create(l->data);
    // An unknown skin name is reported by the return value.
    EXPECT_FALSE(spSkeleton_setSkinByName(s, "blue"));
    ASSERT_TRUE(spSkeleton_setSkinByName(s, "red"));
    // The new skin takes effect on the slot at once, without a reset to the setup pose. Both skins
    // have a body region of the same size, so the tint ff8080ff is what tells red's version from
    // the default one.
    auto* body = static_cast<spRegionAttachment*>(s->slots[0]->attachment);
    EXPECT_NEAR(body->color.g, 0x80 / 255.0f, 1e-6);
    // Slots whose attachment the skin lacks fall back to the default skin.
    spSkeleton_setSlotsToSetupPose(s);
    EXPECT_EQ(s->slots[1]->attachment->name, "armmesh");
    spSkeleton_dispose(s);
}

TEST(SkeletonAnimation, KeysRotateTranslateAndColour)
{
    auto l = LoadSkeleton(kSkeletonJson);
    spSkeleton* s = spSkeleton_create(l->data);
    spAnimationStateData* sd = spAnimationStateData_create(l->data);
    spAnimationState* st = spAnimationState_create(sd);
    spAnimationState_setAnimationByName(st, 0, "walk", true);
    // Time moves first and the pose follows: update changes no bone, apply writes local values,
    // and the world transform pass makes worldX and worldY current.
    spAnimationState_update(st, 1.0f);
    spAnimationState_apply(st, s);
    spSkeleton_updateWorldTransform(s);
    const spBone* hip = spSkeleton_findBone(s, "hip");
    EXPECT_NEAR(hip->rotation, 120, 1e-3);     // setup 90 + half of 60
    const spBone* arm = spSkeleton_findBone(s, "arm");
    // The arm hangs 20 units along the hip's x axis from (10, 0), so at 120 degrees it sits at 10
    // + 20 cos 120 = 0 and 20 sin 120, about 17.32.
    EXPECT_NEAR(arm->worldX, 10 + 20 * std::cos(120 * M_PI / 180), 1e-3);
    EXPECT_NEAR(arm->worldY, 20 * std::sin(120 * M_PI / 180), 1e-3);
    // Track 1 translates the arm and colours the body (stepped, then linear).
    spAnimationState_setAnimationByName(st, 1, "wave", false);
    // Both tracks advance. At 0.75 of 1.5 seconds the translation is half of 15, added to the
    // arm's setup x of 20.
    spAnimationState_update(st, 0.75f);
    spAnimationState_apply(st, s);
    EXPECT_NEAR(arm->x, 20 + 7.5f, 1e-3);
    EXPECT_FLOAT_EQ(s->slots[0]->color.g, 1);  // stepped: still the first key
    spAnimationState_update(st, 2.0f);         // past the end: not looping, held
    spAnimationState_apply(st, s);
    // The last key's 15 is held on top of the setup 20.
    EXPECT_NEAR(arm->x, 35, 1e-3);
    EXPECT_FLOAT_EQ(s->slots[0]->color.b, 1);
    // The state goes before the mix data it was created with, and the skeleton data goes last,
    // when l leaves scope.
    spAnimationState_dispose(st);
    spAnimationStateData_dispose(sd);
    spSkeleton_dispose(s);
}

TEST(SkeletonAnimation, EventsAreReportedWhenCrossedEitherWay)
{
    auto l = LoadSkeleton(kSkeletonJson);
    spSkeleton* s = spSkeleton_create(l->data);
    spAnimationStateData* sd = spAnimationStateData_create(l->data);
    spAnimationState* st = spAnimationState_create(sd);
    st->listener = Record;
    g_events.clear();
    spAnimationState_setAnimationByName(st, 0, "walk", true);
    // The first apply sits at time 0 and has covered no time yet, so the key at 1 is not reported.
    spAnimationState_apply(st, s);
    EXPECT_TRUE(g_events.empty());
    spAnimationState_update(st, 1.2f);
    spAnimationState_apply(st, s);
    EXPECT_EQ(g_events, (std::vector<std::string>{"step@0:3"}));
    spAnimationState_update(st, -0.4f);        // backwards across the key
    spAnimationState_apply(st, s);
    // The step goes from 1.2 back to 0.8, so the key at 1 is crossed a second time.
    EXPECT_EQ(g_events.size(), 2u);
    spAnimationState_update(st, 2.5f);         // 0.8 -> 3.3: across the loop, key at 1 and 3
    spAnimationState_apply(st, s);
    EXPECT_EQ(g_events.size(), 4u);
    spAnimationState_update(st, 0);            // standing still reports nothing
    spAnimationState_apply(st, s);
    EXPECT_EQ(g_events.size(), 4u);
    spAnimationState_dispose(st);
    spAnimationStateData_dispose(sd);
    spSkeleton_dispose(s);
}

TEST(SkeletonAnimation, MixesCrossfadeAndClearTrack)
{
    // Each animation holds one constant angle, 10 and 30, so the rotation read back depends on the
    // mix alone. One writes its keys with value and the other with angle, and the curve is given
    // as an array; between equal keys it doesn't change the result.
    auto l = LoadSkeleton(R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
      "animations": {
        "a": {"bones": {"b": {"rotate": [{"time": 0, "value": 10}, {"time": 1, "value": 10}]}}},
        "c": {"bones": {"b": {"rotate": [{"time": 0, "angle": 30, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "angle": 30}]}}}
      }})");
    ASSERT_NE(l->data, nullptr) << l->json->error;
    spSkeleton* s = spSkeleton_create(l->data);
    spAnimationStateData* sd = spAnimationStateData_create(l->data);
    // The mix is set for going from a to c only. The way back has none, which the later switch to
    // a relies on.
    spAnimationStateData_setMixByName(sd, "a", "c", 0.5f);
    spAnimationState* st = spAnimationState_create(sd);
    spAnimationState_setAnimationByName(st, 0, "a", true);
    spAnimationState_apply(st, s);
    EXPECT_NEAR(s->bones[1]->rotation, 10, 1e-4);
    spTrackEntry* e = spAnimationState_setAnimationByName(st, 0, "c", true);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->mixDuration, 0.5f);
    // During a mix the new entry keeps the one it replaces, so both can contribute to the pose.
    ASSERT_NE(e->mixingFrom, nullptr);
    spAnimationState_update(st, 0.25f);
    spAnimationState_apply(st, s);
    // 0.25 of 0.5 seconds gives an even blend: 10 + (30 - 10) * 0.5 = 20.
    EXPECT_NEAR(s->bones[1]->rotation, 20, 1e-3);  // halfway through the mix
    spAnimationState_update(st, 0.5f);
    // The mix time is now 0.75, past the 0.5 duration. The old entry is let go by the update
    // itself, before the next apply.
    EXPECT_EQ(e->mixingFrom, nullptr);
    spAnimationState_apply(st, s);
    EXPECT_NEAR(s->bones[1]->rotation, 30, 1e-3);
    // Without a mix the entry replaces the old one at once.
    e = spAnimationState_setAnimationByName(st, 0, "a", true);
    EXPECT_FLOAT_EQ(e->mixDuration, 0);
    EXPECT_EQ(e->mixingFrom, nullptr);
    spAnimationState_clearTrack(st, 0);
    EXPECT_EQ(spAnimationState_getCurrent(st, 0), nullptr);
    spAnimationState_clearTrack(st, 5);        // out of range: nothing
    spAnimationState_dispose(st);
    spAnimationStateData_dispose(sd);
    spSkeleton_dispose(s);
}

TEST(SkeletonJson, OlderSkinFormWeightedMeshesAndInlineCurves)
{
    // Skins are an object keyed by name here, not an array. The mesh m takes its region through
    // path, since the atlas has no region called m. Its vertices are read as weighted because
    // there are 14 numbers against 4 uv values. Each vertex is a bone count, then a bone index, x,
    // y and weight for each bone. The translation curve is spread over curve, c2, c3 and c4.
    auto l = LoadSkeleton(R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 10}],
      "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
      "skins": {"default": {"s": {"m": {"type": "mesh", "path": "armmesh", "uvs": [0, 0, 1, 0],
          "triangles": [0, 1, 0], "vertices": [1, 0, 2, 3, 1,  2, 0, 1, 0, 0.5, 1, 2, 0, 0.5]}}}},
      "animations": {"x": {
        "bones": {"b": {"translate": [{"time": 0, "x": 0, "curve": 0.5, "c2": 0, "c3": 0.5, "c4": 1},
                                      {"time": 1, "x": 10}]}},
        "drawOrder": [{"time": 0.5, "offsets": [{"slot": "s", "offset": 0}]}],
        "deform": {"default": {"s": {"m": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [4, 4]}]}}}
      }}})");
    ASSERT_NE(l->data, nullptr) << l->json->error;
    auto* m = static_cast<spMeshAttachment*>(spSkin_getAttachment(l->data->defaultSkin, 0, "m"));
    ASSERT_NE(m, nullptr);
    // The list repeats each vertex's bone count before its indices: one bone (0), then two bones
    // (0 and 1).
    EXPECT_EQ(m->bones, (std::vector<int>{1, 0, 2, 0, 1}));
    spSkeleton* s = spSkeleton_create(l->data);
    spSkeleton_updateWorldTransform(s);
    // Room for two vertices with x and y each.
    float world[4];
    spVertexAttachment_computeWorldVertices(m, s->slots[0], world);
    EXPECT_FLOAT_EQ(world[0], 2);               // on the root only
    EXPECT_FLOAT_EQ(world[1], 3);
    // That is 0.5 + 6 = 6.5: each bone places its own local point in the world, and the weights
    // blend the results.
    EXPECT_FLOAT_EQ(world[2], 0.5f * 1 + 0.5f * (2 + 10));   // half root, half b
    // The animation is applied straight to the skeleton, without an animation state. It is not
    // looped, passes no event list and uses full strength.
    spAnimation_apply(l->data->animations[0], s, 0, 0.5f, false, nullptr, 1);
    EXPECT_NEAR(s->bones[1]->x, 15, 1e-3);      // symmetric curve: half way at half time
    spAnimation_apply(l->data->animations[0], s, 0, 1, false, nullptr, 1);
    // Applying changed only local values. Without this pass the mesh would still be computed from
    // the old position of b.
    spSkeleton_updateWorldTransform(s);
    spVertexAttachment_computeWorldVertices(m, s->slots[0], world);
    // The deform's offset 2 skips the first vertex's x and y, so its 4, 4 lands on the root's pair
    // of the second vertex: x goes from 1 to 5. With b now at 20, the result is 2.5 + 11 = 13.5.
    EXPECT_FLOAT_EQ(world[2], 0.5f * (1 + 4) + 0.5f * (2 + 20));  // the deform moves the root pair
    spSkeleton_dispose(s);
}

TEST(SkeletonJson, IkPointsOneBoneAtItsTarget)
{
    auto l = LoadSkeleton(R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root", "length": 5},
      {"name": "t", "parent": "root", "x": 0, "y": 10}],
      "ik": [{"name": "aim", "bones": ["a"], "target": "t"}]})");
    ASSERT_NE(l->data, nullptr) << l->json->error;
    spSkeleton* s = spSkeleton_create(l->data);
    spSkeleton_updateWorldTransform(s);
    // The target is 10 away and the bone only 5 long, so it can't reach; it turns towards (0, 10),
    // which is 90 degrees. The constraint is solved within the world transform pass.
    EXPECT_NEAR(spBone_getWorldRotationX(s->bones[1]), 90, 1e-3);
    spSkeleton_dispose(s);
}

TEST(SkeletonJson, IkBendsTwoBonesToReachTheTarget)
{
    auto l = LoadSkeleton(R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 10},
      {"name": "lower", "parent": "upper", "x": 10, "length": 10},
      {"name": "t", "parent": "root", "x": 10, "y": 10}],
      "ik": [{"name": "leg", "bones": ["upper", "lower"], "target": "t", "bendPositive": false}]})");
    ASSERT_NE(l->data, nullptr) << l->json->error;
    spSkeleton* s = spSkeleton_create(l->data);
    spSkeleton_updateWorldTransform(s);
    const spBone* lower = s->bones[2];
    // The tip is the lower bone's origin plus its length of 10 along its world x axis, whose
    // direction is (a, c).
    const float tipX = lower->worldX + lower->a * 10, tipY = lower->worldY + lower->c * 10;
    // The target is about 14.14 away, within the 20 the two bones span, so the tip can meet it.
    // Two bends reach it, with the joint at (10, 0) or (0, 10), and this check holds for either.
    EXPECT_NEAR(tipX, 10, 1e-2);
    EXPECT_NEAR(tipY, 10, 1e-2);
    spSkeleton_dispose(s);
}

// One refused description: what becomes the test's name, json is the input, and error is a piece
// of text the reader's message must contain.
struct BadSkeleton {
    const char* what;
    const char* json;
    const char* error;
};

class SkeletonJsonBad : public ::testing::TestWithParam<BadSkeleton> {};

TEST_P(SkeletonJsonBad, IsRefusedWithAnErrorText)
{
    // The fixture's atlas is used, so cases with an attachment called body get past the region
    // lookup and fail on the part they are about.
    auto l = LoadSkeleton(GetParam().json);
    EXPECT_EQ(l->data, nullptr);
    // A substring is enough, so the message may carry further detail around it.
    EXPECT_NE(l->json->error.find(GetParam().error), std::string::npos) << l->json->error;
}

// Each description is broken in one place and otherwise complete enough to reach the check meant.
// In weights, a vertex claims 3 bones but only three numbers follow, too few even for one. In
// weight bone, index 9 is used where a single bone exists. In triangle, index 5 is used in a mesh
// of one vertex.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonJsonBad,
    ::testing::Values(
        BadSkeleton{"syntax", R"({"bones": [)", "Invalid skeleton JSON"},
        BadSkeleton{"not an object", R"([1, 2])", "not a JSON object"},
        BadSkeleton{"no bones", R"({})", "no bones"},
        BadSkeleton{"parent", R"({"bones": [{"name": "a", "parent": "nobody"}]})", "Parent bone not found"},
        BadSkeleton{"slot bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
                    "Slot bone not found"},
        BadSkeleton{"region", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                    "skins": {"default": {"s": {"nothere": {}}}}})", "Region not found: nothere"},
        BadSkeleton{"weights", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                    "skins": {"default": {"s": {"body": {"type": "mesh", "uvs": [0, 0],
                    "vertices": [3, 0, 1, 1]}}}}})", "weighted vertices"},
        BadSkeleton{"weight bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                    "skins": {"default": {"s": {"body": {"type": "mesh", "uvs": [0, 0],
                    "vertices": [1, 9, 1, 1, 1]}}}}})", "names no bone"},
        // Counts and bones past int's range (once undefined conversions).
        BadSkeleton{"huge weight count", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                    "skins": {"default": {"s": {"body": {"type": "mesh", "uvs": [0, 0],
                    "vertices": [1, 0, 2, 3, 1, 18446744073709551616, 0, 1]}}}}})", "weighted vertices"},
        BadSkeleton{"huge weight bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                    "skins": {"default": {"s": {"body": {"type": "mesh", "uvs": [0, 0],
                    "vertices": [1, -1e30, 1, 1, 1]}}}}})", "names no bone"},
        BadSkeleton{"triangle", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                    "skins": {"default": {"s": {"body": {"type": "mesh", "uvs": [0, 0],
                    "vertices": [0, 0], "triangles": [5]}}}}})", "names no vertex"},
        BadSkeleton{"event", R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"name": "e"}]}}})",
                    "Event not found"},
        BadSkeleton{"key order", R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a":
                    {"rotate": [{"time": 1}, {"time": 0}]}}}}})", "time order"},
        BadSkeleton{"attachment type", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                    "skins": {"default": {"s": {"x": {"type": "sparkle"}}}}})", "Unknown attachment type"}),
    [](const ::testing::TestParamInfo<BadSkeleton>& info) {
        std::string name = info.param.what;
        // Test names may hold only letters, digits and underscores, so no bones becomes no_bones.
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

}  // namespace

namespace {

TEST(SkeletonAnimation, ATinyLoopStillEndsItsEventSearch)
{
    // The only key is at 1e-30, which makes the loop that short. Five seconds hold about 5e30
    // passes, and adding 1e-30 to a float 5 leaves it at 5, so a search going pass by pass could
    // not finish.
    auto l = LoadSkeleton(R"({"bones": [{"name": "root"}], "events": {"e": {}},
      "animations": {"x": {"events": [{"time": 1e-30, "name": "e"}]}}})");
    ASSERT_NE(l->data, nullptr) << l->json->error;
    spSkeleton* s = spSkeleton_create(l->data);
    spAnimationStateData* sd = spAnimationStateData_create(l->data);
    spAnimationState* st = spAnimationState_create(sd);
    st->listener = Record;
    g_events.clear();
    spAnimationState_setAnimationByName(st, 0, "x", true);
    spAnimationState_update(st, 5);
    spAnimationState_apply(st, s);
    spAnimationState_update(st, 1e9f);
    spAnimationState_apply(st, s);
    // The limit covers both applies together. The point is that they return at all with a bounded
    // number of reports; the exact number is left open.
    EXPECT_LE(g_events.size(), 16u);
    spAnimationState_dispose(st);
    spAnimationStateData_dispose(sd);
    spSkeleton_dispose(s);
}

}  // namespace

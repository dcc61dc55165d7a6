// The particle built-ins: every one needs the current room's world (its error
// text names the built-in); positions and speeds in room units, angles in
// degrees.
#include <vector>

#include "core/angles.h"
#include "data/buffer_table.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "physics/builtins_physics.h"
#include "physics/builtins_physics_common.h"
#include "physics/physics_world.h"
#include "sprite/sprite_table.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"

using namespace physbi;

namespace {

// Turns script calls about particles into calls on the current room's CPhysicsWorld, holding no
// state of its own. A handler gets the world through WorldOrRaiseNamed, stops if there is none,
// and otherwise passes on its converted arguments. Short handlers are stamped out by two macros,
// one for actions and one for values; those that write particle data into a buffer share
// IntoBuffer. A particle group is built over several calls, and since the handlers keep nothing,
// what has been gathered so far lives in the world. InitPhysicsParticleFunctions registers the
// table that ties script names to handlers.
float ParticleFloatArg(RValue* args, int i) { return GetArgFloat(args, i); }
int32_t ParticleIntArg(RValue* args, int i) { return GetArgInt32(args, i); }
// Unsigned, for flag and mask arguments: a 32-bit mask may use its top bit, which a signed reading
// would treat as the sign.
uint32_t U(RValue* args, int i) { return GetArgUInt32(args, i); }

// BI: the buffer of an index, or null after the error.
IBuffer* BufferOrRaise(int32_t index)
{
    IBuffer* buffer = GetBuffer(index);
    // The null is still returned after the error is raised, so the caller has to test the pointer
    // and must not count on the raise to leave the function.
    if (buffer == nullptr) RaiseRuntimeError("%s", "Illegal Buffer Index");
    return buffer;
}

// Wn under `name`, then BI; write() puts the particles into the buffer. The
// result is -1 in every case.
template <class Write>
void IntoBuffer(RValue& result, const char* name, int32_t bufferIndex, Write write)
{
    // Set before either check, so a missing world and a bad buffer index leave the same -1 as a
    // completed write. A script can't tell from the result whether anything was written.
    SetReal(result, -1);
    CPhysicsWorld* w = WorldOrRaiseNamed(name);
    if (w == nullptr) return;
    // The buffer is looked up only once the world is known to exist, so a call that fails on both
    // counts raises just the world error. write() runs here, before the handler returns, which is
    // why the handlers' lambdas can capture their locals by reference.
    if (IBuffer* buffer = BufferOrRaise(bufferIndex)) write(*w, buffer);
}

// A built-in on the world: `statement` runs with `w` once Wn (under
// `name`) has passed; the getters preset -1 before the check.
#define KV_PARTICLE_DO(handler, name, statement)                     \
    KV_PHYSICS_BUILTIN(handler)                                      \
    {                                                                \
        CPhysicsWorld* w = WorldOrRaiseNamed(name);                  \
        if (w == nullptr) return;                                    \
        statement;                                                   \
    }
// The expression must use the macro's own local `w`, and it is evaluated after the world check, so
// without a world no argument is read at all. The handlers written out by hand read their
// arguments first. Commas in the expression have to sit inside parentheses, as in a call's
// argument list, or the preprocessor would split it into extra macro arguments.
#define KV_PARTICLE_GET(handler, name, expression)                   \
    KV_PHYSICS_BUILTIN(handler)                                      \
    {                                                                \
        SetReal(result, -1);                                         \
        CPhysicsWorld* w = WorldOrRaiseNamed(name);                  \
        if (w == nullptr) return;                                    \
        SetReal(result, expression);                                 \
    }

// The result is whatever CreateParticle returns, or the preset -1 without a world. C++ leaves the
// order in which the eight arguments are evaluated open, so the getters must not depend on one
// another.
KV_PARTICLE_GET(F_PhysicsParticleCreate, "physics_particle_create",
                w->CreateParticle(U(args, 0), ParticleFloatArg(args, 1), ParticleFloatArg(args, 2), ParticleFloatArg(args, 3), ParticleFloatArg(args, 4), ParticleIntArg(args, 5), ParticleFloatArg(args, 6),
                                  ParticleIntArg(args, 7)))
KV_PARTICLE_DO(F_PhysicsParticleDelete, "physics_particle_delete", w->DeleteParticle(ParticleIntArg(args, 0)))
KV_PARTICLE_DO(F_PhysicsParticleDeleteRegionCircle, "physics_particle_delete_region_circle",
               w->DeleteParticlesInCircle(ParticleFloatArg(args, 0), ParticleFloatArg(args, 1), ParticleFloatArg(args, 2)))
KV_PARTICLE_DO(F_PhysicsParticleDeleteRegionBox, "physics_particle_delete_region_box",
               w->DeleteParticlesInBox(ParticleFloatArg(args, 0), ParticleFloatArg(args, 1), ParticleFloatArg(args, 2), ParticleFloatArg(args, 3)))

KV_PHYSICS_BUILTIN(F_PhysicsParticleDeleteRegionPoly)
{
    // Written out by hand because the polygon comes as a ds_list index, not as plain numbers, and
    // has to be unpacked first.
    const int32_t index = GetArgInt32(args, 0);
    CPhysicsWorld* w = WorldOrRaiseNamed("physics_particle_delete_region_poly");
    if (w == nullptr) return;
    CDS_List* list = GetDsList(index);
    // A list that doesn't exist and an empty one are both ignored without an error; only the
    // missing world is reported.
    if (list == nullptr || list->Size() == 0) return;
    std::vector<float> points;
    // The list holds x and y in turn, and the test on i + 1 keeps both reads inside it. With 7
    // entries the loop runs for i = 0, 2 and 4, giving 3 points, and the last entry is ignored.
    for (int32_t i = 0; i + 1 < list->Size(); i += 2) {
        points.push_back(static_cast<float>(ValueToReal(*list->GetEntry(i))));
        points.push_back(static_cast<float>(ValueToReal(*list->GetEntry(i + 1))));
    }
    // The count is in points, not floats: 6 floats are passed as 3. The vector is local and dies
    // when the handler returns, so the array is valid only during this call.
    w->DeleteParticlesInPolygon(points.data(), static_cast<int32_t>(points.size() / 2));
}

// The first argument picks the target as a signed number, and the second is the new flag word,
// read unsigned through U. The category variant below has the same shape but goes to
// SetCategoryParticleFlags.
KV_PARTICLE_DO(F_PhysicsParticleSetFlags, "physics_particle_set_flags", w->SetParticleFlags(ParticleIntArg(args, 0), U(args, 1)))
KV_PARTICLE_DO(F_PhysicsParticleSetCategoryFlags, "physics_particle_set_category_flags",
               w->SetCategoryParticleFlags(ParticleIntArg(args, 0), U(args, 1)))

KV_PHYSICS_BUILTIN(F_PhysicsParticleDraw)
{
    // The arguments are read before the world is looked up, so they are converted even when the
    // call then stops for lack of a world.
    const uint32_t mask = U(args, 0);
    const int32_t category = ParticleIntArg(args, 1), sprite = ParticleIntArg(args, 2), frame = ParticleIntArg(args, 3);
    CPhysicsWorld* w = WorldOrRaiseNamed("physics_particles_draw");
    if (w == nullptr) return;
    // An unknown sprite index draws nothing and raises no error, unlike a missing world. The frame
    // is passed on as given, with no range check here.
    if (CSprite* s = Sprite_Lookup(sprite)) w->DrawParticles(mask, category, s, frame);
}

// The plain draw with scale, angle, colour and alpha added. The first four arguments keep the same
// places, so both built-ins choose particles, sprite and frame alike.
KV_PHYSICS_BUILTIN(F_PhysicsParticleDrawExt)
{
    const uint32_t mask = U(args, 0);
    const int32_t category = ParticleIntArg(args, 1), sprite = ParticleIntArg(args, 2), frame = ParticleIntArg(args, 3);
    const float xScale = ParticleFloatArg(args, 4), yScale = ParticleFloatArg(args, 5), angle = ParticleFloatArg(args, 6);
    const int32_t colour = ParticleIntArg(args, 7);
    const float alpha = ParticleFloatArg(args, 8);
    CPhysicsWorld* w = WorldOrRaiseNamed("physics_particles_draw");
    if (w == nullptr) return;
    // The script's angle is in degrees while DrawParticlesExt is given radians, so 90 goes in as
    // about 1.5708. Scale, colour and alpha pass through unchanged.
    if (CSprite* s = Sprite_Lookup(sprite))
        w->DrawParticlesExt(mask, category, s, frame, xScale, yScale, angle * kDegreesToRadiansF, colour, alpha);
}

// The preset -1 keeps "no world" apart from a world that exists but holds no particles, for which
// the count is 0.
KV_PARTICLE_GET(F_PhysicsParticleCount, "physics_particle_count", w->GetParticleCount())

KV_PHYSICS_BUILTIN(F_PhysicsParticleGetData)
{
    const int32_t index = ParticleIntArg(args, 0);
    // The mask is read unsigned and then cast because GetParticleData is given a signed int; the
    // cast keeps the bit pattern.
    const auto mask = static_cast<int32_t>(U(args, 1));
    // The range runs from 0 up to the current count, so it covers the particles present at the
    // moment of the call. The count is taken inside the lambda because the world is known only
    // there.
    IntoBuffer(result, "physics_particle_data", index,
               [&](CPhysicsWorld& w, IBuffer* b) { w.GetParticleData(b, mask, 0, w.GetParticleCount()); });
}

KV_PHYSICS_BUILTIN(F_PhysicsParticleGetDataParticle)
{
    // The particle comes first and the buffer second here, whereas physics_particle_get_data
    // starts with the buffer. Mixing them up would compile, as both are plain integers.
    const int32_t particle = ParticleIntArg(args, 0), index = ParticleIntArg(args, 1);
    const auto mask = static_cast<int32_t>(U(args, 2));
    // One particle is asked for as a range of length one: particle 7 becomes 7 to 8. Neither end
    // is compared with the particle count here.
    IntoBuffer(result, "physics_particle_get_data_particle", index,
               [&](CPhysicsWorld& w, IBuffer* b) { w.GetParticleData(b, mask, particle, particle + 1); });
}

// Opens a group that the following calls shape by circle, box or polygon points, until
// physics_particle_group_end closes it and gives the result. The calls in between carry no group
// number, so they act on what the world is currently building. Each one looks up the current
// room's world afresh, so the whole sequence has to run while the same room is current.
KV_PARTICLE_DO(F_PhysicsParticleGroupBegin, "physics_particle_group_begin",
               w->BeginParticleGroup(U(args, 0), U(args, 1), ParticleFloatArg(args, 2), ParticleFloatArg(args, 3), ParticleFloatArg(args, 4), ParticleFloatArg(args, 5),
                                     ParticleFloatArg(args, 6), ParticleFloatArg(args, 7), ParticleIntArg(args, 8), ParticleFloatArg(args, 9), ParticleFloatArg(args, 10), ParticleIntArg(args, 11)))
KV_PARTICLE_DO(F_PhysicsParticleGroupCircle, "physics_particle_group_circle", w->SetParticleGroupCircle(ParticleFloatArg(args, 0)))
KV_PARTICLE_DO(F_PhysicsParticleGroupBox, "physics_particle_group_box",
               w->SetParticleGroupBox(ParticleFloatArg(args, 0), ParticleFloatArg(args, 1)))
KV_PARTICLE_DO(F_PhysicsParticleGroupPolygon, "physics_particle_group_polygon", w->StartParticleGroupPolygon())
KV_PARTICLE_DO(F_PhysicsParticleGroupAddPoint, "physics_particle_group_add_point",
               w->AddParticleGroupPoint(ParticleFloatArg(args, 0), ParticleFloatArg(args, 1)))
KV_PARTICLE_GET(F_PhysicsParticleGroupEnd, "physics_particle_group_end", w->EndParticleGroup())
KV_PARTICLE_DO(F_PhysicsParticleGroupJoin, "physics_particle_group_join",
               w->JoinParticleGroups(ParticleIntArg(args, 0), ParticleIntArg(args, 1)))
KV_PARTICLE_DO(F_PhysicsParticleGroupDelete, "physics_particle_group_delete", w->DeleteParticleGroup(ParticleIntArg(args, 0)))

KV_PHYSICS_BUILTIN(F_PhysicsParticleGroupGetData)
{
    // Group first, then buffer, then mask. Unlike the particle variants no range is passed, since
    // GetParticleGroupData is given the group number itself.
    const int32_t group = ParticleIntArg(args, 0), index = ParticleIntArg(args, 1);
    const auto mask = static_cast<int32_t>(U(args, 2));
    IntoBuffer(result, "physics_particle_group_get_data", index,
               [&](CPhysicsWorld& w, IBuffer* b) { w.GetParticleGroupData(b, mask, group); });
}

// `query` must be the bare name of a ParticleGroupQuery member, because the macro puts the scope
// in front. It builds on KV_PARTICLE_GET, so that macro has to stay defined until the last query
// below.
#define KV_GROUP_QUERY(handler, name, query) \
    KV_PARTICLE_GET(handler, name, w->GetParticleGroupValue(ParticleIntArg(args, 0), ParticleGroupQuery::query))

// These built-ins differ only in the query value; all go through GetParticleGroupValue with
// argument 0 as the group. A further value needs an enumerator, a line here and a row in
// kParticleRows.
KV_GROUP_QUERY(F_PhysicsParticleGroupCount, "physics_particle_group_count", Count)
KV_GROUP_QUERY(F_PhysicsParticleGroupGetMass, "physics_particle_group_get_mass", Mass)
KV_GROUP_QUERY(F_PhysicsParticleGroupGetInertia, "physics_particle_group_get_inertia", Inertia)
KV_GROUP_QUERY(F_PhysicsParticleGroupGetCentreX, "physics_particle_group_get_centre_x", CentreX)
KV_GROUP_QUERY(F_PhysicsParticleGroupGetCentreY, "physics_particle_group_get_centre_y", CentreY)
KV_GROUP_QUERY(F_PhysicsParticleGroupGetVelX, "physics_particle_group_get_vel_x", XSpeed)
KV_GROUP_QUERY(F_PhysicsParticleGroupGetVelY, "physics_particle_group_get_vel_y", YSpeed)
KV_GROUP_QUERY(F_PhysicsParticleGroupGetAngVel, "physics_particle_group_get_ang_vel", AngularSpeed)
KV_GROUP_QUERY(F_PhysicsParticleGroupGetX, "physics_particle_group_get_x", X)
KV_GROUP_QUERY(F_PhysicsParticleGroupGetY, "physics_particle_group_get_y", Y)
KV_GROUP_QUERY(F_PhysicsParticleGroupGetAngle, "physics_particle_group_get_angle", Angle)

#undef KV_GROUP_QUERY

KV_PARTICLE_DO(F_PhysicsParticleSetGroupFlags, "physics_particle_set_group_flags",
               w->SetParticleGroupFlags(ParticleIntArg(args, 0), U(args, 1)))
KV_PARTICLE_GET(F_PhysicsParticleGetGroupFlags, "physics_particle_get_group_flags",
                w->GetParticleGroupFlags(ParticleIntArg(args, 0)))
KV_PARTICLE_GET(F_PhysicsParticleGetMaxCount, "physics_particle_max_count", w->GetParticleMaxCount())
KV_PARTICLE_GET(F_PhysicsParticleGetRadius, "physics_particle_radius", w->GetParticleRadius())
KV_PARTICLE_GET(F_PhysicsParticleGetDensity, "physics_particle_density", w->GetParticleDensity())
KV_PARTICLE_GET(F_PhysicsParticleGetDamping, "physics_particle_damping", w->GetParticleDamping())
KV_PARTICLE_GET(F_PhysicsParticleGetGravityScale, "physics_particle_gravity_scale", w->GetParticleGravityScale())
KV_PARTICLE_DO(F_PhysicsParticleSetMaxCount, "physics_particle_set_max_count", w->SetParticleMaxCount(ParticleIntArg(args, 0)))
KV_PARTICLE_DO(F_PhysicsParticleSetRadius, "physics_particle_set_radius", w->SetParticleRadius(ParticleFloatArg(args, 0)))
KV_PARTICLE_DO(F_PhysicsParticleSetDensity, "physics_particle_set_density", w->SetParticleDensity(ParticleFloatArg(args, 0)))
KV_PARTICLE_DO(F_PhysicsParticleSetDamping, "physics_particle_set_damping", w->SetParticleDamping(ParticleFloatArg(args, 0)))
KV_PARTICLE_DO(F_PhysicsParticleSetGravityScale, "physics_particle_set_gravity_scale",
               w->SetParticleGravityScale(ParticleFloatArg(args, 0)))

#undef KV_PARTICLE_DO
#undef KV_PARTICLE_GET

const Row kParticleRows[] = {
    {"physics_particle_create", F_PhysicsParticleCreate, 8},
    {"physics_particle_delete", F_PhysicsParticleDelete, 1},
    {"physics_particle_delete_region_circle", F_PhysicsParticleDeleteRegionCircle, 3},
    {"physics_particle_delete_region_box", F_PhysicsParticleDeleteRegionBox, 4},
    {"physics_particle_delete_region_poly", F_PhysicsParticleDeleteRegionPoly, 1},
    {"physics_particle_set_flags", F_PhysicsParticleSetFlags, 2},
    {"physics_particle_set_category_flags", F_PhysicsParticleSetCategoryFlags, 2},
    {"physics_particle_draw", F_PhysicsParticleDraw, 4},
    {"physics_particle_draw_ext", F_PhysicsParticleDrawExt, 9},
    {"physics_particle_count", F_PhysicsParticleCount, 0},
    {"physics_particle_get_data", F_PhysicsParticleGetData, 2},
    {"physics_particle_get_data_particle", F_PhysicsParticleGetDataParticle, 3},
    {"physics_particle_group_begin", F_PhysicsParticleGroupBegin, 12},
    {"physics_particle_group_circle", F_PhysicsParticleGroupCircle, 2},
    {"physics_particle_group_box", F_PhysicsParticleGroupBox, 3},
    {"physics_particle_group_polygon", F_PhysicsParticleGroupPolygon, 1},
    {"physics_particle_group_add_point", F_PhysicsParticleGroupAddPoint, 3},
    {"physics_particle_group_end", F_PhysicsParticleGroupEnd, 0},
    {"physics_particle_group_join", F_PhysicsParticleGroupJoin, 2},
    {"physics_particle_group_delete", F_PhysicsParticleGroupDelete, 1},
    {"physics_particle_group_count", F_PhysicsParticleGroupCount, 1},
    {"physics_particle_group_get_data", F_PhysicsParticleGroupGetData, 3},
    {"physics_particle_group_get_mass", F_PhysicsParticleGroupGetMass, 1},
    {"physics_particle_group_get_inertia", F_PhysicsParticleGroupGetInertia, 1},
    {"physics_particle_group_get_centre_x", F_PhysicsParticleGroupGetCentreX, 1},
    {"physics_particle_group_get_centre_y", F_PhysicsParticleGroupGetCentreY, 1},
    {"physics_particle_group_get_vel_x", F_PhysicsParticleGroupGetVelX, 1},
    {"physics_particle_group_get_vel_y", F_PhysicsParticleGroupGetVelY, 1},
    {"physics_particle_group_get_ang_vel", F_PhysicsParticleGroupGetAngVel, 1},
    {"physics_particle_group_get_x", F_PhysicsParticleGroupGetX, 1},
    {"physics_particle_group_get_y", F_PhysicsParticleGroupGetY, 1},
    {"physics_particle_group_get_angle", F_PhysicsParticleGroupGetAngle, 1},
    {"physics_particle_set_group_flags", F_PhysicsParticleSetGroupFlags, 2},
    {"physics_particle_get_group_flags", F_PhysicsParticleGetGroupFlags, 1},
    {"physics_particle_get_max_count", F_PhysicsParticleGetMaxCount, 0},
    {"physics_particle_get_radius", F_PhysicsParticleGetRadius, 0},
    {"physics_particle_get_density", F_PhysicsParticleGetDensity, 0},
    {"physics_particle_get_damping", F_PhysicsParticleGetDamping, 0},
    {"physics_particle_get_gravity_scale", F_PhysicsParticleGetGravityScale, 0},
    {"physics_particle_set_max_count", F_PhysicsParticleSetMaxCount, 1},
    {"physics_particle_set_radius", F_PhysicsParticleSetRadius, 1},
    {"physics_particle_set_density", F_PhysicsParticleSetDensity, 1},
    {"physics_particle_set_damping", F_PhysicsParticleSetDamping, 1},
    {"physics_particle_set_gravity_scale", F_PhysicsParticleSetGravityScale, 1},
};

}  // namespace

// The handlers and their table are local to this file, so this function is the way they reach the
// script side. A handler added above also needs its row in kParticleRows.
void InitPhysicsParticleFunctions() { Register(kParticleRows); }

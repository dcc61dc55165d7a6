#include "room/room_draw_view.h"

#include <algorithm>
#include <chrono>

#include "core/global_object.h"
#include "debug/profiler.h"
#include "game/event_dispatch.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_pass_notes.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "gfx/draw_state.h"
#include "gfx/game_window.h"
#include "gfx/effect_instance.h"
#include "gfx/render_targets.h"
#include "gfx/shader_selection.h"
#include "gfx/surface.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "objmodel/function_objects.h"
#include "physics/particle_draw.h"
#include "room/layers.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "sprite/background.h"
#include "sprite/background_table.h"
#include "sprite/sprite_draw.h"
#include "sprite/sprite_table.h"
#include "vm/arg_getters.h"
#include "vm/script_table.h"

CInstance* CurrentDrawingInstance = nullptr;

namespace {

class DrawingInstanceScope {
public:
    explicit DrawingInstanceScope(CInstance* instance) { CurrentDrawingInstance = instance; }
    ~DrawingInstanceScope() { CurrentDrawingInstance = nullptr; }
    DrawingInstanceScope(const DrawingInstanceScope&) = delete;
    DrawingInstanceScope& operator=(const DrawingInstanceScope&) = delete;
};

void SetBounds(const DrawRect& rect)
{
    g_ViewState.left = rect.left;
    g_ViewState.top = rect.top;
    g_ViewState.right = rect.right;
    g_ViewState.bottom = rect.bottom;
    Graphics_InvalidateBounds();
}

float LayerDepth(const RoomLayer* layer)
{
    return ForceDrawDepth ? ForcedDrawDepth : static_cast<float>(layer->depth);
}

bool HasEvent(const CInstance* instance, int32_t type, int32_t subtype)
{
    return instance->object && instance->object->HasEvent(type, subtype);
}

// Runs a draw event; the first one of the frame that leaves the surface
// stack deeper than it found it is noted for the unbalanced-surface error.
void RunDrawEvent(CInstance* instance, int32_t type, int32_t subtype)
{
    const int32_t depth = Surface_StackDepth();
    PerformEventSafe(instance, instance, type, subtype);
    RoomDrawEvent& noted = g_RoomDraw.leftSurfaceSet;
    if (!noted.noted && Surface_StackDepth() > depth) noted = RoomDrawEvent{true, type, subtype, instance->i_objindex};
}

void PerformDrawEvent(CInstance* instance, int32_t type, int32_t subtype)
{
    DrawingInstanceScope drawing(instance);
    RunDrawEvent(instance, type, subtype);
}

// Whether drawing the instance does anything: a draw event (the flag the
// event lists keep for its object) or a sprite index. Asked inline: the
// layer walk visits every instance each frame.
inline bool DrawsSomething(const CInstance* instance)
{
    return (instance->object && instance->object->hasDrawEvent) || instance->i_spriteindex >= 0;
}

void DrawInstance(CInstance* instance)
{
    if (instance->object && instance->object->hasDrawEvent) {
        PerformDrawEvent(instance, kDrawEventType, kDrawSubDraw);
        return;
    }
    CSprite* sprite = Sprite_Lookup(instance->i_spriteindex);
    if (!sprite) return;
    if (instance->flags & kInstPlainDrawing)
        Sprite_DrawInstanceSimple(*sprite, instance);
    else
        Sprite_DrawInstance(*sprite, instance);
}

// The box of a tile drawn from (x, y) over width x height at the scales,
// tested against the view rectangle.
bool TileTouches(const DrawRect& rect, float x, float y, float width, float height, float xScale, float yScale)
{
    const float x0 = x, x1 = x + width * xScale;
    const float y0 = y, y1 = y + height * yScale;
    return std::min(x0, x1) <= static_cast<float>(rect.right) && std::min(y0, y1) <= static_cast<float>(rect.bottom) &&
           std::max(x0, x1) >= static_cast<float>(rect.left) && std::max(y0, y1) >= static_cast<float>(rect.top);
}

void DrawLayerTile(const DrawRect& rect, const RoomLayer* layer, int32_t spriteIndex, float x, float y, int32_t left,
                   int32_t top, int32_t width, int32_t height, float xScale, float yScale, int32_t blend, float alpha)
{
    CSprite* sprite = Sprite_Lookup(spriteIndex);
    if (!sprite) return;
    if (!TileTouches(rect, x, y, static_cast<float>(width), static_cast<float>(height), xScale, yScale)) return;
    Sprite_DrawPart(*sprite, 0, static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                    static_cast<float>(height), layer->x + x, layer->y + y, xScale, yScale,
                    static_cast<uint32_t>(blend), alpha);
}

void DrawLegacyTileElement(const DrawRect& rect, const RoomLayer* layer, const LegacyTileElement* element)
{
    for (const LegacyTileBlock* block = element->blocks.head; block; block = block->next) {
        for (int32_t i = 0; i < block->count && i < kLegacyTilesPerBlock; ++i) {
            const LegacyTile& t = block->tiles[i];
            if (!t.visible) continue;
            DrawLayerTile(rect, layer, t.backgroundIndex, t.x, t.y, t.sourceLeft, t.sourceTop, t.width, t.height,
                          t.xScale, t.yScale, t.blend, t.alpha);
        }
    }
}

void DrawSpriteElement(const RoomLayer* layer, const SpriteElement* element)
{
    CSprite* sprite = Sprite_Lookup(element->spriteIndex);
    if (!sprite) return;
    Sprite_DrawExt(*sprite, element->imageIndex, layer->x + element->x, layer->y + element->y, element->xScale,
                   element->yScale, element->angle, static_cast<uint32_t>(element->blend), element->alpha);
}

// An instance element of a layer's draw walk; false when it ends the walk.
inline bool DrawInstanceElement(const InstanceElement* e)
{
    CInstance* instance = e->instance;
    if (!instance) return true;
    // Deactivated instances sit at the tail: nothing after one is live.
    // The flags are read once: this walk visits every instance a frame.
    const uint32_t flags = instance->flags;
    if (flags & kInstDeactivated) return false;
    if ((flags & kInstVisible) && !(flags & (kInstDestroyed | kInstMadeForSequence)) && instance->object &&
        DrawsSomething(instance))
        DrawInstance(instance);
    return true;
}

// A layer holding instance elements only, none of which can draw anything:
// no instance has a sprite index (the note is down) and no object with a draw
// event has an instance. Its objects' lists show every active instance while
// no change of object or activation waits to be applied. Asked per layer: a
// layer's begin script may have made an instance.
bool LayerDrawsNoInstance(const RoomLayer* layer)
{
    const LayerElementList& list = layer->elements;
    if (list.count != list.instances || g_InstancePassNotes.sprites) return false;
    if (ObjectChangeQueue.count > 0 || ActivationQueue.count > 0) return false;
    int32_t count = 0;
    const int32_t* objects = EventObjectList_Items(kDrawEventType, kDrawSubDraw, &count);
    for (int32_t k = 0; k < count; ++k) {
        const CObjectDef* object = ObjectTable_Lookup(objects[k]);
        if (object && object->ownInstances.first) return false;
    }
    return true;
}

void DrawLayerElements(const DrawRect& rect, RoomLayer* layer)
{
    if (LayerDrawsNoInstance(layer)) return;
    LayerElement* e = layer->elements.head;
    // Active instances' elements lead the list: walked without the dispatch
    // on the element kind.
    for (; e && e->type == kElementInstance; e = e->next)
        if (!DrawInstanceElement(static_cast<InstanceElement*>(e))) return;
    for (; e; e = e->next) {
        switch (e->type) {
        case kElementBackground:
            DrawBackgroundElement(rect, layer, e);
            break;
        case kElementInstance:
            if (!DrawInstanceElement(static_cast<InstanceElement*>(e))) return;
            break;
        case kElementLegacyTiles:
            DrawLegacyTileElement(rect, layer, static_cast<LegacyTileElement*>(e));
            break;
        case kElementSprite:
            DrawSpriteElement(layer, static_cast<SpriteElement*>(e));
            break;
        case kElementTilemap:
            DrawTilemapElement(rect, layer, static_cast<TilemapElement*>(e), 0, 0, 0);
            break;
        case kElementParticleSystem:
            ParticleSystem_DrawIfVisible(static_cast<ParticleSystemElement*>(e)->systemId);
            break;
        case kElementTile: {
            const auto* t = static_cast<TileElement*>(e);
            if (t->visible)
                DrawLayerTile(rect, layer, t->spriteIndex, t->x, t->y, t->sourceLeft, t->sourceTop, t->width,
                              t->height, t->xScale, t->yScale, t->blend, t->alpha);
            break;
        }
        case kElementSequence:
            DrawSequenceElement(rect, layer, e);
            break;
        default:
            break;
        }
    }
}

// The layer's begin wrapping: effect hook, shader, begin script.
void BeginLayer(RoomLayer* layer, int32_t type, int32_t subtype)
{
    Layer_CallEffectHook(layer, "layer_begin", type, subtype);
    Layer_SetShader(layer->shader);
    Layer_RunScript(layer->id, layer->beginScript, type, subtype);
}

void EndLayer(RoomLayer* layer, int32_t type, int32_t subtype)
{
    Layer_RunScript(layer->id, layer->endScript, type, subtype);
    Layer_ResetShader(layer->shader);
    Layer_CallEffectHook(layer, "layer_end", type, subtype);
}

// A layer's instance elements from the head while they are instances.
void LayerEventWalk(RoomLayer* layer, int32_t type, int32_t subtype, const bool* clear, bool* cleared)
{
    for (LayerElement* e = layer->elements.head; e && e->type == kElementInstance; e = e->next) {
        CInstance* instance = static_cast<InstanceElement*>(e)->instance;
        if (!instance) continue;
        if (instance->flags & kInstDeactivated) return;
        if (!Instance_IsDrawable(instance) || !HasEvent(instance, type, subtype)) continue;
        if (clear && *clear && !*cleared) {
            Draw_Clear(Window_GetColour());
            *cleared = true;
        }
        PerformDrawEvent(instance, type, subtype);
    }
}

// The single-instance shortcut: the one object with the event and its one
// instance; null when the pass must visit every layer. *none is set when no
// object counts (the pass does nothing).
CInstance* SingleEventInstance(int32_t type, int32_t subtype, bool* none)
{
    int32_t count = 0;
    const int32_t* objects = EventObjectList_Items(type, subtype, &count);
    int32_t counting = 0;
    CObjectDef* only = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        CObjectDef* object = ObjectTable_Lookup(objects[i]);
        if (!object) continue;
        ObjectInstanceNode* first = ObjectDef_Instances(object);
        if (!first || !first->element || (first->element->flags & kInstDestroyed)) continue;
        ++counting;
        only = object;
    }
    *none = counting == 0;
    if (count != 1 || counting != 1) return nullptr;
    ObjectInstanceNode* first = ObjectDef_Instances(only);
    return first->next == nullptr ? first->element : nullptr;
}

bool EventPass(const DrawRect& rect, int32_t type, int32_t subtype, bool setDepth, bool clear)
{
    SetBounds(rect);
    bool cleared = false;
    CRoom* room = g_RunState.currentRoom;
    if (!room) return false;
    if (room->layers.count == 0) {
        for (CInstance* i = room->active.tail; i; i = i->roomPrev) {
            if (!Instance_IsDrawable(i) || !HasEvent(i, type, subtype)) continue;
            if (clear && !cleared) {
                Draw_Clear(Window_GetColour());
                cleared = true;
            }
            RunDrawEvent(i, type, subtype);
        }
        return cleared;
    }
    if (!LayerScriptInstance) {
        bool none = false;
        CInstance* single = SingleEventInstance(type, subtype, &none);
        if (none) return false;
        if (single) {
            RoomLayer* layer = FindLayerById(room, single->layerId);
            if (!layer || !layer->visible) return false;
            BeginLayer(layer, type, subtype);
            if (Instance_IsDrawable(single) && HasEvent(single, type, subtype)) {
                if (setDepth) Graphics_SetDepth(LayerDepth(layer));
                if (clear) {
                    Draw_Clear(Window_GetColour());
                    cleared = true;
                }
                PerformDrawEvent(single, type, subtype);
            }
            EndLayer(layer, type, subtype);
            return cleared;
        }
    }
    for (RoomLayer* layer = room->layers.tail; layer; layer = layer->prev) {
        if (!layer->visible) continue;
        BeginLayer(layer, type, subtype);
        if (setDepth) Graphics_SetDepth(LayerDepth(layer));
        LayerEventWalk(layer, type, subtype, &clear, &cleared);
        EndLayer(layer, type, subtype);
    }
    return cleared;
}

void DrawLegacyBackgrounds(const CRoom* room, const DrawRect& rect, bool foreground)
{
    for (const RoomBackground& b : room->backgrounds) {
        if (!b.visible || b.foreground != foreground) continue;
        const CBackground* background = Background_Data(b.index);
        if (!background) continue;
        background->DrawTiled(b.x, b.y, b.xScale, b.yScale, b.tileHorizontally, b.tileVertically,
                              static_cast<float>(rect.left), static_cast<float>(rect.top),
                              static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top),
                              static_cast<uint32_t>(b.blend), b.alpha);
    }
}

bool HasActiveInstances(const CRoom* room)
{
    for (const CInstance* i = room->active.head; i; i = i->roomNext)
        if (!(i->flags & (kInstDestroyed | kInstDeactivated))) return true;
    return false;
}

void SetMergeDepth(float depth) { Graphics_SetDepth(std::min(depth, 11000.0f)); }

void DrawLegacyTile(const DrawRect& rect, const RoomTile& t)
{
    const CBackground* background = Background_Data(t.backgroundIndex);
    if (!background) return;
    if (!TileTouches(rect, t.x, t.y, static_cast<float>(t.width), static_cast<float>(t.height), t.xScale, t.yScale))
        return;
    background->DrawPart(static_cast<float>(t.sourceLeft), static_cast<float>(t.sourceTop),
                         static_cast<float>(t.width), static_cast<float>(t.height), t.x, t.y, t.xScale, t.yScale,
                         static_cast<uint32_t>(t.blend), t.alpha);
}

// Instances (tail first), tiles (sorted, largest depth first) and particle
// depths merged by depth; an instance wins ties, particles beat tiles.
void DepthMerge(const DrawRect* rect)
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    CInstance* instance = room->active.tail;
    size_t tile = 0;
    const size_t tileCount = rect ? room->tiles.size() : 0;
    float particleDepth = ParticleSystems_MaxDepth();
    constexpr float kParticlesDone = -1e8f;
    for (;;) {
        while (instance && !Instance_IsDrawable(instance)) instance = instance->roomPrev;
        while (tile < tileCount && !room->tiles[tile].visible) ++tile;
        const bool haveInstance = instance != nullptr;
        const bool haveTile = tile < tileCount;
        const bool haveParticles = particleDepth > kParticlesDone;
        if (!haveInstance && !haveTile && !haveParticles) return;
        const float id = haveInstance ? instance->depth : 0;
        const float td = haveTile ? room->tiles[tile].depth : 0;
        if (haveInstance && (!haveTile || id >= td) && (!haveParticles || id >= particleDepth)) {
            CInstance* drawn = instance;
            instance = instance->roomPrev;
            SetMergeDepth(id);
            Room_DrawInstance(drawn);
        } else if (haveParticles && (!haveTile || particleDepth >= td)) {
            SetMergeDepth(particleDepth);
            ParticleSystems_DrawAtDepth(particleDepth);
            particleDepth = ParticleSystems_NextDepthBelow(particleDepth);
        } else {
            SetMergeDepth(td);
            DrawLegacyTile(*rect, room->tiles[tile]);
            ++tile;
        }
    }
}

}  // namespace

bool Instance_IsDrawable(const CInstance* instance)
{
    const uint32_t f = instance->flags;
    return (f & kInstVisible) && !(f & (kInstDestroyed | kInstDeactivated));
}

void Room_DrawInstance(CInstance* instance) { DrawInstance(instance); }

void Room_DrawView(const DrawRect& rect)
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    ProfileMarkerScope marker(kProfileMarkerDrawTheRoom);
    SetBounds(rect);
    const uint32_t flags = (room->clearDisplay ? 2u : 0u) | (room->showColour ? 1u : 0u);
    if (flags != 0) {
        const auto start = std::chrono::steady_clock::now();
        const uint32_t colour = room->showColour ? (static_cast<uint32_t>(room->colour) | 0xFF000000u) : 0u;
        Graphics::Clear(colour, 1.0f, (flags & 1u) | 2u);
        g_RoomDraw.drawTimeMicros +=
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    }
    Room_DrawEventPass(rect, kDrawEventType, kDrawSubBegin);
    if (room->layers.count > 0) {
        Room_DrawLayers(rect);
    } else {
        Graphics_SetDepth(12000.0f);
        DrawLegacyBackgrounds(room, rect, false);
        if (!room->tiles.empty() || !HasActiveInstances(room)) {
            Room_DrawLegacyDepthMerge(rect);
        } else if (ParticleSystems_MaxDepth() > -1e9f) {
            Room_DrawInstancesAndParticles();
        } else {
            for (CInstance* i = room->active.tail; i; i = i->roomPrev)
                if (Instance_IsDrawable(i) && DrawsSomething(i)) DrawInstance(i);
        }
        Graphics_SetDepth(-12000.0f);
        DrawLegacyBackgrounds(room, rect, true);
        Graphics_SetDepth(-13000.0f);
    }
    Room_DrawEventPass(rect, kDrawEventType, kDrawSubEnd);
}

void Room_DrawLayers(const DrawRect& rect)
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    for (RoomLayer* layer = room->layers.tail; layer; layer = layer->prev) {
        if (!layer->visible) continue;
        Graphics_SetDepth(LayerDepth(layer));
        BeginLayer(layer, kDrawEventType, kDrawSubDraw);
        DrawLayerElements(rect, layer);
        EndLayer(layer, kDrawEventType, kDrawSubDraw);
    }
    Graphics::Flush();
}

void Room_DrawEventPass(const DrawRect& rect, int32_t type, int32_t subtype)
{
    EventPass(rect, type, subtype, true, false);
}

bool Room_DrawPreDrawPass(const DrawRect& rect, int32_t type, int32_t subtype, bool clear)
{
    return EventPass(rect, type, subtype, false, clear);
}

void Layer_CallEffectHook(RoomLayer* layer, const char* name, int32_t type, int32_t subtype)
{
    if (!layer || !name) return;
    QvObjectBase* host = EffectInstance_GetHost(layer->effect);
    if (!host) return;
    EventContextScope context(layer->id, type, subtype);
    RValue id{};
    id.i32 = layer->id;
    id.kind = VALUE_INT32;
    FilterHost_CallMethod(host, name, 1, &id);
}

void Layer_RunScript(int32_t layerId, const RValue& value, int32_t type, int32_t subtype)
{
    const int32_t kind = value.Kind();
    if (kind == VALUE_UNDEFINED || kind == VALUE_NULL || kind == VALUE_UNSET) return;
    EventContextScope context(layerId, type, subtype);
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    if (kind == VALUE_OBJECT) {
        CallIfFunction(CameraManager.scriptInstance, &result, value, 0, nullptr);
        ReleaseValue(&result);
        return;
    }
    RValue copy = value;
    const int32_t index = GetArgInt32(&copy, 0);
    if (index == -1) return;
    if (g_RunState.globalSelf) {
        auto* global = reinterpret_cast<CInstance*>(GlobalObject);
        Script_Execute(index, global, global, 0, &result, nullptr);
        ReleaseValue(&result);
        return;
    }
    if (!LayerScriptInstance) {
        RoomLayer* layer = FindLayerById(g_RunState.currentRoom, layerId);
        if (layer) LayerScriptInstance_Ensure(layer);
    }
    CInstance* self = LayerScriptInstance;
    if (!self) return;
    struct OnLayer {
        CInstance* instance;
        ~OnLayer()
        {
            if (LayerScriptInstance == instance) {
                instance->layerId = -1;
                instance->flags &= ~kInstOnLayer;
            }
        }
    } onLayer{self};
    self->flags |= kInstOnLayer;
    self->layerId = layerId;
    Script_Execute(index, self, self, 0, &result, nullptr);
    ReleaseValue(&result);
}

void Layer_SetShader(int32_t shader)
{
    if (shader == -1) return;
    RValue result{};
    RValue arg{};
    arg.kind = VALUE_REAL;
    arg.real = shader;
    F_Shader_Set(result, nullptr, nullptr, 1, &arg);
}

void Layer_ResetShader(int32_t shader)
{
    if (shader == -1) return;
    RValue result{};
    F_Shader_Reset(result, nullptr, nullptr, 0, nullptr);
}

void Room_DrawLegacyDepthMerge(const DrawRect& rect) { DepthMerge(&rect); }

void Room_DrawInstancesAndParticles() { DepthMerge(nullptr); }

// The operations of the layer system: making and finding layers, adding,
// ordering, making live and removing elements, putting instances on layers
// and following their depth, moving and destroying layers, building a running
// room's layers from its definition and releasing them at room end.
//
// Element order inside a layer: elements of active instances first, then
// every other element (a new one goes in front of those already there), then
// elements of deactivated instances. Instance placement and the room-start
// set-up act only in version-2 format games. Null rooms, layers and elements
// make every operation do nothing (or answer -1 / null). Main thread only.
#pragma once

#include <cstdint>

#include "room/layer_elements.h"
#include "room/layers.h"

class CInstance;
class CRoom;

// What the layer system needs from the instance code that src/game does not
// offer yet (instance destruction). With no hook installed, destroying a
// layer's instances does nothing (the instances stay, off their layer).
struct LayerInstanceServices {
    // Destroys every instance with the id, running its destroy event.
    void (*destroyInstancesOf)(int32_t id) = nullptr;
};
extern LayerInstanceServices g_LayerInstanceServices;

// ---- layers -------------------------------------------------------------------
RoomLayer* CreateNamedLayer(CRoom* room, int32_t depth, const char* name);
RoomLayer* CreateAutoLayer(CRoom* room, int32_t depth);
void RoomLayer_InsertByDepth(CRoom* room, RoomLayer* layer);
void DestroyLayerById(CRoom* room, int32_t id);
void MoveLayerToDepth(CRoom* room, RoomLayer* layer, int32_t depth, bool merge);

// ---- elements -----------------------------------------------------------------
LayerElement* FindElementById(CRoom* room, int32_t id, RoomLayer** layerOut = nullptr);
InstanceElement* FindInstanceElement(CRoom* room, int32_t instanceId);
int32_t LayerGetInstanceId(CRoom* room, int32_t instanceId);
void LayerElement_InsertSorted(CRoom* room, RoomLayer* layer, LayerElement* element, bool append);
int32_t AddElementToLayer(CRoom* room, RoomLayer* layer, LayerElement* element, bool makeLive);
int32_t AddElementAtDepth(CRoom* room, int32_t depth, LayerElement* element, bool makeLive, bool automaticOnly);
void InitLayerElement(CRoom* room, RoomLayer* layer, LayerElement* element);
void LayerElement_Release(CRoom* room, LayerElement* element);
void RemoveElement(CRoom* room, RoomLayer* layer, LayerElement* element, bool destroyInstance);
void RemoveElementById(CRoom* room, int32_t id, bool removeEmptyAutoLayer, bool destroyInstance);

// ---- instances ----------------------------------------------------------------
void AttachInstanceToLayer(CRoom* room, CInstance* instance);
void AddInstanceToLayer(CRoom* room, RoomLayer* layer, CInstance* instance);
void RemoveInstanceFromLayer(CRoom* room, CInstance* instance);
void RemoveInstanceElement(CRoom* room, RoomLayer* layer, CInstance* instance);
void UpdateInstanceLayerDepth(CRoom* room, CInstance* instance);
void AttachAllInstancesToLayers(CRoom* room);
void LayerElement_PlaceInstance(CRoom* room, CInstance* instance);
void LayerElement_MoveDeactivatedToEnd(RoomLayer* layer);

// ---- rooms --------------------------------------------------------------------
// Fills a running room's layers from its definition, keeping the
// definition's layer and element ids; elements are made live at room start.
void BuildRoomLayers(CRoom* room, const CRoom* definition);
void ReleaseLayerElements(CRoom* room);
// Gives every layer and element of the room back to its pool (no instance is
// destroyed) and empties the three maps.
void FreeRoomLayers(CRoom* room);
CRoom* GetTargetRoom();
void LayerRoomStartHook();

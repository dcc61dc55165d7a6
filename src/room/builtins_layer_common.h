// Shared pieces of the layer built-in handlers: every handler checks its
// argument count first, sets its default result, then works on the room
// GetTargetRoom gives. Layers come by name (ignoring ASCII case) or id,
// elements by id through the room's last-element cache.
#pragma once

#include <cstdint>

#include "core/builtin_handler.h"
#include "core/value.h"
#include "room/layer_elements.h"
#include "room/layers.h"

class CRoom;

namespace layer_builtins {

// False (after raising `message`) when argc differs from `count`.
bool CountIs(int32_t argc, int32_t count, const char* message);
// The same with the text "<name>() - wrong number of arguments", made only
// when the count is wrong.
bool CountIsNamed(int32_t argc, int32_t count, const char* name);

// A string names a layer; any other value is a layer id.
RoomLayer* ArgLayer(CRoom* room, RValue* args, int i);

// The element with the id in args[i] when it has the type, else null.
LayerElement* ArgElement(CRoom* room, RValue* args, int i, int32_t type);

// True when the first element of the layer with the id has the type.
bool FirstWithIdIs(const RoomLayer* layer, int32_t id, int32_t type);

// The "<family>_destroy" shape: removes the element with the id in args[0]
// from the target room whatever its type (an automatic layer left empty goes
// too, an instance is not destroyed); the result stays -1.
void DestroyElement(RValue& result, int32_t argc, RValue* args, const char* countMessage);

// True when the room is the one running (elements made there go live at once).
bool IsCurrentRoom(const CRoom* room);

// Writes one line to the debug console.
void Notice(const char* text);

// Fills result with an array of reals.
void SetRealArray(RValue& result, const int32_t* values, int32_t count);

// A built-in registered with any argument count.
void Register(const char* name, BuiltinFunctionHandler handler);

// The setter and getter shapes of the element families: the record the
// element argument (args[0]) gives, or null when it is missing or of another
// kind; a setter answers -1, a getter its family default on a miss.
template <class Record>
using RecordOf = Record* (*)(RValue* args);

template <class Record>
void RecordSetter(RecordOf<Record> find, void (*write)(Record&, RValue*), RValue& result, int32_t argc, RValue* args,
                  const char* countMessage)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, countMessage)) return;
    if (Record* record = find(args)) write(*record, args);
}

template <class Record>
void RecordGetter(RecordOf<Record> find, double (*read)(const Record&), RValue& result, int32_t argc, RValue* args,
                  const char* countMessage, double fallback)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, countMessage)) return;
    SetReal(result, fallback);
    if (Record* record = find(args)) SetReal(result, read(*record));
}

}  // namespace layer_builtins

// The family's parts, called in this order by RegisterLayerBuiltins.
void RegisterLayerCoreBuiltins();
void RegisterLayerInstanceBuiltins();
void RegisterLayerBackgroundBuiltins();
void RegisterLayerSpriteBuiltins();
void RegisterLayerSequenceBuiltins();
void RegisterLayerTilesetBuiltins();

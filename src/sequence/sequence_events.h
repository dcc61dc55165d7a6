// Sequence events: the "event_" overrides a sequence holds, called at fixed
// points of its instances' lives and of every frame, and the keyframes the
// head crosses: message keyframes broadcast their texts to the game (as
// "sequence event", or "sprite event" for a sprite's own sequence) and moment
// keyframes call their function.
//
// The three pending lists are filled and drained inside one frame step,
// before the frame's collection, so the keyframes they name are still alive
// when delivered.
#pragma once

#include <cstdint>

class CInstance;
class CRoom;
class CSequence;
class CSequenceBaseTrack;
class CSequenceInstance;
class CSprite;
class IKeyframeStore;
class KeyframeBase;
class TrackEvalNode;
struct SequenceTrackPass;

// The override of one instance: type 0 create, 1 destroy, 12 clean-up, 3 step
// with subtype 0 / 1 / 2. Any other pair calls nothing.
void Sequence_PerformEvent(CSequenceInstance* instance, int32_t type, int32_t subtype);
// The override of every running (neither paused nor finished) instance of the
// room's sequence elements, in element order: step subtypes 0 / 1 / 2, other
// 75 ("event_async_system") and 76 ("event_broadcast_message").
void Sequence_PerformEventAll(CRoom* room, int32_t type, int32_t subtype);

// Queue the message / moment keyframes the instance's head crossed this frame.
void Sequence_QueueMessageEvents(CSequenceInstance* instance, CSequence* sequence, int32_t elementId, double fps);
void Sequence_QueueMomentEvents(CSequenceInstance* instance, CSequence* sequence, double fps);
// A sprite's own sequence played outside sequences (an instance's animation,
// a sprite element): its message keyframes crossed between the two positions.
void Sequence_QueueEventKeys(CSequence* sequence, int32_t id, double fps, float speedMultiplier, float direction,
                             float from, float to);
// The message keyframes of a graphic track's sprite's own sequence that its
// local time crossed this pass.
void Sequence_QueueGraphicSpriteEvents(const SequenceTrackPass& pass, TrackEvalNode* node, CSprite* sprite,
                                       CSequence* spriteSequence, const KeyframeBase* keyframe, float extent);

// Delivery: each message of each queued keyframe as a broadcast, with its
// async map current only during its own broadcast.
void Sequence_PostSequenceEvents();
void Sequence_RunMomentEvents();
void Sequence_PostSpriteEvents();
void Sequence_ClearEventQueue();

// The callers the animation step and the room layers use (sprite by index).
// An instance queues under its layer element's id, and only when it has one.
void Sequence_QueueInstanceEventKeys(CInstance* instance, int32_t sprite, float from, float to, float gameSpeed,
                                     float sequenceSpeed, float step);
// A sprite element passes its head direction after the move (a ping-pong
// sequence may have turned it).
void Sequence_QueueElementEventKeys(int32_t elementId, int32_t sprite, float rate, float playbackSpeed,
                                    float imageSpeed, float direction, float from, float to);

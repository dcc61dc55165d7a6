// The getters (GV_) and setters (SV_) of the built-in variable rows the game
// layer owns, one source file per family, and the registrations that put
// them in their rows of the table. Every function has the BuiltinVarGetter or
// BuiltinVarSetter shape.
#pragma once

#include <cstdint>

#include "vm/builtin_variables.h"

// Every subsystem's rows: the game layer's families, the room, physics and
// platform rows (builtin_variable_owners.cpp). Called by
// Runtime_InstallServices; registering again changes nothing.
void Runtime_RegisterBuiltinVariables();

// One registration per family file.
void Motion_RegisterBuiltinVariables();
void InstanceSprite_RegisterBuiltinVariables();
void PathTimeline_RegisterBuiltinVariables();
void Game_RegisterBuiltinVariables();
void Env_RegisterBuiltinVariables();

// ---- instance motion and state (builtin_vars_motion.cpp) ---------------------
KV_BVAR_BOTH(X)
KV_BVAR_BOTH(Y)
KV_BVAR_BOTH(XPrevious)
KV_BVAR_BOTH(YPrevious)
KV_BVAR_BOTH(XStart)
KV_BVAR_BOTH(YStart)
KV_BVAR_BOTH(HSpeed)
KV_BVAR_BOTH(VSpeed)
KV_BVAR_BOTH(Direction)
KV_BVAR_BOTH(Speed)
KV_BVAR_BOTH(Friction)
KV_BVAR_BOTH(Gravity)
KV_BVAR_BOTH(GravityDirection)
KV_BVAR_GET(InCollisionTree)
KV_BVAR_GET(ObjectIndex)
KV_BVAR_GET(Id)
KV_BVAR_BOTH(Alarm)
KV_BVAR_BOTH(Solid)
KV_BVAR_BOTH(Visible)
KV_BVAR_BOTH(Persistent)
KV_BVAR_BOTH(Depth)
KV_BVAR_BOTH(Layer)
KV_BVAR_GET(InSequence)
KV_BVAR_GET(SequenceInstance)

// ---- instance sprite, image and collision box (builtin_vars_sprite.cpp) ------
KV_BVAR_BOTH(SpriteIndex)
KV_BVAR_BOTH(ImageIndex)
KV_BVAR_BOTH(ImageSingle)
KV_BVAR_GET(ImageNumber)
KV_BVAR_BOTH(ImageSpeed)
KV_BVAR_BOTH(ImageXScale)
KV_BVAR_BOTH(ImageYScale)
KV_BVAR_BOTH(ImageAngle)
KV_BVAR_BOTH(ImageAlpha)
KV_BVAR_BOTH(ImageBlend)
KV_BVAR_BOTH(MaskIndex)
KV_BVAR_GET(SpriteWidth)
KV_BVAR_GET(SpriteHeight)
KV_BVAR_GET(SpriteXOffset)
KV_BVAR_GET(SpriteYOffset)
KV_BVAR_GET(BBoxLeft)
KV_BVAR_GET(BBoxTop)
KV_BVAR_GET(BBoxRight)
KV_BVAR_GET(BBoxBottom)

// ---- path and timeline (builtin_vars_path.cpp) --------------------------------
KV_BVAR_GET(PathIndex)
KV_BVAR_BOTH(PathPosition)
KV_BVAR_BOTH(PathPositionPrevious)
KV_BVAR_BOTH(PathSpeed)
KV_BVAR_BOTH(PathScale)
KV_BVAR_BOTH(PathOrientation)
KV_BVAR_BOTH(PathEndAction)
KV_BVAR_BOTH(TimelineIndex)
KV_BVAR_BOTH(TimelinePosition)
KV_BVAR_BOTH(TimelineSpeed)
KV_BVAR_BOTH(TimelineRunning)
KV_BVAR_BOTH(TimelineLoop)

// ---- game state: the event run, score, lives, health (builtin_vars_game.cpp) -
KV_BVAR_GET(ArgumentRelative)
KV_BVAR_GET(DebugMode)
KV_BVAR_BOTH(Score)
KV_BVAR_BOTH(Lives)
KV_BVAR_BOTH(Health)
KV_BVAR_BOTH(ShowScore)
KV_BVAR_BOTH(ShowLives)
KV_BVAR_BOTH(ShowHealth)
KV_BVAR_BOTH(CaptionScore)
KV_BVAR_BOTH(CaptionLives)
KV_BVAR_BOTH(CaptionHealth)
KV_BVAR_GET(EventType)
KV_BVAR_GET(EventNumber)
KV_BVAR_GET(EventObject)
KV_BVAR_GET(EventAction)
KV_BVAR_GET(AsyncLoad)
KV_BVAR_GET(EventData)

// ---- input, time, display and environment (builtin_vars_env.cpp) -------------
KV_BVAR_BOTH(KeyboardKey)
KV_BVAR_BOTH(KeyboardLastKey)
KV_BVAR_BOTH(KeyboardLastChar)
KV_BVAR_BOTH(KeyboardString)
KV_BVAR_GET(MouseX)
KV_BVAR_GET(MouseY)
KV_BVAR_BOTH(MouseButton)
KV_BVAR_BOTH(MouseLastButton)
KV_BVAR_BOTH(CursorSprite)
KV_BVAR_GET(Fps)
KV_BVAR_GET(FpsReal)
KV_BVAR_GET(DeltaTime)
KV_BVAR_GET(CurrentTime)
KV_BVAR_GET(CurrentYear)
KV_BVAR_GET(CurrentMonth)
KV_BVAR_GET(CurrentDay)
KV_BVAR_GET(CurrentWeekday)
KV_BVAR_GET(CurrentHour)
KV_BVAR_GET(CurrentMinute)
KV_BVAR_GET(CurrentSecond)
KV_BVAR_GET(GameId)
KV_BVAR_GET(GameDisplayName)
KV_BVAR_GET(GameProjectName)
KV_BVAR_GET(GameSaveId)
KV_BVAR_GET(WorkingDirectory)
KV_BVAR_GET(TempDirectory)
KV_BVAR_GET(ProgramDirectory)
KV_BVAR_GET(ApplicationSurface)
KV_BVAR_BOTH(FontTexturePageSize)
KV_BVAR_GET(DisplayAA)
KV_BVAR_GET(WebglEnabled)

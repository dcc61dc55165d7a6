// The classic game state: score, lives and health with their events and
// captions, the event being run, the asynchronous-event maps, and whether
// the running action is relative and the debugger allowed.
#include <cstdint>

#include "core/string_record.h"
#include "data/async_event_maps.h"
#include "game/data_file.h"
#include "game/event_dispatch.h"
#include "game/event_types.h"
#include "game/game_loop_state.h"
#include "game/builtin_vars_game.h"
#include "game/run_state.h"
#include "vm/builtin_vars_values.h"
#include "vm/string_values.h"

// ---- argument_relative and debug_mode ----------------------------------------

bool GV_ArgumentRelative(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, ArgumentRelative ? 1.0 : 0.0); }

// The stored flag says the debugger is disabled, so the answer is its inverse: a set flag reads as
// 0, a clear one as 1.
bool GV_DebugMode(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, g_GameData.debuggerDisabled ? 0.0 : 1.0); }

// ---- score, lives, health ------------------------------------------------------

bool GV_Score(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, g_RunState.score); }

// Stores the score and raises no event whatever the value, unlike the lives and health setters
// below.
bool SV_Score(CInstance*, int32_t, RValue* value)
{
    // The value is rounded before it is stored, so a script cannot build up a score from small
    // fractions: each write drops what is left over.
    g_RunState.score = BVar_Round(value);
    return true;
}

bool GV_Lives(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, g_RunState.lives); }

// Raises the no-more-lives event only when the count crosses from above 0 to below 1. Going from 1
// to 0, or from 3 straight to -2, raises it once; going from 0 to -1 raises nothing, and setting 2
// again arms it for the next fall.
bool SV_Lives(CInstance*, int32_t, RValue* value)
{
    // The old count has to be read before the store, since it is what tells a crossing from a
    // further drop below zero.
    const int32_t before = g_RunState.lives;
    g_RunState.lives = BVar_Round(value);
    // The new count is already stored when the event runs, so its code reads the final value. If
    // that code gives lives back, the nested write starts from 0 or less and cannot raise the
    // event again.
    if (before > 0 && g_RunState.lives < 1) PerformEventAll(kEventOther, kOtherNoMoreLives);
    return true;
}

bool GV_Health(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, g_RunState.health); }

// Works like the lives setter but without rounding: a health of 0.4 is still above zero and raises
// nothing, while a step from 0.4 to 0 does. A NaN fails the second comparison, so it is stored
// without an event.
bool SV_Health(CInstance*, int32_t, RValue* value)
{
    const double before = g_RunState.health;
    g_RunState.health = BVar_Real(value);
    if (before > 0.0 && g_RunState.health <= 0.0) PerformEventAll(kEventOther, kOtherNoMoreHealth);
    return true;
}

bool GV_ShowScore(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, g_RunState.showScore ? 1.0 : 0.0); }

bool SV_ShowScore(CInstance*, int32_t, RValue* value)
{
    g_RunState.showScore = BVar_RoundFlag(value) ? 1 : 0;
    // Set on every write, including one that turns the score off, so a script's explicit choice
    // can be told from a value nobody has written. The lives and health switches keep no such
    // mark.
    g_RunState.showScoreSet = 1;
    return true;
}

bool GV_ShowLives(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, g_RunState.showLives ? 1.0 : 0.0); }

bool SV_ShowLives(CInstance*, int32_t, RValue* value)
{
    g_RunState.showLives = BVar_RoundFlag(value) ? 1 : 0;
    return true;
}

bool GV_ShowHealth(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, g_RunState.showHealth ? 1.0 : 0.0); }

bool SV_ShowHealth(CInstance*, int32_t, RValue* value)
{
    g_RunState.showHealth = BVar_RoundFlag(value) ? 1 : 0;
    return true;
}

bool GV_CaptionScore(CInstance*, int32_t, RValue* out) { return BVar_ReadText(g_RunState.captionScore, out); }
bool SV_CaptionScore(CInstance*, int32_t, RValue* value) { return BVar_ShareText(&g_RunState.captionScore, value); }
bool GV_CaptionLives(CInstance*, int32_t, RValue* out) { return BVar_ReadText(g_RunState.captionLives, out); }
bool SV_CaptionLives(CInstance*, int32_t, RValue* value) { return BVar_ShareText(&g_RunState.captionLives, value); }
bool GV_CaptionHealth(CInstance*, int32_t, RValue* out) { return BVar_ReadText(g_RunState.captionHealth, out); }
// The caption setters hand on the result of BVar_ShareText, where the number setters return true
// whatever they were given.
bool SV_CaptionHealth(CInstance*, int32_t, RValue* value)
{
    return BVar_ShareText(&g_RunState.captionHealth, value);
}

// ---- events ------------------------------------------------------------------

bool GV_EventType(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, CurrentEventType); }
bool GV_EventNumber(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, CurrentEventSubtype); }
bool GV_EventObject(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, CurrentEventObject); }
// Reads as 0 in every event; no state stands behind this row.
bool GV_EventAction(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, 0.0); }
bool GV_AsyncLoad(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, AsyncLoadMapId); }
bool GV_EventData(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, EventDataMapId); }

// A null setter leaves a row with a getter only. The names are what scripts use, so each must stay
// paired with its own getter and setter.
void Game_RegisterBuiltinVariables()
{
    static constexpr BuiltinVarRow kRows[] = {
        {"async_load", GV_AsyncLoad, nullptr},
        {"event_data", GV_EventData, nullptr},
        {"argument_relative", GV_ArgumentRelative, nullptr},
        {"debug_mode", GV_DebugMode, nullptr},
        {"score", GV_Score, SV_Score},
        {"lives", GV_Lives, SV_Lives},
        {"health", GV_Health, SV_Health},
        {"show_score", GV_ShowScore, SV_ShowScore},
        {"show_lives", GV_ShowLives, SV_ShowLives},
        {"show_health", GV_ShowHealth, SV_ShowHealth},
        {"caption_score", GV_CaptionScore, SV_CaptionScore},
        {"caption_lives", GV_CaptionLives, SV_CaptionLives},
        {"caption_health", GV_CaptionHealth, SV_CaptionHealth},
        {"event_type", GV_EventType, nullptr},
        {"event_number", GV_EventNumber, nullptr},
        {"event_object", GV_EventObject, nullptr},
        {"event_action", GV_EventAction, nullptr},
    };
    BuiltinVar_RegisterRows(kRows);
}

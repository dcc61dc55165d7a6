#include "input/builtins_highscore.h"

#include <cstdio>
#include <string>

#include "core/value.h"
#include "game/builtins_misc.h"
#include "input/high_score_table.h"
#include "sprite/text_layout.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

namespace {

void F_HighScoreAdd(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = GetArgString(args, 0);
    HighScore_Add(name, GetArgInt32(args, 1));
}

void F_HighScoreClear(RValue&, CInstance*, CInstance*, int32_t, RValue*) { HighScore_Clear(); }

void F_HighScoreName(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    CreateStringValue(&result, HighScore_GetName(GetArgInt32(args, 0)));
}

void F_HighScoreValue(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, HighScore_GetValue(GetArgInt32(args, 0)));
}

void F_DrawHighScore(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t x1 = GetArgInt32(args, 0);
    const int32_t y1 = GetArgInt32(args, 1);
    const int32_t x2 = GetArgInt32(args, 2);
    const int32_t y2 = GetArgInt32(args, 3);
    // In 64 bits: the difference of two int32 arguments can overflow int32.
    const int64_t step = (static_cast<int64_t>(y2) - y1) / kHighScoreEntries;
    for (int32_t k = 1; k <= kHighScoreEntries; ++k) {
        const float y = static_cast<float>(y1 + (k - 1) * step);
        std::string name = HighScore_GetName(k);
        if (!name.empty()) Text_Draw(static_cast<float>(x1), y, name.data(), -1, -1);
        char score[16];
        std::snprintf(score, sizeof score, "%d", HighScore_GetValue(k));
        const int32_t width = Text_StringWidth(score, -1);
        Text_Draw(static_cast<float>(static_cast<int64_t>(x2) - width), y, score, -1, -1);
    }
}

}  // namespace

void RegisterHighScoreBuiltins()
{
    RegisterBuiltinFunction("highscore_clear", F_HighScoreClear, 0, 0);
    RegisterBuiltinFunction("highscore_add", F_HighScoreAdd, 2, 0);
    RegisterBuiltinFunction("highscore_value", F_HighScoreValue, 1, 0);
    RegisterBuiltinFunction("highscore_name", F_HighScoreName, 1, 0);
    RegisterBuiltinFunction("draw_highscore", F_DrawHighScore, 4, 0);
}

void InitHighScoreFunctions() { HighScore_Load(); }

/*
 * Tells scripts whether a sequence is in the sequence table and hands the sequence itself out as a
 * struct. Both handlers preset -1, check the count before touching args, and take either an id or
 * a struct. They are bound only when GameVersion2Flag is set, so that flag must be settled before
 * the init function runs.
 */
#include "sequence/builtins_sequence.h"

#include "core/header_flags.h"
#include "sequence/builtin_results.h"
#include "sequence/sequence_argument.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_tables.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

using seqbuiltins::IsStruct;

void F_SequenceExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc != 1) {
        RaiseRuntimeError("sequence_exists() - requires a sequence ID or struct");
        return;
    }
    bool exists;
    // IsStruct is tested first, so kindTag is read only from a value that passed it. A struct
    // whose sequence has left the table gives 0.
    if (args[0].Kind() == VALUE_OBJECT)
        exists = IsStruct(args[0]) && args[0].obj->kindTag == kKindSequence &&
                 Sequence_IsRegistered(static_cast<CSequence*>(args[0].obj));
    else
        exists = Sequence_Exists(GetArgInt32(args, 0));
    SetReal(result, exists ? 1 : 0);
}

void F_SequenceGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc != 1) {
        RaiseRuntimeError("sequence_get() - requires a sequence ID");
        return;
    }
    CSequence* sequence = Sequence_FromArgument(args, 0);
    if (sequence == nullptr) {
        RaiseRuntimeError("sequence_get() - specified sequence not valid");
        return;
    }
    result.kind = VALUE_OBJECT;
    result.flags = 0;
    result.obj = sequence;
}

}  // namespace

void InitSequenceFunctions()
{
    if (!GameVersion2Flag) return;
    RegisterBuiltinFunction("sequence_exists", F_SequenceExists, 1, 0);
    RegisterBuiltinFunction("sequence_get", F_SequenceGet, 1, 0);
}

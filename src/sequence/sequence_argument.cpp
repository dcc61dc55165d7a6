#include "sequence/sequence_argument.h"

#include "core/value.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_tables.h"
#include "vm/arg_getters.h"

namespace {

bool IsStructValue(const RValue& value) { return value.Kind() == VALUE_OBJECT && value.obj != nullptr; }

}  // namespace

// A sequence struct, a name (the first slot with exactly that name) or an id.
CSequence* Sequence_FromArgument(RValue* args, int32_t i)
{
    const RValue& value = ArgValue(args, i);
    if (value.Kind() == VALUE_OBJECT)
        return IsStructValue(value) && value.obj->kindTag == kKindSequence ? static_cast<CSequence*>(value.obj)
                                                                           : nullptr;
    if (value.Kind() == VALUE_STRING) return Sequence_FindByName(GetArgString(args, i));
    return IntArray_Get(GetArgInt32(args, i));
}

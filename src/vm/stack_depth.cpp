#include "vm/stack_depth.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/stack_effects.h"

namespace {

constexpr int32_t kUnreached = -1;
constexpr int32_t kNoInfo = INT32_MAX;  // no path that is certain to be taken as modelled
constexpr int32_t kWithNone = -1;       // no with record open
constexpr int32_t kWithMixed = -2;      // paths disagree on the innermost record
constexpr uint8_t kWidenAfter = 8;      // lowerings of one instruction before giving up precision
constexpr int16_t kNoWiths = INT16_MAX;
constexpr uint8_t kAnyValues = 32;  // target values a scope item may ask for: any

// The top items of the stack as far as every path agrees on them, bottom
// first: each its size in 4-byte units, with kShadowValue for one 16-byte
// value, or kShadowRecord for a with record (12 to 20 bytes: where what lies
// below it starts is not known). Below them lie values only (or the frame),
// unless `tainted`: then any bytes may lie there, and nothing below the known
// items may be read as a value. At the end of a run it says whether the top
// 16 bytes are a value (the run's result) or typed items.
constexpr uint8_t kShadowValue = 0x80;
constexpr uint8_t kValueItem = kShadowValue | 4;
constexpr uint8_t kShadowRecord = 0x7F;
constexpr int32_t kLargestItem = 4 * 0x7E;
constexpr int kShadowItems = 24;  // deep enough for the calls and nested expressions of compiled code
struct Shadow {
    uint8_t n = 0;
    bool tainted = false;
    uint8_t item[kShadowItems] = {};

    static int32_t Bytes(uint8_t it) { return it == kShadowRecord ? vm::kWithRecordMin : 4 * (it & 0x7F); }
    bool TopIsValue() const { return n > 0 && item[n - 1] == kValueItem; }
    // Nothing known, and what lies below may be anything.
    void Forget()
    {
        n = 0;
        tainted = true;
    }
    void PushItem(uint8_t it)
    {
        if (n == kShadowItems) {
            if (item[0] != kValueItem) tainted = true;
            std::memmove(item, item + 1, kShadowItems - 1);
            --n;
        }
        item[n++] = it;
    }
    void Push(int32_t bytes, bool value)
    {
        if (bytes <= 0) return;
        if (bytes > kLargestItem) {
            Forget();
            return;
        }
        PushItem(static_cast<uint8_t>((bytes / 4) | (value && bytes == 16 ? kShadowValue : 0)));
    }
    // Pops bytes. Splitting an item, or popping a record (its size is not
    // known) or a part of a value below the known items, leaves nothing known.
    void Pop(int32_t bytes)
    {
        while (bytes > 0 && n > 0) {
            const uint8_t top = item[n - 1];
            if (top == kShadowRecord || Bytes(top) > bytes) {
                Forget();
                return;
            }
            bytes -= Bytes(top);
            --n;
        }
        if (bytes % 16 != 0) Forget();
    }
    // Keeps the top items both agree on; what lies below them is a value
    // only where it is on both sides.
    bool Meet(const Shadow& o)
    {
        uint8_t k = 0;
        while (k < n && k < o.n && item[n - 1 - k] == o.item[o.n - 1 - k]) ++k;
        bool taint = tainted || o.tainted;
        for (int j = 0; j < n - k; ++j) taint = taint || item[j] != kValueItem;
        for (int j = 0; j < o.n - k; ++j) taint = taint || o.item[j] != kValueItem;
        if (k == n && taint == tainted) return false;
        std::memmove(item, item + (n - k), k);
        n = k;
        tainted = taint;
        return true;
    }
    // The items covering the top `bytes`, top first, values standing for
    // what lies below the known items; false when they end inside an item,
    // include a record, or reach tainted bytes.
    bool Expand(int32_t bytes, std::vector<uint8_t>* out) const
    {
        out->clear();
        for (int k = n - 1; k >= 0 && bytes > 0; --k) {
            if (item[k] == kShadowRecord || Bytes(item[k]) > bytes) return false;
            out->push_back(item[k]);
            bytes -= Bytes(item[k]);
        }
        if (bytes == 0) return true;
        if (tainted || bytes % 16 != 0 || bytes > 4096) return false;
        out->insert(out->end(), static_cast<size_t>(bytes / 16), kValueItem);
        return true;
    }
    // Pushes items listed top first.
    void PushAll(const std::vector<uint8_t>& topFirst)
    {
        for (size_t j = topFirst.size(); j-- > 0;) PushItem(topFirst[j]);
    }
    // Whether the `bytes` bytes `from` bytes below the top hold an item
    // known to be no value (or a record, or bytes only the record's size
    // places).
    bool KnownNotValues(int32_t from, int32_t bytes) const
    {
        const int32_t to = from + bytes;
        int32_t start = 0;
        for (int k = n - 1; k >= 0 && start < to; --k) {
            if (item[k] == kShadowRecord) return true;
            const int32_t end = start + Bytes(item[k]);
            if (end > from && (item[k] != kValueItem || start < from || end > to)) return true;
            start = end;
        }
        return false;
    }
};

// What reaches an instruction.
//   lo     least depth over every path (what unchecked code may rely on)
//   sure   least depth over the paths whose every step is certain (entry at
//          offset 0, a with record counted at its largest) and certain to be
//          taken: below what an instruction reads it surely underflows there
//   withs  least number of open with records over those certain paths
//   withTop the pushenv of the innermost open record
//   live   some path here is certain to be taken when the code runs from its
//          start: none after a call (the callee may throw, exit or never
//          return) or on the side of a branch that its constant condition
//          never takes. Code reached on other paths only is never refused:
//          its reads are checked when they happen.
struct Flow {
    int32_t lo = kUnreached;
    int32_t sure = kNoInfo;
    int32_t withTop = kWithNone;
    int16_t withs = kNoWiths;
    uint8_t lowered = 0;
    uint8_t sureLowered : 7 = 0;
    uint8_t unsure : 1 = 0;  // certainty given up here for good
    bool live = false;
    Shadow shadow;  // the top items every path agrees on
};

// A path that may not be taken: it proves no underflow and no missing record.
void GiveUpCertainty(Flow* f)
{
    f->live = false;
    f->sure = kNoInfo;
    f->withs = kNoWiths;
}

int32_t AddSure(int32_t sure, int32_t delta)
{
    return sure == kNoInfo ? kNoInfo : std::max(0, sure + delta);
}

class Pass {
public:
    Pass(DispatchEntry* entries, int32_t count, const uint8_t* code)
        : entries_(entries), count_(count), code_(code), real_(static_cast<size_t>(count)),
          seeded_(static_cast<size_t>(count)),
          effects_(static_cast<size_t>(count)), consumed_(static_cast<size_t>(count), 0),
          closer_(static_cast<size_t>(count), -1), constantCode_(static_cast<size_t>(count), 0),
          valueLimit_(static_cast<size_t>(count), kAnyValues),
          queued_(static_cast<size_t>(count), 0), targeted_(static_cast<size_t>(count) + 1, 0), cursor_(count)
    {
        for (int32_t i = 0; i < count; ++i) {
            const DispatchEntry& e = entries[i];
            effects_[i] = vm::StackEffectOf(e.word, code + e.offset + 4, e.handler == DoPopLocalFast);
        }
        for (int32_t i = 0; i < count; ++i)
            if (effects_[i].flow != vm::kFlowNext && effects_[i].flow != vm::kFlowEnd &&
                effects_[i].flow != vm::kFlowLeaveEnv && entries[i].aux >= 0 && entries[i].aux <= count)
                targeted_[static_cast<size_t>(entries[i].aux)] = 1;
        for (int32_t i = 0; i < count; ++i)
            if (vm::HandlerIndex(entries[i].word) == vm::kOpPushEnv) consumed_[i] = PushEnvTarget(i, &constantCode_[i]);
    }

    StackPassResult Run(int32_t* floor)
    {
        Flow entry;
        entry.lo = 0;
        entry.sure = 0;
        entry.withs = 0;
        entry.live = true;
        if (count_ > 0) Merge(0, entry);
        if (!Drain()) return result_;
        // Code no path from the start reaches: entered some other way. Those
        // paths are followed apart: what they assume of the stack below their
        // own items would otherwise meet the items of the paths from the
        // start and make them unknown.
        in_ = &seeded_;
        for (int32_t i = 0; i < count_; ++i) {
            if (real_[i].lo != kUnreached || seeded_[i].lo != kUnreached) continue;
            Flow seed;
            seed.lo = 0;
            seed.withTop = kWithMixed;
            // Entered at the start of a run (nothing on the stack) or where an
            // exception resumes (its value on top).
            seed.shadow.Push(16, true);
            Merge(i, seed);
            if (!Drain()) return result_;
        }
        for (int32_t i = 0; i < count_; ++i) {
            floor[i] = Lo(i);
            Mark(i);
            entries_[i].endValue = EndsWithValue(i) ? 1 : 0;
        }
        floor[count_] = 0;
        entries_[count_].endValue = endValue_ ? 1 : 0;
        return result_;
    }

private:
    // Bytes pushenv takes for its target: an object value, a code, or the
    // code -9 with a value below it (the compiler pushes the -9 just before).
    // constant: the code is pushed just before and no branch leads in
    // between, so no other outcome is.
    int32_t PushEnvTarget(int32_t i, uint8_t* constant) const
    {
        const uint32_t w = entries_[i].word;
        if (w & 0x800000u) return 16;
        if (i == 0 || targeted_[i]) return 4;
        const DispatchEntry& prev = entries_[i - 1];
        const uint32_t p = prev.word;
        const uint8_t op = vm::HandlerIndex(p);
        int32_t value = 0;
        if (vm::OpcodeByte(p) == vm::opbyte::kBreak) return 4;
        if (op == vm::kOpPushInt16 || (op == vm::kOpPush && vm::FirstType(p) == vm::kTypeImmediate)) {
            value = vm::Immediate(p);
        } else if (op == vm::kOpPush && vm::FirstType(p) == vm::kTypeInt32 && vm::HasOperand(p)) {
            std::memcpy(&value, code_ + prev.offset + 4, 4);
        } else {
            return 4;
        }
        *constant = 1;
        return value == -9 ? 20 : 4;
    }

    // Whether the conditional branch i always jumps (1) or never does (0),
    // its condition being a constant pushed just before it and nothing else
    // leading to it; -1 when either may happen.
    int Jumps(int32_t i) const
    {
        if (i == 0 || targeted_[i]) return -1;
        const uint32_t w = entries_[i].word, p = entries_[i - 1].word;
        if (vm::OpcodeByte(p) == vm::opbyte::kBreak) return -1;
        const uint8_t op = vm::HandlerIndex(p);
        int32_t value = 0;
        if (op == vm::kOpPushInt16 || (op == vm::kOpPush && vm::FirstType(p) == vm::kTypeImmediate)) {
            value = vm::Immediate(p);
        } else if (op == vm::kOpPush && vm::HasOperand(p) &&
                   (vm::FirstType(p) == vm::kTypeInt32 || vm::FirstType(p) == vm::kTypeBool)) {
            std::memcpy(&value, code_ + entries_[i - 1].offset + 4, 4);
        } else {
            return -1;
        }
        return (vm::HandlerIndex(w) == vm::kOpBranchTrue) == (value != 0) ? 1 : 0;
    }

    bool Refuse(const char* what, int32_t i)
    {
        result_.ok = false;
        result_.what = what;
        result_.offset = entries_[i].offset;
        return false;
    }

    // backEdge: a branch back to where it came from (or before), closing a
    // loop. A loop whose body does not leave the depth as it found it runs
    // a number of times the code decides: certainty ends there.
    void Merge(int32_t at, const Flow& f, bool backEdge = false)
    {
        if (at >= count_) {  // the end of the code: the run ends there
            endValue_ = endValue_ && f.shadow.TopIsValue();
            return;
        }
        Flow& s = (*in_)[at];
        bool changed = false;
        if (s.lo == kUnreached) {
            s = f;
            s.lowered = s.sureLowered = 0;
            s.unsure = 0;
            changed = true;
        } else {
            if (f.lo < s.lo) {
                s.lo = ++s.lowered > kWidenAfter ? 0 : f.lo;
                changed = true;
            }
            if (!f.live) {
                // Proves nothing: it leaves the certainty of the others as it is.
            } else if (!s.unsure &&
                       ((backEdge && f.sure != s.sure) || (f.sure < s.sure && ++s.sureLowered > kWidenAfter))) {
                s.unsure = 1;
                s.sure = kNoInfo;
                changed = true;
            } else if (!s.unsure && f.sure < s.sure) {
                s.sure = f.sure;
                changed = true;
            }
            if (f.live && !s.live) {
                s.live = true;
                changed = true;
            }
            if (s.shadow.Meet(f.shadow)) changed = true;
            if (f.live && f.withs < s.withs) {
                s.withs = f.withs;
                changed = true;
            }
            if (f.withTop != s.withTop && s.withTop != kWithMixed) {
                s.withTop = kWithMixed;
                changed = true;
            }
        }
        if (!changed) return;
        Queue(at);
        // The popenvs that closed a record of this pushenv restore its depth.
        // (Other closers see every change of depth through the body, which
        // shifts with it; only the enclosing record's identity would be late.)
        if (closer_[at] >= 0) Queue(closer_[at]);
    }

    // The work goes in offset order (the lowest queued instruction first):
    // straight-line code is then one forward sweep, and a loop is swept
    // again from its head when its back edge changes something.
    void Queue(int32_t at)
    {
        if (queued_[at]) return;
        queued_[at] = 1;
        ++pending_;
        if (at < cursor_) cursor_ = at;
    }

    bool Drain()
    {
        while (pending_ > 0) {
            while (!queued_[cursor_]) ++cursor_;
            const int32_t i = cursor_;
            queued_[i] = 0;
            --pending_;
            // A closer queued by its pushenv may lie on the other paths only.
            if ((*in_)[i].lo == kUnreached) continue;
            if (!Step(i)) return false;
        }
        return true;
    }

    // The flow after a popenv drops the innermost record of f.
    Flow Closed(int32_t popenv, const Flow& f)
    {
        Flow out;
        out.live = f.live;
        if (f.withTop < 0) {
            out.lo = std::max(0, f.lo - vm::kWithRecordMax);
            out.withTop = kWithMixed;
            // Paths from the start that disagree on the record know nothing
            // below it; the other entries take what lies below their own
            // items (a record they never saw opened among them) for values.
            if (in_ == &real_) out.shadow.Forget();
            return out;
        }
        const int32_t p = f.withTop;
        if (closer_[p] < 0) closer_[p] = popenv;
        const Flow& opened = (*in_)[p];
        out.lo = std::max(0, opened.lo - consumed_[p]);
        out.sure = AddSure(opened.sure, -consumed_[p]);
        out.withs = opened.withs;
        out.withTop = opened.withTop;
        // The record's depth comes back, not the certainty of the body.
        if (!f.live) GiveUpCertainty(&out);
        // What lay below the with target is not followed through the body:
        // it is as the pushenv found it while the record stays on top.
        out.shadow = WithoutTarget(p, opened.shadow);
        if (f.shadow.n == 0 || f.shadow.item[f.shadow.n - 1] != kShadowRecord) out.shadow.Forget();
        return out;
    }

    // The items below the target pushenv i takes.
    Shadow WithoutTarget(int32_t i, const Shadow& s) const
    {
        const int32_t c = consumed_[i];
        Shadow out = s;
        out.Pop(c);
        if (!constantCode_[i] && c == 4 && TargetsAllowed(i, s) >= 16) {
            // A -9 code takes the value below it too (unless that would read
            // a typed item as the value: the run stops there).
            Shadow taken = s;
            taken.Pop(20);
            out.Meet(taken);
        }
        return out;
    }

    bool Step(int32_t i)
    {
        const Flow s = (*in_)[i];
        const vm::StackEffect& e = effects_[i];
        const bool popsRecord = e.flow == vm::kFlowPopEnv || e.flow == vm::kFlowLeaveEnv;
        if (popsRecord && s.withs == 0) return Refuse("popenv without an open pushenv", i);
        if (!popsRecord && s.sure != kNoInfo && s.sure < e.needMin) return Refuse("pops below its stack frame", i);
        if (const char* why = TypedUnder(s.shadow, i, vm::kAnyTargets)) return Refuse(why, i);
        if (SplitsItem(i, s.shadow)) return Refuse("reads part of an item", i);
        const int32_t allowed = TargetsAllowed(i, s.shadow);
        valueLimit_[i] = std::min(valueLimit_[i], static_cast<uint8_t>(allowed));

        const int32_t target = entries_[i].aux;
        Flow next = s;
        Follow(i, e, allowed, &next.shadow);
        next.lo = std::max(0, s.lo + e.delta);
        next.sure = AddSure(s.sure, e.deltaMax);
        if (!next.live || vm::HandlerIndex(entries_[i].word) == vm::kOpCall) GiveUpCertainty(&next);
        switch (e.flow) {
        case vm::kFlowNext: Merge(i + 1, next); break;
        case vm::kFlowJump: Merge(target, next, target <= i); break;
        case vm::kFlowBranch: {
            Flow taken = next;
            if (const int jumps = Jumps(i); jumps >= 0) GiveUpCertainty(jumps ? &next : &taken);
            Merge(i + 1, next);
            Merge(target, taken, target <= i);
            break;
        }
        case vm::kFlowEnd: break;
        case vm::kFlowPushEnv: {
            const int32_t c = consumed_[i];
            Flow body = s;
            body.lo = std::max(0, s.lo - c) + vm::kWithRecordMin;
            body.sure = AddSure(s.sure, vm::kWithRecordMax - c);
            body.withs = s.withs >= kNoWiths - 1 ? kNoWiths : static_cast<int16_t>(s.withs + 1);
            body.withTop = i;
            body.shadow = WithoutTarget(i, s.shadow);
            body.shadow.PushItem(kShadowRecord);
            Merge(i + 1, body);
            Merge(target, body, target <= i);
            break;
        }
        case vm::kFlowPopEnv:
            Merge(target, s, target <= i);  // the next target: the record stays
            Merge(i + 1, Closed(i, s));
            break;
        case vm::kFlowLeaveEnv: Merge(i + 1, Closed(i, s)); break;
        }
        return true;
    }

    // The top items after instruction i, of which the outcomes that read
    // more than `allowed` bytes of target values do not go on.
    void Follow(int32_t i, const vm::StackEffect& e, int32_t allowed, Shadow* shadow) const
    {
        const uint32_t w = entries_[i].word;
        const uint8_t op = vm::HandlerIndex(w);
        if (e.top == vm::kTopKeep && e.need == 0 && e.delta == 0) return;
        const bool byte0xFF = vm::OpcodeByte(w) == vm::opbyte::kBreak;
        std::vector<uint8_t> items;
        if (!byte0xFF && op == vm::kOpDup && e.delta > 0) {
            // Copies of the items covering the duplicated bytes; bytes of
            // unknown items (or of a record) copy as a typed item. A typed
            // dup copies a value's bytes without taking its references:
            // the copy is no value (read as one, both would let them go).
            if (shadow->Expand(e.need, &items)) {
                if (vm::FirstType(w) != vm::kTypeVariable)
                    for (uint8_t& it : items) it &= static_cast<uint8_t>(~kShadowValue);
                shadow->PushAll(items);
            } else {
                shadow->Push(e.need, false);
            }
            return;
        }
        if (!byte0xFF && op == vm::kOpDup) {  // the swap form: the block below comes to the top
            const uint32_t imm = w & 0xFFFF;
            const int32_t unit = vm::FirstType(w) == vm::kTypeInt32 ? 4 : 16;
            Rotate(static_cast<int32_t>(imm & 0x7FF) * unit, static_cast<int32_t>((imm >> 11) & 0xF) * unit, shadow);
            return;
        }
        if (!byte0xFF && op == vm::kOpPop && vm::FirstType(w) == vm::kTypeImmediate) {
            // The exchange form: the top item goes below the n bytes under
            // it, then the stack pointer moves (new bytes are stale ones).
            const int32_t size = vm::StackItemSize(vm::SecondType(w));
            const int32_t n = 4 * static_cast<int8_t>(w & 0xFF);
            const int32_t shift = 4 * static_cast<int8_t>((w >> 8) & 0xFF);
            Rotate(size, n, shadow);
            if (shift > 0) shadow->Pop(shift);
            if (shift < 0) shadow->Push(-shift, false);
            return;
        }
        if (e.dynamic == vm::kDynamicScope) {
            // A scope item of -9 or -10 takes one or two target values
            // besides. An outcome that would read a typed item as a value
            // stops the run there; it is not followed.
            Shadow base = *shadow;
            shadow->Pop(e.need);
            for (int32_t targets = 16; targets <= allowed; targets += 16) {
                Shadow taken = base;
                taken.Pop(e.need + targets);
                shadow->Meet(taken);
            }
            shadow->Push(e.need + e.delta, e.top == vm::kTopValue);
            return;
        }
        if (e.dynamic != vm::kDynamicNone) {
            // The size of what it leaves follows the operands' kinds.
            shadow->Forget();
            return;
        }
        shadow->Pop(e.need);
        shadow->Push(e.need + e.delta, e.top == vm::kTopValue);
    }

    // The top x bytes go below the y bytes under them. Items cut by the
    // move leave one typed item over the bytes moved.
    static void Rotate(int32_t x, int32_t y, Shadow* shadow)
    {
        if (x <= 0 || y <= 0) return;
        std::vector<uint8_t> items;
        size_t cut = 0;
        bool whole = shadow->Expand(x + y, &items);
        if (whole) {
            int32_t bytes = 0;
            while (cut < items.size() && bytes < x) bytes += Shadow::Bytes(items[cut++]);
            whole = bytes == x;
        }
        shadow->Pop(x + y);
        if (!whole) {
            shadow->Push(x + y, false);
            return;
        }
        std::rotate(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(cut), items.end());
        shadow->PushAll(items);
    }

    // Why instruction i may read a 16-byte value that is none (null when
    // it cannot), in the outcome whose scope item or with code asks for
    // `targets` bytes of target values (vm::kAnyTargets: the outcome the
    // word alone decides). A value made of other items' bytes has a kind
    // and payload, a pointer, nobody made. Each stretch it reads as values
    // must be covered by whole known values, or reach below them only where
    // values lie in step with the stretch. (A ret of typed items is safe at
    // the end of a run, whose result is then not read; in a script call it
    // is checked when it happens.)
    const char* TypedUnder(const Shadow& shadow, int32_t i, int32_t targets) const
    {
        vm::ValueStretch stretches[2];
        const int n = ValueStretches(i, targets, stretches);
        int32_t known = 0;  // the bytes the known items cover
        for (int k = 0; k < shadow.n; ++k) known += Shadow::Bytes(shadow.item[k]);
        for (int r = 0; r < n; ++r) {
            const int32_t from = stretches[r].from, to = stretches[r].from + stretches[r].bytes;
            if (shadow.KnownNotValues(from, to - from)) return "reads a value where a typed item lies";
            if (to > known && (shadow.tainted || (std::max(from, known) - known) % 16 != 0))
                return "reads a value where a typed item may lie";
        }
        return nullptr;
    }

    // The most bytes of target values that a scope item on the stack (or a
    // with code, for the value a -9 takes) may ask instruction i for, with
    // what lies below the known items as in shadow: 32 any, 16 one value
    // (a scope of -9), 0 none. The run stops with an error where one asks
    // for more. (Each outcome reads what the one with fewer targets reads.)
    int32_t TargetsAllowed(int32_t i, const Shadow& shadow) const
    {
        const uint32_t w = entries_[i].word;
        const bool byte0xFF = vm::OpcodeByte(w) == vm::opbyte::kBreak;
        const bool scopeOnStack = effects_[i].dynamic == vm::kDynamicScope;
        const bool withCode = !byte0xFF && vm::HandlerIndex(w) == vm::kOpPushEnv && !(w & 0x800000u);
        if (byte0xFF || (!scopeOnStack && !withCode)) return kAnyValues;
        if (TypedUnder(shadow, i, 16)) return 0;
        return withCode || !TypedUnder(shadow, i, 32) ? kAnyValues : 16;
    }

    // The stretches instruction i reads as values only, in the outcome
    // whose scope item or with code asks for `targets` bytes of target
    // values (vm::kAnyTargets: the outcome the word alone decides): the
    // target values and the stored value of a variable word, the value
    // operand of a conversion, negation, not or popz, the value operands of
    // a binary operation or comparison (the first type is the top one), a
    // call's arguments, values duplicated, the array item below the index
    // of the element breaks (and the value below it that popaf stores), a
    // with block's target value. Everything else: none.
    int ValueStretches(int32_t i, int32_t targets, vm::ValueStretch* out) const
    {
        const uint32_t w = entries_[i].word;
        if (vm::OpcodeByte(w) == vm::opbyte::kBreak) {
            switch (vm::Immediate(w)) {
            case vm::kBreakPushAF:
            case vm::kBreakPushAC: return out[0] = {4, 16}, 1;
            case vm::kBreakPopAF: return out[0] = {4, 16}, out[1] = {20, 16}, 2;
            default: return 0;
            }
        }
        const vm::StackEffect& e = effects_[i];
        const uint8_t t1 = vm::FirstType(w), t2 = vm::SecondType(w);
        const bool fixed = e.dynamic == vm::kDynamicNone;
        switch (vm::HandlerIndex(w)) {
        case vm::kOpPush:
        case vm::kOpPop:
            return vm::VariableValueReads(w, code_ + entries_[i].offset + 4, entries_[i].handler == DoPopLocalFast,
                                          targets, out);
        case vm::kOpConv:
        case vm::kOpNeg:
        case vm::kOpNot:
        case vm::kOpPopNull:
        case vm::kOpBreak:  // its index under another byte than 0xFF runs as popz
            return e.need == 16 && t1 == vm::kTypeVariable ? (out[0] = {0, 16}, 1) : 0;
        case vm::kOpMul:
        case vm::kOpDiv:
        case vm::kOpRem:
        case vm::kOpMod:
        case vm::kOpAdd:
        case vm::kOpSub:
        case vm::kOpAnd:
        case vm::kOpOr:
        case vm::kOpXor:
        case vm::kOpShl:
        case vm::kOpShr:
        case vm::kOpSet: {
            // The operands lie where their types put them, whatever size
            // the result takes.
            const int32_t top = vm::StackItemSize(t1), below = vm::StackItemSize(t2);
            // A type without an item reads nothing: the other operand is still read.
            if (top < 0 || below < 0 || top + below <= 0 || e.need != top + below) return 0;
            int n = 0;
            if (t1 == vm::kTypeVariable) out[n++] = {0, 16};
            if (t2 == vm::kTypeVariable) out[n++] = {top, 16};
            return n;
        }
        case vm::kOpCall: return fixed && e.need > 0 ? (out[0] = {0, e.need}, 1) : 0;
        case vm::kOpPushEnv:  // an object target, or the value below a -9 code
            if (consumed_[i] == 16) return out[0] = {0, 16}, 1;
            return consumed_[i] == 20 || targets == 16 ? (out[0] = {4, 16}, 1) : 0;
        case vm::kOpDup:  // copies values (and their references); the swap form only moves bytes
            return fixed && e.need > 0 && t1 == vm::kTypeVariable && (w & 0x8000u) == 0 ? (out[0] = {0, e.need}, 1)
                                                                                       : 0;
        default: return 0;
        }
    }

    // Whether the bytes the instruction takes end inside an item every path
    // agrees on: its reads then mix the bytes of items of other sizes (an
    // int read from half a double), and what it leaves is known no more, so
    // a later value read could be built from those bytes unseen.
    // Instructions that move bytes whatever they hold are not judged.
    bool SplitsItem(int32_t i, const Shadow& shadow) const
    {
        const uint32_t w = entries_[i].word;
        const vm::StackEffect& e = effects_[i];
        if (e.need <= 0 || e.dynamic != vm::kDynamicNone || vm::OpcodeByte(w) == vm::opbyte::kBreak) return false;
        const uint8_t op = vm::HandlerIndex(w);
        if (op == vm::kOpDup || (op == vm::kOpPop && vm::FirstType(w) == vm::kTypeImmediate)) return false;
        int32_t taken = 0;
        for (int k = shadow.n - 1; k >= 0 && taken < e.need; --k) {
            taken += Shadow::Bytes(shadow.item[k]);
            if (taken > e.need) return true;
        }
        return false;
    }

    // The least depth at instruction i over both kinds of paths.
    int32_t Lo(int32_t i) const
    {
        if (real_[i].lo == kUnreached) return seeded_[i].lo;
        if (seeded_[i].lo == kUnreached) return real_[i].lo;
        return std::min(real_[i].lo, seeded_[i].lo);
    }

    // Whether every path to instruction i has a value on top.
    bool TopIsValue(int32_t i) const
    {
        return (real_[i].lo == kUnreached || real_[i].shadow.TopIsValue()) &&
               (seeded_[i].lo == kUnreached || seeded_[i].shadow.TopIsValue());
    }

    // Whether ending the run at this ret or exit leaves one value on top (the
    // run's result).
    bool EndsWithValue(int32_t i) const
    {
        const uint32_t w = entries_[i].word;
        const uint8_t op = vm::HandlerIndex(w);
        if (vm::OpcodeByte(w) == vm::opbyte::kBreak) return false;
        if (op == vm::kOpRet) {
            // At the end of a run ret pushes nothing, not even for type 15.
            if (((w >> 16) & 0xFF) > 15) return false;
            return (vm::FirstType(w) == vm::kTypeVariable || vm::FirstType(w) == vm::kTypeImmediate) && TopIsValue(i);
        }
        return op == vm::kOpExit && TopIsValue(i);
    }

    // The run-time check an instruction needs: none when its reads are proven.
    void Mark(int32_t i)
    {
        DispatchEntry& d = entries_[i];
        const vm::StackEffect& e = effects_[i];
        const int32_t lo = Lo(i);
        const uint8_t op = vm::HandlerIndex(d.word);
        uint8_t check = kCheckNone;
        int32_t need = lo >= e.need ? 0 : e.need;
        int32_t valueLimit = valueLimit_[i];
        // ret.v hands its top 16 bytes to a calling script as a value: when
        // they may be typed items, a return from a script call stops there.
        const bool returnsValue = op == vm::kOpRet && vm::OpcodeByte(d.word) != vm::opbyte::kBreak &&
                                  vm::FirstType(d.word) == vm::kTypeVariable && ((d.word >> 16) & 0xFF) <= 15;
        if (returnsValue && !TopIsValue(i)) valueLimit = 0;
        if (e.dynamic == vm::kDynamicFull || (op == vm::kOpRet && (need > 0 || valueLimit == 0))) {
            check = kCheckFull;
            need = 0;
        } else if (e.dynamic == vm::kDynamicScope) {
            check = kCheckScope;
        } else if (op == vm::kOpCall && (need > 0 || (d.fast != kFastCallScript && d.fast != kFastCallBuiltin))) {
            // A proven direct call checks its callee's entry in its own case;
            // built-ins enter no code in this run.
            check = kCheckCall;
        } else if (need > 0) {
            check = kCheckNeed;
        }
        if (check == kCheckNone) return;
        // A call through a value has a case of its own (a ready method is
        // entered there); it checks what kFastChecked checks.
        const bool callOfValue = op == vm::kOpCall && vm::FirstType(d.word) == vm::kTypeVariable;
        d.fast = check == kCheckCall && callOfValue ? kFastCallValue : kFastChecked;
        d.check = check;
        d.aux = need;
        d.scopeAt = e.scopeAt;
        d.valueLimit = valueLimit;
    }

    DispatchEntry* entries_;
    int32_t count_;
    const uint8_t* code_;
    std::vector<Flow> real_;    // what the paths from the start bring
    std::vector<Flow> seeded_;  // what the paths from the other entries bring
    std::vector<Flow>* in_ = &real_;  // the ones the drain follows
    std::vector<vm::StackEffect> effects_;
    std::vector<int32_t> consumed_;
    std::vector<int32_t> closer_;  // per pushenv, the first popenv that closed its record (-1 none)
    std::vector<uint8_t> constantCode_;  // per pushenv, whether its target code is a constant pushed just before
    std::vector<uint8_t> valueLimit_;    // per instruction, TargetsAllowed over every state that reached it
    std::vector<uint8_t> queued_;
    std::vector<uint8_t> targeted_;  // per instruction, whether a branch or with instruction leads to it
    int32_t cursor_;
    int32_t pending_ = 0;
    StackPassResult result_;
    bool endValue_ = true;  // every path off the end of the code leaves a value on top
};

}  // namespace

StackPassResult ValidateStackDepth(DispatchEntry* entries, int32_t count, const int32_t* index, const uint8_t* code,
                                   int32_t* floor)
{
    (void)index;
    Pass pass(entries, count, code);
    return pass.Run(floor);
}

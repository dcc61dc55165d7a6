/*
 * Registers an emitter that owns the timeline list and writes it in one forward pass, reserving
 * each offset table as zeros and patching a slot once the position of its target is known.
 */
#include "timelines_chunk_writer.h"

namespace kvtool {

void SetTimelinesChunk(DataFileWriter& writer, std::vector<TimelineSpec> timelines)
{
    writer.SetChunkEmitter("TMLN", [timelines = std::move(timelines)](ChunkBuilder& c, std::string*) {
        c.U32(uint32_t(timelines.size()));
        const size_t table = c.Size();
        c.Zeros(4 * timelines.size());
        for (size_t i = 0; i < timelines.size(); ++i) {
            const TimelineSpec& t = timelines[i];
            if (!t.present) continue;
            c.PatchLocalOffset(table + 4 * i, c.Size());
            c.StringOffset(t.name);
            c.U32(uint32_t(t.moments.size()));
            const size_t records = c.Size();
            // The moment records must stay contiguous, so all of them are reserved before the
            // first action list is appended behind them.
            c.Zeros(8 * t.moments.size());
            for (size_t k = 0; k < t.moments.size(); ++k) {
                c.PatchU32(records + 8 * k, uint32_t(t.moments[k].first));
                c.PatchLocalOffset(records + 8 * k + 4, c.Size());
                c.U32(1);  // one action
                const size_t offsetAt = c.Size();
                c.U32(0);
                c.PatchLocalOffset(offsetAt, c.Size());
                // An action takes 56 bytes, with the code index at byte 32.
                c.Zeros(32);
                c.I32(t.moments[k].second);
                c.Zeros(20);
            }
        }
        return true;
    });
}

}  // namespace kvtool

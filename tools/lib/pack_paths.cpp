// The "paths" section: paths of control points, straight or smooth, open or
// closed, indexed in the order the manifest lists them.
#include "pack_context.h"
#include "paths_chunk_writer.h"

namespace kvtool {

// Turns the manifest's list of paths into PathSpec records and hands the finished vector to the
// chunk writer in one move, so an entry that fails leaves the chunk unset. The names are gone
// through before any path is read. After that each path, and each point within it, gets a
// PackFields of its own, and these share ctx.error.
bool PackPaths(PackContext& ctx, json_object* list)
{
    std::map<std::string, int32_t> names;
    if (!PackCollectNames(ctx, list, "paths", &names)) return false;
    std::vector<PathSpec> paths(json_object_array_length(list));
    for (size_t i = 0; i < paths.size(); ++i) {
        PathSpec& p = paths[i];
        PackFields f(json_object_array_get_idx(list, i), IndexPath("paths", i), &ctx.error);
        f.Text("name", &p.name, false);
        bool smooth = false, closed = false;
        f.Bool("smooth", &smooth);
        f.Bool("closed", &closed);
        p.kind = smooth ? 1 : 0;
        p.closed = closed ? 1 : 0;
        f.Int("precision", &p.precision);
        json_object* points = f.Array("points");
        for (size_t k = 0; points && k < json_object_array_length(points); ++k) {
            PackFields pf(json_object_array_get_idx(points, k), IndexPath(f.PathOf("points"), k), &ctx.error);
            PathPointSpec point;
            // Coordinates are required, while a point may leave out its speed.
            if (!pf.Has("x") || !pf.Has("y")) return pf.Fail("x", "a point needs x and y");
            pf.Float("x", &point.x);
            pf.Float("y", &point.y);
            pf.Float("speed", &point.speed);
            if (!pf.Done()) return false;
            p.points.push_back(point);
        }
        if (!f.Done()) return false;
    }
    SetPathsChunk(*ctx.writer, std::move(paths));
    return true;
}

}  // namespace kvtool

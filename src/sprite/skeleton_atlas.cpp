// The line-based atlas text: pages, their fields and their regions.
#include "sprite/skeleton.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

// Parses atlas text into an spAtlas that owns its pages and regions, and offers lookup, disposal
// and a few colour helpers. spAtlas_create walks the text line by line, and SplitField tells
// fields from names; the current page, the current region and a flag for page fields decide what
// each line means. A page's texture is created only when its fields have been read, and
// FinishRegion works out texture coordinates once a region's fields are complete. Failures go to
// the error hook, if one is set, and give a null atlas.
void (*spErrorHook)(const char* text) = nullptr;

void spColor_setFromFloats(spColor* c, float r, float g, float b, float a)
{
    c->r = r;
    c->g = g;
    c->b = b;
    c->a = a;
}

void spColor_setFromColor(spColor* c, const spColor* other) { *c = *other; }

void spColor_clamp(spColor* c)
{
    c->r = std::clamp(c->r, 0.0f, 1.0f);
    c->g = std::clamp(c->g, 0.0f, 1.0f);
    c->b = std::clamp(c->b, 0.0f, 1.0f);
    c->a = std::clamp(c->a, 0.0f, 1.0f);
}

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "key: a, b, c" into the key and up to four values; false for a line
// without a colon (a page or region name).
bool SplitField(std::string_view line, std::string_view* key, std::vector<std::string_view>* values)
{
    const size_t colon = line.find(':');
    // Returns before key and values are touched, so after a false result they still hold an
    // earlier line's content.
    if (colon == std::string_view::npos) return false;
    *key = Trim(line.substr(0, colon));
    // At least one value is pushed below, possibly an empty one, so callers may read values[0]
    // after a true result. Further values need a size check or Int.
    values->clear();
    std::string_view rest = line.substr(colon + 1);
    while (true) {
        const size_t comma = rest.find(',');
        values->push_back(Trim(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return true;
}

int Int(const std::vector<std::string_view>& v, size_t i)
{
    if (i >= v.size()) return 0;
    // The views are slices of the atlas text without a terminator, so atoi needs a string copy.
    // Text that is not a number gives 0, like a missing value.
    return std::atoi(std::string(v[i]).c_str());
}

void FailAtlas(const char* text)
{
    if (spErrorHook) spErrorHook(text);
}

void FinishRegion(spAtlasRegion* r)
{
    // Without a stated original size the region counts as untrimmed.
    if (r->originalWidth == 0 && r->originalHeight == 0) {
        r->originalWidth = r->width;
        r->originalHeight = r->height;
    }
    // An unknown page size falls back to 1 to avoid dividing by zero.
    const float pw = r->page->width > 0 ? float(r->page->width) : 1.0f;
    const float ph = r->page->height > 0 ? float(r->page->height) : 1.0f;
    r->u = float(r->x) / pw;
    r->v = float(r->y) / ph;
    if (r->degrees == 90) {
        // A region turned by 90 degrees takes up its height across the page and its width down it.
        // At x 64 on a page 256 wide, a 32 by 16 region ends at u2 = 80 / 256 = 0.3125, where
        // unrotated it would be 96 / 256 = 0.375.
        r->u2 = float(r->x + r->height) / pw;
        r->v2 = float(r->y + r->width) / ph;
    } else {
        r->u2 = float(r->x + r->width) / pw;
        r->v2 = float(r->y + r->height) / ph;
    }
}

} // namespace

spAtlas* spAtlas_create(const char* text, int length, const char* folder, void* rendererObject)
{
    if (!text || length < 0) {
        FailAtlas("atlas text missing");
        return nullptr;
    }
    auto* atlas = new spAtlas();
    atlas->rendererObject = rendererObject;
    // The folder is put straight in front of the page name, so it must bring its own trailing
    // separator.
    const std::string dir = folder ? folder : "";
    std::string_view all(text, size_t(length));
    spAtlasPage* page = nullptr;
    spAtlasRegion* region = nullptr;
    // True from a page's name line until its first region or its end. Clearing it together with
    // the texture call gives each page one such call.
    bool inPageFields = false;
    std::string_view key;
    std::vector<std::string_view> values;
    while (!all.empty()) {
        const size_t nl = all.find('\n');
        std::string_view line = Trim(all.substr(0, nl));
        // The last line may lack a newline; the rest then becomes empty and ends the loop.
        all = nl == std::string_view::npos ? std::string_view() : all.substr(nl + 1);
        if (line.empty()) {
            // A blank line ends the page: the next name starts a new one.
            if (page && inPageFields) _spAtlasPage_createTexture(page, (dir + page->name).c_str());
            inPageFields = false;
            if (region) FinishRegion(region);
            region = nullptr;
            page = nullptr;
            continue;
        }
        const bool isField = SplitField(line, &key, &values);
        if (!page) {
            if (isField) continue;      // header fields before the first page
            // The page adds itself to atlas->pages, so disposing the atlas frees it from here on.
            page = spAtlasPage_create(atlas, std::string(line).c_str());
            inPageFields = true;
            continue;
        }
        // A name inside a page starts a region, and the first one also closes the page's fields.
        if (!isField) {
            if (inPageFields) {
                _spAtlasPage_createTexture(page, (dir + page->name).c_str());
                inPageFields = false;
            }
            if (region) FinishRegion(region);
            region = spAtlasRegion_create();
            region->name = std::string(line);
            region->page = page;
            // Added before its fields are read. The atlas owns the region, and the later fields
            // are written through the same pointer.
            atlas->regions.push_back(region);
            continue;
        }
        if (inPageFields) {
            if (key == "size") {
                page->width = Int(values, 0);
                page->height = Int(values, 1);
            } else if (key == "format") {
                page->format = std::string(values[0]);
            } else if (key == "filter") {
                page->minFilter = std::string(values[0]);
                // A single filter name serves for both directions.
                page->magFilter = values.size() > 1 ? std::string(values[1]) : page->minFilter;
            } else if (key == "repeat") {
                const std::string_view r = values[0];
                // Each axis is decided by itself: "x" repeats across and clamps down, and a word
                // not listed here clamps both.
                page->uWrap = (r == "x" || r == "xy") ? "repeat" : "clamp";
                page->vWrap = (r == "y" || r == "xy") ? "repeat" : "clamp";
            } else if (key == "pma") {
                page->pma = values[0] == "true";
            }
            continue;
        }
        if (!region) continue;
        if (key == "rotate") {
            // Only a quarter turn is kept. Any other angle is stored as 0, which FinishRegion
            // treats as upright.
            if (values[0] == "true") region->degrees = 90;
            else if (values[0] == "false") region->degrees = 0;
            else region->degrees = Int(values, 0) == 90 ? 90 : 0;
        } else if (key == "xy") {
            region->x = Int(values, 0);
            region->y = Int(values, 1);
        } else if (key == "size") {
            region->width = Int(values, 0);
            region->height = Int(values, 1);
        } else if (key == "bounds") {
            // Position and size in one line, equal to an "xy" and a "size" line together.
            region->x = Int(values, 0);
            region->y = Int(values, 1);
            region->width = Int(values, 2);
            region->height = Int(values, 3);
        } else if (key == "orig") {
            region->originalWidth = Int(values, 0);
            region->originalHeight = Int(values, 1);
        } else if (key == "offset") {
            region->offsetX = Int(values, 0);
            region->offsetY = Int(values, 1);
        } else if (key == "offsets") {
            region->offsetX = Int(values, 0);
            region->offsetY = Int(values, 1);
            region->originalWidth = Int(values, 2);
            region->originalHeight = Int(values, 3);
        } else if (key == "index") {
            region->index = Int(values, 0);
        }
    }
    // Text that does not end in a blank line still has its last page and region open here.
    if (page && inPageFields) _spAtlasPage_createTexture(page, (dir + page->name).c_str());
    if (region) FinishRegion(region);
    if (atlas->pages.empty()) {
        FailAtlas("atlas has no pages");
        spAtlas_dispose(atlas);
        return nullptr;
    }
    return atlas;
}

void spAtlas_dispose(spAtlas* atlas)
{
    if (!atlas) return;
    for (spAtlasPage* p : atlas->pages) {
        // The texture is released while its page still exists, since the call takes the page.
        _spAtlasPage_disposeTexture(p);
        delete p;
    }
    for (spAtlasRegion* r : atlas->regions) delete r;
    delete atlas;
}

spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name)
{
    if (!atlas || !name) return nullptr;
    // Names need not be unique; the first region in file order wins.
    for (spAtlasRegion* r : atlas->regions)
        if (r->name == name) return r;
    return nullptr;
}

spAtlasPage* spAtlasPage_create(spAtlas* atlas, const char* name)
{
    auto* page = new spAtlasPage();
    page->atlas = atlas;
    page->name = name ? name : "";
    // Without an atlas nobody else holds the page, and the caller has to delete it.
    if (atlas) atlas->pages.push_back(page);
    return page;
}

// Unlike a page, a region does not register itself: the caller sets its page and adds it to an
// atlas.
spAtlasRegion* spAtlasRegion_create() { return new spAtlasRegion(); }

/*
 * Turns the navigation section of settings.json into a checked NavMeshSettings. FromSettings
 * fetches the section and passes it to FromJson, which starts from the struct's defaults and
 * overwrites just the keys that are present. Each value is checked as soon as it is read, through
 * a child context for its key, so an error points at the setting that caused it.
 */
#include "engine/navigation/nav_settings.h"

#include "engine/assets/resources.h"
#include "engine/assets/settings.h"

#include <fmt/format.h>

namespace cv {

namespace {

// Both tests are needed: infinity would pass the comparison alone, and so would NaN, because NaN
// <= 0 is false.
void Positive(float v, const LoadContext& c) {
    if (!std::isfinite(v) || v <= 0) c.Fail("a number above 0", v);
}

}  // namespace

NavMeshSettings NavMeshSettings::FromJson(const Json& j, const LoadContext& ctx) {
    NavMeshSettings s;
    // A null section yields the defaults; any other value that is not an object is an error.
    if (j.is_null()) return s;
    if (!j.is_object()) ctx.Fail("an object", j);
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        const Json& value = item.value();
        LoadContext c = ctx.Child(key);
        // Callers pass false for `positive` where zero is legal and then make their own range
        // check.
        auto num = [&](float& f, bool positive) {
            ReadField(value, f, c);
            if (positive) Positive(f, c);
        };
        // Both ends are included: for tileSize, 16 and 128 pass and 129 fails.
        auto count = [&](int& i, int lo, int hi) {
            ReadField(value, i, c);
            if (i < lo || i > hi)
                c.Fail("an integer from " + std::to_string(lo) + " to " + std::to_string(hi),
                       value);
        };
        if (key == "agentRadius")
            num(s.agentRadius, true);
        else if (key == "agentHeight")
            num(s.agentHeight, true);
        else if (key == "agentClimb") {
            num(s.agentClimb, false);
            // Negating >= also refuses NaN, which a plain "< 0" would let through.
            if (!(s.agentClimb >= 0)) c.Fail("a number of at least 0", value);
        } else if (key == "agentSlope") {
            num(s.agentSlope, true);
            // At 90 degrees the cosine limit in the tile build would drop to about 0 and vertical
            // walls would count as ground.
            if (s.agentSlope >= 90) c.Fail("an angle below 90 degrees", value);
        } else if (key == "cellSize") {
            num(s.cellSize, true);
            if (s.cellSize < kMinCellSize || s.cellSize > 10)
                c.Fail("a cell size from " + fmt::format("{}", kMinCellSize) + " to 10", value);
        } else if (key == "cellHeight") {
            num(s.cellHeight, true);
            if (s.cellHeight < kMinCellHeight || s.cellHeight > 10)
                c.Fail("a cell height from " + fmt::format("{}", kMinCellHeight) + " to 10", value);
        } else if (key == "tileSize")
            count(s.tileSize, 16, 128);
        else if (key == "maxObstacles")
            count(s.maxObstacles, 1, 16384);
        else if (key == "maxAgents")
            count(s.maxAgents, 1, 4096);
        else if (key == "obstacleTilesPerFrame")
            count(s.obstacleTilesPerFrame, 1, 64);
        else if (key == "queryExtents") {
            ReadField(value, s.queryExtents, c);
            // The negated comparison catches NaN and values of 0 or less; IsFinite is there for
            // infinity.
            if (!(s.queryExtents.x > 0 && s.queryExtents.y > 0 && s.queryExtents.z > 0) ||
                !s.queryExtents.IsFinite())
                c.Fail("three numbers above 0", value);
        } else if (key == "destinationTolerance") {
            num(s.destinationTolerance, false);
            if (!(s.destinationTolerance >= 0)) c.Fail("a number of at least 0", value);
        } else if (key == "replanInterval") {
            num(s.replanInterval, false);
            if (!(s.replanInterval >= 0)) c.Fail("a number of at least 0", value);
        } else
            c.Fail(
                "a known navigation setting (agentRadius, agentHeight, agentClimb, agentSlope, "
                "cellSize, cellHeight, tileSize, maxObstacles, maxAgents, "
                "obstacleTilesPerFrame, queryExtents, destinationTolerance, replanInterval)");
    }
    return s;
}

NavMeshSettings NavMeshSettings::FromSettings() {
    // The path only labels errors here; the values come from Settings::Section.
    std::string file = (Resources::root() / "settings.json").string();
    return NavMeshSettings::FromJson(Settings::Section("navigation"),
                                     LoadContext(file, "/navigation"));
}

}  // namespace cv

/*
 * Reads gravity and ignored layer pairs from a JSON section over a set of defaults, and stops at
 * the first bad value with an error that names its place.
 */
#include "engine/physics/physics_settings.h"

#include "engine/assets/resources.h"
#include "engine/assets/settings.h"

namespace cv {

PhysicsSettings PhysicsSettings::FromJson(const Json& section, const LoadContext& ctx) {
    PhysicsSettings s;
    // A null section leaves the defaults untouched.
    if (section.is_null()) return s;
    if (!section.is_object()) ctx.Fail("an object", section);
    for (auto it = section.begin(); it != section.end(); ++it) {
        // The child context carries the key, so a failure points at the setting itself and not at
        // the whole section.
        LoadContext at = ctx.Child(it.key());
        if (it.key() == "gravity") {
            ReadField(it.value(), s.gravity, at);
            if (!s.gravity.IsFinite()) at.Fail("three finite numbers", it.value());
        } else if (it.key() == "ignore") {
            const Json& list = it.value();
            if (!list.is_array()) at.Fail("an array of layer pairs", list);
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& pair = list[i];
                auto layer = [](const Json& v) {
                    // The range is tested on 64 bits before narrowing to int: 4294967297 is
                    // refused here, where a 32-bit read could wrap it to 1.
                    return v.is_number_integer() && v.get<int64_t>() >= 0 &&
                           v.get<int64_t>() < kLayerCount;
                };
                if (!pair.is_array() || pair.size() != 2 || !layer(pair[0]) || !layer(pair[1]))
                    at.Child(i).Fail("a pair of layers [a, b], each 0..31", pair);
                s.layers.SetIgnore(pair[0].get<int>(), pair[1].get<int>(), true);
            }
        } else {
            at.Fail("unknown physics setting (known: gravity, ignore)");
        }
    }
    return s;
}

PhysicsSettings PhysicsSettings::FromSettings() {
    LoadContext ctx((Resources::root() / "settings.json").string(), "/physics");
    return FromJson(Settings::Section("physics"), ctx);
}

}  // namespace cv

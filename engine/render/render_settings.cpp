/*
 * Applies a scene's fog and ambient sections to the static RenderSettings values; a missing
 * section leaves its values as they were.
 */
#include "engine/render/render_settings.h"

#include "engine/assets/asset_json.h"

namespace cv {

void RenderSettings::ApplySceneSettings(const Json& settings, const LoadContext& ctx) {
    if (!settings.is_object()) return;
    if (auto f = settings.find("fog"); f != settings.end()) {
        LoadContext at = ctx.Child("fog");
        asset_json::RequireObject(*f, at, {"enabled", "color", "start", "end"});
        bool on = true;
        if (auto e = f->find("enabled"); e != f->end()) ReadField(*e, on, at.Child("enabled"));
        Color color = fogColor;
        if (auto c = f->find("color"); c != f->end()) ReadField(*c, color, at.Child("color"));
        float start = asset_json::Number(*f, "start", at, fogStartDistance, 0, 1e6f);
        float end = asset_json::Number(*f, "end", at, fogEndDistance, 0, 1e6f);
        if (end < start) at.Child("end").Fail("an end distance not below the start", (*f)["end"]);
        // Fog is read into locals and stored only here, so a malformed section changes none of the
        // four values. Ambient is read later, so a failure there leaves the new fog in place for
        // the caller to undo.
        fog = on;
        fogColor = color;
        fogStartDistance = start;
        fogEndDistance = end;
    }
    if (auto a = settings.find("ambient"); a != settings.end())
        ReadField(*a, ambientLight, ctx.Child("ambient"));
}

}  // namespace cv

/*
 * Builds an InputSettings from the "input" section of settings.json, starting from the struct's
 * defaults and overwriting what the section sets. The keys are walked rather than looked up, so a
 * misspelt one is reported instead of being ignored.
 */
#include "engine/input/input_settings.h"

#include "engine/assets/resources.h"
#include "engine/assets/settings.h"

namespace cv {

InputSettings InputSettings::FromJson(const Json& j, const LoadContext& ctx) {
    InputSettings s;
    if (!j.is_object()) ctx.Fail("an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        LoadContext c = ctx.Child(k);
        if (k == "headlessScreen") {
            const Json& v = *it;
            // The type tests come before get<int>(), which on a string would throw the JSON
            // library's own error without the setting's path. [1280, 0] passes them and fails on
            // the range.
            if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() ||
                !v[1].is_number_integer() || v[0].get<int>() < 1 || v[1].get<int>() < 1)
                c.Fail("[width, height] in whole pixels >= 1", v);
            s.headlessWidth = v[0].get<int>();
            s.headlessHeight = v[1].get<int>();
        } else if (k == "mouseFinger") {
            if (!it->is_number_integer() || it->get<int>() < 0) c.Fail("a finger id >= 0", *it);
            s.mouseFinger = it->get<int>();
        } else if (k == "desktop") {
            // The desktop mapping's own bindings (engine/platform/desktop_input).
        } else if (k == "stickKeys") {
            c.Fail("the movement keys are set in \"desktop\": {\"move\": {\"up\": ...}}");
        } else {
            c.Fail("unknown setting \"" + k + "\" (known: headlessScreen, mouseFinger, desktop)");
        }
    }
    return s;
}

InputSettings InputSettings::FromSettings() {
    // The "/input" pointer lets an error name its place in the whole file.
    return FromJson(Settings::Section("input"),
                    LoadContext((Resources::root() / "settings.json").string(), "/input"));
}

}  // namespace cv

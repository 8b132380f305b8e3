/*
 * Exposes the fog and ambient values to reflection and copies them into the static RenderSettings.
 * The copy happens on Awake or when Apply is called, so editing a field afterwards changes nothing
 * until Apply runs again.
 */
#include "engine/render/scene_render_settings.h"

#include "engine/render/render_settings.h"

namespace cv {

CV_REGISTER(SceneRenderSettings, r) {
    r.Field("fog", &SceneRenderSettings::fog);
    r.Field("fogColor", &SceneRenderSettings::fogColor);
    r.Field("fogStartDistance", &SceneRenderSettings::fogStartDistance);
    r.Field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
    r.Field("ambientLight", &SceneRenderSettings::ambientLight);
    r.Op("Apply", &SceneRenderSettings::Apply);
}

void SceneRenderSettings::Apply() {
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientLight = ambientLight;
}

}  // namespace cv

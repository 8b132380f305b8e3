#include "game/services/ui_page3.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"

namespace game {

CV_REGISTER(UI_page3, r) {
    r.Op("OnSignIn", &UI_page3::OnSignIn);
    r.Op("OnSaveProgress", &UI_page3::OnSaveProgress);
    r.Op("OnLoadProgress", &UI_page3::OnLoadProgress);
    r.Op("OnAchievements", &UI_page3::OnAchievements);
    r.Op("OnHighScores", &UI_page3::OnHighScores);
    r.Op("ClearPlayerPrefas", &UI_page3::ClearPlayerPrefas);
}

void UI_page3::Awake() {}  // labels, hide the signed-in panel

void UI_page3::OnEnable() {}  // RefPage, "Save"

void UI_page3::Update() {}  // sign-in label, panel, save status

void UI_page3::OnSignIn() {}

void UI_page3::OnSaveProgress() {}

void UI_page3::OnLoadProgress() {}

void UI_page3::OnAchievements() {}

void UI_page3::OnHighScores() {}

void UI_page3::ClearPlayerPrefas() {}

void UI_page3::RefPage() {
    auto show = [](const cv::Ref<cv::Text>& label, const char* key) {
        if (cv::Text* t = label.get()) t->text = std::to_string(cv::Prefs::GetInt(key));
    };
    show(_AllStars, keys::GlobleStars);
    show(_AllMoneys, keys::GlobleMoney);
    show(_KillMonsters, keys::KillMonsters);
}

}  // namespace game

#include "game/level/ui_scene00.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(UI_Scene00, r) {
    r.Field("_ADSSceneUnLock", &UI_Scene00::_ADSSceneUnLock);
    r.Op("SetLevel", &UI_Scene00::SetLevel);
    r.Op("RefPage", &UI_Scene00::RefPage);
    r.Op("Loadscene", &UI_Scene00::Loadscene);
    r.Op("LoadScene00", &UI_Scene00::LoadScene00);
    r.Op("ContinueScene", &UI_Scene00::ContinueScene);
    r.Op("UnLockScene", &UI_Scene00::UnLockScene);
    r.Op("QuitGame", &UI_Scene00::QuitGame);
}

void UI_Scene00::Start() {}  // first-run keys, starter items, the one automatic sign-in

void UI_Scene00::OnEnable() {}  // scroll position, stored difficulty, time scale 1

void UI_Scene00::SetLevel(int) {}

void UI_Scene00::RefPage() {}

void UI_Scene00::Loadscene(int) {}

void UI_Scene00::LoadScene00(int) {}

void UI_Scene00::ContinueScene() {}

void UI_Scene00::UnLockScene() {}

void UI_Scene00::QuitGame() {}

}  // namespace game

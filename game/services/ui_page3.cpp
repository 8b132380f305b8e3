/*
 * Shows the saved totals and passes the page's buttons on to GameManager. Awake finds the labels
 * by child name, and Update polls the sign-in state each frame to set the button text, the panel
 * and the save status. GameManager reports back through the static _SaveGames and _LoginShow. The
 * totals are not polled: RefPage writes them when the page is enabled or the store is cleared.
 */
#include "game/services/ui_page3.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/services/game_manager.h"

namespace game {

CV_REGISTER(UI_page3, r) {
    r.Op("OnSignIn", &UI_page3::OnSignIn);
    r.Op("OnSaveProgress", &UI_page3::OnSaveProgress);
    r.Op("OnLoadProgress", &UI_page3::OnLoadProgress);
    r.Op("OnAchievements", &UI_page3::OnAchievements);
    r.Op("OnHighScores", &UI_page3::OnHighScores);
    r.Op("ClearPlayerPrefas", &UI_page3::ClearPlayerPrefas);
}

namespace {

// The text label on or below the named child, or null.
cv::Text* LabelUnder(cv::GameObject* page, const char* child) {
    cv::Transform* t = page->transform()->Find(child);
    return t ? t->gameObject()->GetComponentInChildren<cv::Text>(true) : nullptr;
}

}  // namespace

// The static references are set again by each new page, so they follow the latest one. A child
// that is not found leaves its reference null, and the code that uses it skips it.
void UI_page3::Awake() {
    cv::GameObject* page = gameObject();
    _AllStars = LabelUnder(page, "_AllStars");
    _AllMoneys = LabelUnder(page, "_AllMoneys");
    _KillMonsters = LabelUnder(page, "_KillMonsters");
    _LoginButton = LabelUnder(page, "GooglePlay");
    cv::Transform* login = page->transform()->Find("LoginButton");
    _LoginShow = login ? login->gameObject() : nullptr;
    SaveImage = nullptr;
    if (cv::GameObject* panel = _LoginShow.get()) {
        SaveImage = panel->GetComponentInChildren<cv::Text>(true);
        // Hidden at once, so the panel does not appear before Update has seen a sign-in.
        panel->SetActive(false);
    }
}

void UI_page3::OnEnable() {
    RefPage();
    // Drops the result of an earlier save, so a reopened page does not still say "Success" or
    // "Failed".
    _SaveGames = "Save";
}

void UI_page3::Update() {
    GameManager& gm = GameManager::Instance();
    const bool signedIn = gm.Authenticated();
    if (cv::Text* t = _LoginButton.get())
        t->text = gm.Authenticating() ? "Connecting" : signedIn ? "Sign Out" : "Sign In";
    if (cv::GameObject* panel = _LoginShow.get()) {
        const bool show = signedIn && !gm.Authenticating();
        // Switched only on a change, so the panel is not set again every frame.
        if (panel->activeSelf() != show) panel->SetActive(show);
    }
    if (cv::Text* t = SaveImage.get()) t->text = _SaveGames;
}

void UI_page3::OnSignIn() {
    GameManager& gm = GameManager::Instance();
    if (gm.Authenticating()) return;
    if (gm.Authenticated())
        gm.SignOut();
    else
        gm.Authenticate();
}

void UI_page3::OnSaveProgress() {
    GameManager::Instance().SaveProgress();
}

void UI_page3::OnLoadProgress() {
    GameManager::Instance().LoadFromCloud();
}

void UI_page3::OnAchievements() {
    GameManager::Instance().ShowAchievementsUI();
}

void UI_page3::OnHighScores() {
    GameManager::Instance().ShowLeaderboardUI();
}

void UI_page3::ClearPlayerPrefas() {
    // Empties the whole preference store, not just the three totals, so everything else kept there
    // goes too. The labels are then read again, as they would otherwise keep the old numbers.
    cv::Prefs::DeleteAll();
    RefPage();
}

void UI_page3::RefPage() {
    auto show = [](const cv::Ref<cv::Text>& label, const char* key) {
        if (cv::Text* t = label.get()) t->text = std::to_string(cv::Prefs::GetInt(key));
    };
    show(_AllStars, keys::GlobleStars);
    show(_AllMoneys, keys::GlobleMoney);
    show(_KillMonsters, keys::KillMonsters);
}

}  // namespace game

/*
 * Paints the level select page from the saved results and turns button presses into scene loads.
 * SetLevel stores the chosen difficulty and repaints the cards; handlers that need it later read
 * it back from the prefs. The SceneKey entry of a difficulty and scene gives the card's state: no
 * entry normally means locked, a negative value open but not passed, zero or more the best result.
 * A press on a locked card leaves its number in _ADSSceneNum, from which UnLockScene builds the
 * key to unlock.
 */
#include "game/level/ui_scene00.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/hud/ui_desktop_settings.h"
#include "game/level/level_outcome.h"
#include "game/level/ui_loding.h"
#include "game/services/game_manager.h"

namespace game {

CV_REGISTER(UI_Scene00, r) {
    r.Field("_SceneButtons", &UI_Scene00::_SceneButtons);
    r.Field("_LevelButtons", &UI_Scene00::_LevelButtons);
    r.Field("_ADSSceneUnLock", &UI_Scene00::_ADSSceneUnLock);
    r.Op("SetLevel", &UI_Scene00::SetLevel);
    r.Op("RefPage", &UI_Scene00::RefPage);
    r.Op("Loadscene", &UI_Scene00::Loadscene);
    r.Op("LoadScene00", &UI_Scene00::LoadScene00);
    r.Op("ContinueScene", &UI_Scene00::ContinueScene);
    r.Op("UnLockScene", &UI_Scene00::UnLockScene);
    r.Op("QuitGame", &UI_Scene00::QuitGame);
}

namespace {

// The scene list's scroll bar, by name.
cv::Scrollbar* SceneScrollbar() {
    cv::GameObject* go = cv::GameObject::Find("Scrollbar");
    return go ? go->GetComponent<cv::Scrollbar>() : nullptr;
}

void SaveScroll() {
    if (cv::Scrollbar* bar = SceneScrollbar())
        cv::Prefs::SetFloat(keys::ScrollbarValue, 1.0f - bar->value);
}

int StoredLevel() {
    return cv::Prefs::GetInt(keys::Level);
}

// A scene button as the menu data lays it out: image 0 its own, 1 the picture, 2 and up the
// star slots; text 0 the name, 1 the endless result (all in hierarchy order).
struct SceneButtonView {
    std::vector<cv::Image*> images;
    std::vector<cv::Text*> texts;

    SceneButtonView() = default;  // a missing button: nothing to paint
    explicit SceneButtonView(cv::GameObject* go)
        : images(go->GetComponentsInChildren<cv::Image>(true)),
          texts(go->GetComponentsInChildren<cv::Text>(true)) {}

    // Null when out of range; the painting helpers skip null, so a card with fewer images or texts
    // is painted as far as it goes.
    cv::Image* image(size_t i) const { return i < images.size() ? images[i] : nullptr; }
    cv::Text* text(size_t i) const { return i < texts.size() ? texts[i] : nullptr; }

    void Picture(const char* sprite, cv::Color c) const {
        if (cv::Image* img = image(1)) {
            img->SetSprite(sprite);
            img->color = c;
        }
    }
    void TintImage(size_t i, cv::Color c) const {
        if (cv::Image* img = image(i)) img->color = c;
    }
    void TintText(size_t i, cv::Color c) const {
        if (cv::Text* t = text(i)) t->color = c;
    }
    // Star slots 2..last shown (one, three or five slots by difficulty).
    void EnableSlots(size_t last) const {
        // Starts at 3 because SetLevel never switches slot 2 off; with last at 4, slots 3 and 4
        // join it to make three.
        for (size_t i = 3; i <= last && i < images.size(); ++i) images[i]->SetEnabled(true);
    }
};

}  // namespace

void UI_Scene00::Start() {
    UI_DesktopSettings::Apply();
    if (!cv::Prefs::HasKey(keys::ContinueScene)) cv::Prefs::SetInt(keys::ContinueScene, 2);
    // Weapon01 stands for the whole starting set: once it is stored, this start writes none of the
    // four again, so later values survive.
    if (!cv::Prefs::HasKey("Weapon01"))
        for (const char* item : {"Weapon01", "Weapon00", keys::Palisade, keys::Slow01})
            cv::Prefs::SetInt(item, 1);
    if (sAutoAuthenticate) {
        GameManager::Instance().Authenticate();
        sAutoAuthenticate = false;
    }
}

void UI_Scene00::OnEnable() {
    if (cv::Scrollbar* bar = SceneScrollbar())
        bar->SetValue(1.0f - cv::Prefs::GetFloat(keys::ScrollbarValue));
    if (!cv::Prefs::HasKey(keys::Level)) cv::Prefs::SetInt(keys::Level, 1);
    SetLevel(StoredLevel());
    cv::Time::SetTimeScale(1);
}

// Repaints in two passes: each card is first put back to locked, with no stars or result, then the
// stored results are laid over it. Without the reset a card would keep colours and slots from the
// difficulty shown before. An L outside 0 to 3 leaves the cards locked.
void UI_Scene00::SetLevel(int L) {
    cv::Prefs::SetInt(keys::Level, L);

    std::vector<SceneButtonView> views;
    for (const cv::Ref<cv::Button>& ref : _SceneButtons) {
        cv::Button* button = ref.get();
        if (!button) {
            views.emplace_back();  // keeps button n at index n
            continue;
        }
        button->gameObject()->SetActive(true);
        SceneButtonView& v = views.emplace_back(button->gameObject());
        v.Picture(kLockedSprite, kLockedTint);
        v.TintText(0, kNameColor);
        for (size_t i = 3; i < v.images.size(); ++i) v.images[i]->SetEnabled(false);
        for (size_t i = 2; i < v.images.size(); ++i) v.images[i]->color = kStarUnearned;
        if (cv::Text* t = v.text(1)) t->text.clear();
    }

    if (L >= 0 && L <= 2) {
        const size_t lastSlot = L == 0 ? 2 : L == 1 ? 4 : 6;
        for (const SceneButtonView& v : views) v.EnableSlots(lastSlot);
        // The first scene is always open at the two easy difficulties.
        if (L != 2 && !views.empty()) views[0].Picture(kOpenSprite, kOpenTint);
        for (size_t n = 0; n < views.size(); ++n) {
            const std::string key = SceneKey(L, static_cast<int>(n) + kFirstLevelScene);
            if (!cv::Prefs::HasKey(key)) continue;
            const SceneButtonView& v = views[n];
            v.Picture(kOpenSprite, kOpenTint);
            const int best = cv::Prefs::GetInt(key);
            // Open but not passed: the card keeps the open tint and its stars stay unearned.
            if (best < 0) continue;
            v.TintImage(1, kPassedTint);
            // Stars start at image 2, so a best of 3 colours images 2, 3 and 4; a best of 0
            // colours none, though the card has the passed tint.
            for (int i = 2; i <= best + 1; ++i) v.TintImage(static_cast<size_t>(i), kStarEarned);
        }
        if (L != 2 && !views.empty()) views[0].TintText(0, kNameColor);
    } else if (L == 3) {
        if (!views.empty()) views[0].Picture(kLockedSprite, kLockedTint);
        // Endless results use the same keys with level 3, but the value is a stage count: it is
        // written as text, and the single star slot is lit from 1 on.
        for (size_t n = 0; n < views.size(); ++n) {
            const SceneButtonView& v = views[n];
            v.TintText(0, kEndlessNameColor);
            const std::string key = SceneKey(3, static_cast<int>(n) + kFirstLevelScene);
            if (!cv::Prefs::HasKey(key)) continue;
            v.Picture(kOpenSprite, kOpenTint);
            const int best = cv::Prefs::GetInt(key);  // most stages completed
            if (best < 0) continue;
            v.TintImage(1, kPassedTint);
            v.TintImage(2, best >= 1 ? kStarEarned : kStarUnearned);
            if (cv::Text* t = v.text(1)) t->text = std::to_string(best);
        }
    }

    for (const cv::Ref<cv::Button>& ref : _LevelButtons)
        if (cv::Button* b = ref.get())
            if (cv::Image* img = b->image()) img->color = kLevelButtonColor;
    if (L >= 0 && L < static_cast<int>(_LevelButtons.size()))
        if (cv::Button* b = _LevelButtons[static_cast<size_t>(L)].get())
            if (cv::Image* img = b->image()) img->color = kChosenLevelButtonColor;
}

void UI_Scene00::RefPage() {
    SetLevel(StoredLevel());
}

// The key belongs to the stored difficulty, so a scene open at one can be locked at another. An
// open scene is noted for ContinueScene before it loads; a locked one only brings up the panel,
// with n kept for UnLockScene.
void UI_Scene00::Loadscene(int n) {
    const int a = n + kFirstLevelScene;
    UI_Loding::SceneNum = std::min(a, kLastLevelScene);
    SaveScroll();
    if (cv::Prefs::HasKey(SceneKey(StoredLevel(), a))) {
        cv::Prefs::SetInt(keys::ContinueScene, a);
        LoadThroughLoading(a);
    } else {
        if (_ADSSceneUnLock) _ADSSceneUnLock->SetActive(true);
        _ADSSceneNum = n;
    }
}

// Levels 2 and 3 go through the lock check of Loadscene; at the others n is ignored and the first
// level scene opens directly.
void UI_Scene00::LoadScene00(int n) {
    const int level = StoredLevel();
    if (level == 2 || level == 3)
        Loadscene(n);
    else
        LoadThroughLoading(kFirstLevelScene);
}

void UI_Scene00::ContinueScene() {
    // A store that never held a level scene (or holds 18, after the last) still opens one.
    LoadThroughLoading(
        std::clamp(cv::Prefs::GetInt(keys::ContinueScene), kFirstLevelScene, kLastLevelScene));
}

void UI_Scene00::UnLockScene() {
    // Only a locked scene offers the panel; a result stored meanwhile is kept.
    UnlockScene(SceneKey(StoredLevel(), _ADSSceneNum + kFirstLevelScene));
    if (_ADSSceneUnLock) _ADSSceneUnLock->SetActive(false);
    // Repaints from the store, where the unlocked scene now has a key, so its card shows as open.
    SetLevel(StoredLevel());
}

void UI_Scene00::QuitGame() {
    SaveScroll();
    cv::Device::Quit();
}

}  // namespace game

/*
 * Turns a finished level into stars, unlocked scenes, a best result and money, then fills in the
 * finish screen. RunLevelEnd drives it: PassStars rates the play, and the stars then feed the
 * unlock list, the record and PassMoney. The rating and money rules work on their arguments and
 * the difficulty alone, while the saved values are changed by UnlockScene, RecordBestResult and
 * RunLevelEnd itself. The stars light up later, through one LightStar routine each.
 */
#include "game/level/level_outcome.h"

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/difficulty.h"
#include "game/core/saved_keys.h"
#include "game/hud/ui_canvas.h"
#include "game/level/monster_source.h"

namespace game {

namespace {
// At difficulty 2 the lives lost cost at most this many stars.
constexpr int kMostLivesCharged = 4;
}  // namespace

int PassStars(int difficulty, int starBase, int sceneLife, int livesLeft, int playerHurted) {
    const Difficulty diff = Difficulty::For(difficulty);
    const bool lifeLost = livesLeft < sceneLife;
    // This rule overrides the switch below: one lost life costs the whole base, and a hit on the
    // player costs nothing.
    if (diff.starsLostOnAnyLife) return lifeLost ? 0 : starBase;
    int stars = starBase;
    switch (difficulty) {
        case 1:
            if (lifeLost) {
                --stars;
                // A second star goes when less than half the lives are left. With base 3 and 10
                // lives, 5 left gives 2 stars and 4 left gives 1; a hurt player loses one more.
                if (static_cast<float>(sceneLife) * 0.5f > static_cast<float>(livesLeft)) --stars;
            }
            stars -= playerHurted;
            break;
        case 2:
            stars -= playerHurted;
            // The clamp also stops more lives than the scene began with from adding stars.
            stars -= std::clamp(sceneLife - livesLeft, 0, kMostLivesCharged);
            break;
        default:  // endless mode and unknown difficulties keep the base
            break;
    }
    return stars;
}

// The key of the level just played, at its own difficulty, is not in the list; RecordBestResult
// writes that one.
std::vector<std::string> UnlockedSceneKeys(int difficulty, int d, int stars) {
    switch (difficulty) {
        case 0:
            return {SceneKey(0, d + 1), SceneKey(1, d)};
        case 1: {
            std::vector<std::string> k = {SceneKey(0, d), SceneKey(0, d + 1), SceneKey(1, d + 1),
                                          SceneKey(2, d)};
            if (stars >= 3) k.push_back(SceneKey(3, d));  // a perfect play opens endless mode
            return k;
        }
        case 2: {
            std::vector<std::string> k = {SceneKey(0, d), SceneKey(0, d + 1), SceneKey(1, d),
                                          SceneKey(1, d + 1), SceneKey(2, d + 1)};
            if (stars >= 1) k.push_back(SceneKey(3, d));
            return k;
        }
        default:
            return {};
    }
}

void UnlockScene(const std::string& key) {
    // The check keeps a replay from overwriting an earned result with the "open but unplayed"
    // mark.
    if (!cv::Prefs::HasKey(key)) cv::Prefs::SetInt(key, -1);
}

bool RecordBestResult(const std::string& key, int result) {
    const int best = cv::Prefs::GetInt(key, 0);  // -1 (unlocked) counts as below any result
    if (result < best) return false;
    cv::Prefs::SetInt(key, result);
    int total = cv::Prefs::GetInt(keys::GlobleStars);
    // Takes the old result out before adding the new one, so the total counts each scene once:
    // going from 2 to 3 stars with a total of 10 gives 10 - 2 + 3 = 11. The mark -1 was never
    // added, so it isn't taken out.
    if (best > 0) total -= best;
    cv::Prefs::SetInt(keys::GlobleStars, total + result);
    return true;
}

int PassMoney(int startMoney, int globalMoney, int d, int stars) {
    // For example 500 start money, 1200 from kills, build index 2 and 3 stars: 500 + (1200 + 4000)
    // * 3 = 16100. With 0 stars only the start money is paid.
    return startMoney + (globalMoney + d * kSceneMoneyPerStar) * stars;
}

int RunLevelEnd(MonsterSource& src, int d) {
    cv::Time::SetTimeScale(kLevelEndTimeScale);
    const int level = cv::Prefs::GetInt(keys::Level);
    cv::Prefs::SetInt(keys::KillMonsters,
                      cv::Prefs::GetInt(keys::KillMonsters) + MonsterSource::_KillMonsters);

    const int stars = PassStars(level, MonsterSource::PassStarts, src._SceneLife,
                                MonsterSource::_SceneStaticLife, MonsterSource::_PlayerHurted);
    // PassStarts is the base going in and the result coming out, so a second run would rate from
    // the already reduced value.
    MonsterSource::PassStarts = stars;
    for (const std::string& key : UnlockedSceneKeys(level, d, stars)) UnlockScene(key);
    if (Difficulty::For(level).endless) {
        const std::string key = SceneKey(3, d);
        if (cv::Prefs::GetInt(key) < stars) cv::Prefs::SetInt(key, stars);
    }
    RecordBestResult(SceneKey(level, d), stars);

    const int money = PassMoney(src._StartMoney, MonsterSource::_GlobalMoney, d, stars);
    cv::Prefs::SetInt(keys::GlobleMoney, cv::Prefs::GetInt(keys::GlobleMoney) + money);
    cv::Log::Info("level end: scene {} at difficulty {}: {} stars, {} money, {} kills", d, level,
                  stars, money, MonsterSource::_KillMonsters);

    cv::GameObject* finish = UI_Canvas::_FinishUI.get();
    if (finish) finish->SetActive(true);
    // The finish screen's earned money is the one figure shown from here on.
    if (finish)
        if (cv::Text* level = MonsterSource::_UI_Moneys.get())
            level->gameObject()->SetActive(false);
    cv::Prefs::SetInt(keys::ContinueScene, d + 1);
    // Without a finish screen everything saved is already written; only the display is skipped.
    if (!finish) return money;

    if (auto* label = finish->GetComponentInChildren<cv::Text>())
        label->text = "$: " + std::to_string(money);
    // Image 0 is the screen's own; the star images follow in hierarchy order.
    const std::vector<cv::Image*> images = finish->GetComponentsInChildren<cv::Image>();
    // Star k waits k * 0.1 game seconds, which at time scale 0.2 is half a real second per star.
    // The size check covers a screen with fewer images than stars.
    for (int k = 1; k <= stars && k < static_cast<int>(images.size()); ++k)
        src.StartCoroutine(LightStar(images[static_cast<size_t>(k)]->gameObject(),
                                     static_cast<float>(k) * kStarDelay));
    return money;
}

int RunLevelEnd(MonsterSource& src) {
    return RunLevelEnd(src, cv::SceneManager::GetActiveScene().buildIndex);
}

cv::Routine LightStar(cv::Ref<cv::GameObject> G, float t) {
    co_await cv::WaitSeconds{t};
    // The reference is looked up after the wait, because the star may have been destroyed
    // meanwhile.
    if (cv::GameObject* star = G.get())
        if (auto* anim = star->GetComponent<cv::Animator>()) anim->SetEnabled(true);
}

}  // namespace game

/*
 * Runs a level from its schedule: a list of stages, each split by '/' into waves and each wave by
 * ',' into monster counts whose position is the kind. Start prepares the schedule and the shared
 * counters, then the level waits until StartGame begins a stage. From there Update spawns the next
 * wave whenever the field is empty, goes to StageBreak after a stage's last wave and to LevelEnd
 * after the last stage. MonsterNum counts the stages started and _SubsetNum the waves spawned in
 * the current one; the HUD reads both.
 */
#include "game/level/monster_source.h"

#include <set>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/difficulty.h"
#include "game/core/saved_keys.h"
#include "game/defences/ui_box.h"
#include "game/hud/ui_canvas.h"
#include "game/level/level_outcome.h"
#include "game/monsters/monster.h"
#include "game/monsters/scene_path.h"
#include "game/player/player_controller.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon.h"

namespace game {

CV_REGISTER(MonsterSource, r) {
    r.Field("_SceneLife", &MonsterSource::_SceneLife);
    r.Field("_StartMoney", &MonsterSource::_StartMoney);
    r.Field("SceneSet", &MonsterSource::SceneSet);
    r.Field("_MonsterPos", &MonsterSource::_MonsterPos);
    r.Field("EndPos", &MonsterSource::EndPos);
    r.Op("StartGame", &MonsterSource::StartGame);
    r.Op("KillAllMonsters", &MonsterSource::KillAllMonsters);
}

namespace {

constexpr float kGuideInterval = 5;  // seconds between path guides while waiting
constexpr int kStageBonus = 1500;

cv::Text* Label(const char* name) {
    cv::GameObject* go = cv::GameObject::Find(name);
    return go ? go->GetComponent<cv::Text>() : nullptr;
}

void Show(const cv::Ref<cv::Text>& label, const std::string& s) {
    if (cv::Text* t = label.get()) t->text = s;
}

void ShowLives() {
    cv::Text* t = MonsterSource::_UI_PassedMonster.get();
    if (!t) return;
    t->text = std::to_string(MonsterSource::_SceneStaticLife);
    // Two lives still show green; the last one turns the label red.
    t->color = MonsterSource::_SceneStaticLife <= 1 ? cv::Color::Red() : cv::Color::Green();
}

// A negative reserve never runs out and reads as "∞".
std::string Reserve(int ammo) {
    return ammo < 0 ? "∞" : std::to_string(ammo);
}

// The group's transform and every active one below it, depth first.
void AddSpawnPoints(cv::Transform* group, std::vector<cv::Ref<cv::Transform>>& out) {
    if (!group) return;
    group->gameObject()->Walk(false, [&](const cv::GameObject& g) {
        out.emplace_back(g.transform());
        return true;
    });
}

void Tint(const cv::Ref<cv::GameObject>& go, cv::Color c) {
    if (!go) return;
    if (auto* img = go->GetComponent<cv::Image>()) img->color = c;
}

void DropDead(std::vector<cv::Ref<cv::GameObject>>& list) {
    std::erase_if(list, [](const cv::Ref<cv::GameObject>& r) { return !r; });
}

}  // namespace

void MonsterSource::Start() {
    // The continue key points to this level until RunLevelEnd moves it on to the next build index.
    cv::Prefs::SetInt(keys::ContinueScene, cv::SceneManager::GetActiveScene().buildIndex);

    const Difficulty diff = Difficulty::Current();
    _ActSceneSet = diff.endless ? SceneSet_L3 : std::vector<std::string>(SceneSet);
    SceneCount = diff.endless ? "∞" : std::to_string(SceneSet.size());

    _SceneArrows.clear();
    _SubMonsterPos.clear();
    // Groups open from the first one while they are active; the rest open at stage breaks.
    for (const auto& group : _MonsterPos) {
        // Stops at the first missing or inactive group: with groups 0 and 2 active and 1 not, only
        // group 0 is used at the start.
        if (!group || !group->gameObject()->activeInHierarchy()) break;
        AddSpawnPoints(group, _SubMonsterPos);
    }

    _GlobalMoney = 0;
    _PlayerHurted = 0;
    _KillMonsters = 0;

    // The adjusted lives replace the scene's own value, because RunLevelEnd later compares the
    // lives left with this field.
    _SceneLife = diff.SceneLives(_SceneLife);
    // A difficulty without a star base leaves PassStarts at its present value.
    if (diff.starBase) PassStarts = *diff.starBase;

    _GameStart = false;
    // The emptiness check comes first because front() on an empty vector is undefined.
    SceneSubSet = _ActSceneSet.empty() ? std::vector<std::string>{}
                                       : SplitSchedule(_ActSceneSet.front(), '/');

    // The first wave of a kind would read its templates and make their sounds in its frame.
    std::set<size_t> kinds;
    // Collects each kind the whole schedule uses, once. A wave "5,0,2" adds kinds 0 and 2; a zero
    // or unreadable count adds nothing.
    for (const std::string& stage : _ActSceneSet)
        for (const std::string& wave : SplitSchedule(stage, '/')) {
            const std::vector<std::string> counts = SplitSchedule(wave, ',');
            for (size_t i = 0; i < counts.size(); ++i)
                if (ParseCount(counts[i]).value_or(0) > 0) kinds.insert(i);
        }
    for (size_t i : kinds)
        cv::Resources::PrepareAllTemplates("Prefabs/Monster/" + std::to_string(i));

    _SceneStaticLife = _RestarStaticLife = _SceneLife;
    _UI_PassedMonster = Label("UI_PassedMonster");
    ShowLives();

    _StartButton = cv::GameObject::Find("UI_Start");
    _UI_Moneys = Label("UI_Moneys");
    _UI_MonserStage = Label("UI_MonserStage");
    Show(_UI_MonserStage, "0|" + SceneCount);

    _Money = _StartMoney;
    ShowMoney();

    // The monster list is static and outlives a scene, so entries from the level before must go.
    _Monsters.clear();
    _HidMonsters.clear();
    _Bloods.clear();
    MonsterNum = 0;

    // The end point as a world position (nothing else reads it; the guides may).
    if (cv::GameObject* end = cv::GameObject::FindWithTag("EndPoint"))
        _EndPos = end->transform()->position();
    _InsTime = 0;
    _LevelEnded = false;
}

void MonsterSource::Update() {
    // A monster destroyed by other means than its death or the end point must not hold the
    // field open for ever.
    DropDead(_Monsters);
    // Held-back monsters need the same sweep, as the HUD's foe count covers them too.
    DropDead(_HidMonsters);

    // Waiting for the start button: guides appear about every 5 game seconds, and none while time
    // is stopped.
    if (!_GameStart) {
        _InsTime += cv::Time::deltaTime();
        if (_InsTime > kGuideInterval) {
            InstanceSceneArrow();
            _InsTime = 0;
        }
    } else if (_Monsters.empty() && PlayerController::_PlayerStaticLife > 0 &&
               _SceneStaticLife >= 1) {
        // One wave per empty field. A stage "5/10" spawns 5, then 10 once those are gone, and the
        // next empty field falls through to the branches below. A wave that puts nothing on the
        // field is passed over on the next frame.
        if (_SubsetNum < static_cast<int>(SceneSubSet.size())) {
            SceneSubSubSet = SplitSchedule(SceneSubSet[static_cast<size_t>(_SubsetNum)], ',');
            // Counts down from the highest kind, so those fill the live list first and the low
            // kinds are the ones held back by the cap. The index is signed because the loop ends
            // below 0.
            for (int i = static_cast<int>(SceneSubSubSet.size()) - 1; i >= 0; --i)
                InstanceMonster(i, ParseCount(SceneSubSubSet[static_cast<size_t>(i)]).value_or(0));
            ++_SubsetNum;
        } else if (MonsterNum < static_cast<int>(_ActSceneSet.size())) {
            // Clears _GameStart, so it runs once and Update goes back to waiting.
            StageBreak();
        } else if (!(UI_Canvas::_FinishUI ? UI_Canvas::_FinishUI->activeSelf() : _LevelEnded)) {
            // An open finish screen shows that the end has already run; in a scene without one
            // _LevelEnded does. Without this test the money would be paid again each frame.
            LevelEnd();
        }
    }
    // Runs in every state, so blood keeps fading between stages as well.
    FadeBloods(cv::Time::deltaTime());
}

// Prepares the next stage: opens its spawn group, brings back the start button, pays the bonus and
// restores the player's life and weapons. The new stage itself begins in StartGame.
void MonsterSource::StageBreak() {
    // MonsterNum counts from one and the lists from zero, so after stage 1 the index 1 already
    // means stage 2's marker and group.
    const auto idx = static_cast<size_t>(MonsterNum);
    if (idx < UI_Canvas::StartRect.size())
        if (cv::GameObject* marker = UI_Canvas::StartRect[idx].get()) {
            if (auto* img = marker->GetComponent<cv::Image>()) img->SetEnabled(true);
            if (auto* a = marker->GetComponent<cv::Animator>()) a->SetBool("Bool", true);
        }
    if (idx < _MonsterPos.size())
        if (cv::Transform* group = _MonsterPos[idx].get()) {
            group->gameObject()->SetActive(true);
            AddSpawnPoints(group, _SubMonsterPos);
        }

    if (_StartButton) _StartButton->SetActive(true);
    _GameStart = false;
    _Money += kStageBonus;

    // Armour is refilled only when the player has an armour entry saved.
    if (cv::Prefs::HasKey(keys::Armor)) {
        PlayerController::_Armor = static_cast<float>(ArmorPoints());
        Tint(PlayerController::_UI_Armor, cv::Color::White());
    }
    // Comes after the refill, so where the difficulty asks for it the reset has the last word.
    if (Difficulty::Current().armourResetAtBreak) PlayerController::RestArmor();

    PlayerController::_PlayerStaticLife = static_cast<float>(PlayerController::_Playerlife);
    Tint(PlayerController::_UI_Health, cv::Color::Green());
    if (PlayerController::_UI_Health)
        if (auto* a = PlayerController::_UI_Health->GetComponent<cv::Animator>()) a->speed = 1;

    // Has to follow the bonus, or the label would show the old sum.
    ShowMoney();
    UI_Box::RefUIBox();

    for (const auto& ref : PlayerWeapons::_PlayerWeapons)
        if (Weapon* w = ref.get()) w->Refill();
    cv::Ref<cv::Text> clips = PlayerWeapons::_UI_Clips;
    if (!clips) clips = Label("UI_Clips");
    // Written after the refill so that the label shows the new rounds; only the weapon in hand is
    // displayed.
    if (Weapon* w = PlayerWeapons::_PlayerWeapon.get())
        Show(clips, std::to_string(w->_clips) + "|" + Reserve(w->_Ammo));
}

// Begins the next stage: loads its waves, resets the wave counter, removes the guides and records
// the money and defences as they stand before the first wave.
void MonsterSource::StartGame() {
    const Difficulty diff = Difficulty::Current();
    if (diff.endless) PassStarts = std::min(0, MonsterNum - 1);
    if (MonsterNum < static_cast<int>(_ActSceneSet.size()))
        SceneSubSet = SplitSchedule(_ActSceneSet[static_cast<size_t>(MonsterNum)], '/');
    else
        SceneSubSet.clear();  // pressed with the schedule used up: nothing more to spawn
    _GameStart = true;
    _SubsetNum = 0;
    // Raised after the schedule lookup, which needs the zero-based index: the first press reads
    // stage 0 and the label then shows "1|".
    ++MonsterNum;
    _ReliveGunNum =
        cv::Vec4(static_cast<float>(UI_Box::AutoGunNum), static_cast<float>(UI_Box::AutoFireNum),
                 static_cast<float>(UI_Box::ElectNetNum), static_cast<float>(_Money));
    Show(_UI_MonserStage, std::to_string(MonsterNum) + "|" + SceneCount);
    for (const auto& g : _SceneArrows) cv::Destroy(g);
    _SceneArrows.clear();
    _ADSMoney = _Money;
    // Cleared first, so the list holds only the palisades standing now. Each is kept by name,
    // position and rotation, not by reference, so the record outlasts the object.
    _RPO.clear();
    for (const auto& t : UI_Box::_Palisade1Transforms)
        if (cv::Transform* tr = t.get())
            _RPO.push_back({tr->gameObject()->name, tr->position(), tr->rotation()});
}

// Only sets the life to 0; the death itself is left to Monster. Held-back monsters aren't touched.
void MonsterSource::KillAllMonsters() {
    for (const auto& m : _Monsters)
        if (m)
            if (auto* mon = m->GetComponent<Monster>()) mon->_MonsterLife = 0;
}

// Spawns m monsters of kind i, each with its own random template and spawn point, and sends them
// towards the nearest start point. A missing folder or the lack of spawn points skips the spawn
// with a warning.
void MonsterSource::InstanceMonster(int i, int m) {
    if (m <= 0) return;
    const std::string folder = "Prefabs/Monster/" + std::to_string(i);
    std::vector<cv::GameObject*> kinds = cv::Resources::LoadAllTemplates(folder);
    if (kinds.empty()) {
        // Keyed by folder, so each missing kind is reported once instead of at every wave.
        cv::Log::WarnOnce("MonsterSource:" + folder,
                          "MonsterSource: no monster templates in " + folder + "; none spawned");
        return;
    }
    if (_SubMonsterPos.empty()) {
        cv::Log::WarnOnce("MonsterSource:nospawn",
                          "MonsterSource: no open spawn group; no monster spawned");
        return;
    }
    for (int n = 0; n < m; ++n) {
        const cv::GameObject* tmpl =
            kinds[static_cast<size_t>(cv::Random::Range(0, static_cast<int>(kinds.size())))];
        cv::Transform* at = _SubMonsterPos[static_cast<size_t>(cv::Random::Range(
                                               0, static_cast<int>(_SubMonsterPos.size())))]
                                .get();
        // A spawn point destroyed since it was listed falls back to the controller's own position.
        cv::Vec3 pos = at ? at->position() : transform()->position();
        cv::GameObject* copy = cv::Instantiate(tmpl, pos, tmpl->transform()->rotation());

        Monster* mon = copy->GetComponent<Monster>();
        if (mon) {
            mon->SetEnabled(true);
            // The nearest start point; on a tie the earlier one stays.
            bool found = false;
            for (const auto& sp : UI_Canvas::_StaticStartPos) {
                if (!sp) continue;
                const cv::Vec3 p = sp->transform()->position();
                // The first start point is taken without comparing, because _StartPosDistance
                // still holds the value of the monster before. With distances 8, 5 and 5 the
                // second point wins.
                if (!found) {
                    mon->_NavTragect = p;
                    _StartPosDistance = cv::Vec3::Distance(pos, p);
                    found = true;
                } else if (float d = cv::Vec3::Distance(pos, p); d < _StartPosDistance) {
                    mon->_NavTragect = p;
                    _StartPosDistance = d;
                }
            }
        }
        if (auto* agent = copy->GetComponent<cv::NavMeshAgent>()) {
            agent->SetEnabled(true);
            // Needs the target chosen above, so it can't move ahead of that search; a copy without
            // a Monster gets no destination.
            if (mon) agent->SetDestination(mon->_NavTragect);
        }

        if (_Monsters.size() > liveCap) {
            // Held-back monsters are created and aimed like the rest, then switched off and kept
            // apart from the live list.
            _HidMonsters.emplace_back(copy);
            copy->SetActive(false);
        } else {
            _Monsters.emplace_back(copy);
        }
    }
}

// A zero vector stands for "not set", so EndPos can't be used to name the world origin itself.
cv::Vec3 MonsterSource::GuideTarget() const {
    // EndPos when the scene gives one, else the end point; the way points steer from there.
    return EndPos == cv::Vec3() ? _EndPos : EndPos;
}

void MonsterSource::InstanceSceneArrow() {
    cv::GameObject* tmpl = cv::Resources::LoadTemplate("Prefabs/GFX/E_SceneStartArrow");
    if (!tmpl) return;
    const auto& starts = UI_Canvas::_StaticStartPos;
    for (size_t k = 0; k < starts.size(); ++k) {
        // Start points and spawn groups are matched by index; a start point gets a guide only
        // while its group exists and is active.
        if (k >= _MonsterPos.size() || !_MonsterPos[k] || !starts[k]) continue;
        if (!_MonsterPos[k]->gameObject()->activeInHierarchy()) continue;
        cv::GameObject* g =
            cv::Instantiate(tmpl, starts[k]->transform()->position(), transform()->rotation());
        G = g;
        // The target is set before the guide is activated, so the path has it from the beginning.
        if (auto* path = g->GetComponent<ScenePath>()) path->_NavTragect = GuideTarget();
        g->SetActive(true);
        // Remembered so that StartGame can remove the guides when the stage begins.
        _SceneArrows.emplace_back(g);
    }
}

void MonsterSource::ShowMoney() {
    // Appended, not "$" + ...: g++ 12 at -O3 warns wrongly about the temporary's copy.
    std::string text = "$";
    text += std::to_string(_Money);
    Show(_UI_Moneys, text);
}

// Takes num lives and repaints the label. Once fewer than 1 is left, Update spawns no more waves
// and reaches neither a stage break nor the level end.
void MonsterSource::MonsterPassed(int num) {
    _SceneStaticLife -= num;
    ShowLives();
}

void MonsterSource::LevelEnd() {
    RunLevelEnd(*this);
    _LevelEnded = true;
}

// Fades and slowly spreads each blood mark, then destroys it at alpha 0.1. From alpha 1 that takes
// 9 game seconds at 0.1 per second, and the mark grows by 0.02 * 9 = 0.18 on each axis.
void MonsterSource::FadeBloods(float dt) {
    for (auto it = _Bloods.begin(); it != _Bloods.end();) {
        cv::GameObject* blood = it->get();
        cv::Renderer* r = blood ? blood->GetComponentInChildren<cv::Renderer>() : nullptr;
        // With no renderer there is nothing to fade, so the entry goes at once, along with the
        // object if it still exists.
        if (!r) {
            if (blood) cv::Destroy(blood);
            it = _Bloods.erase(it);
            continue;
        }
        cv::Material* mat = r->material();
        cv::Color c = mat->GetColor(cv::Material::kMainColor);
        if (c.a > 0.1f) {
            c.a -= dt * 0.1f;
            mat->SetColor(cv::Material::kMainColor, c);
            blood->transform()->SetLocalScale(blood->transform()->localScale() +
                                              cv::Vec3(1, 1, 1) * (0.02f * dt));
            ++it;
        } else {
            cv::Destroy(blood);
            // erase returns the next entry, so the iterator isn't advanced here; doing so would
            // skip a mark.
            it = _Bloods.erase(it);
        }
    }
}

cv::Routine MonsterSource::SetStars(cv::Ref<cv::GameObject> G, float t) {
    return LightStar(G, t);
}
// Each string is a stage in the same format as SceneSet: "5/10/15/20/30/50/100" is seven waves of
// kind 0, and "0,0,0,0,10" is one wave of ten monsters of kind 4.
std::vector<std::string> MonsterSource::EndlessSchedule() {
    // The position of a count picks the template folder, so leading zeros matter. The list closes
    // with eleven one-wave stages of 100 monsters, one for each kind from 0 to 10.
    return {
        "5/10/15/20/30/50/100",
        "5,5/10,5/20,5/30,5/40,10/40,8,2",
        "50/40,10/40,9,1/40,8,2",
        "40,10/30,10,2,8/50,20,5,10",
        "40,7,3/30,10,3,7/20,10,5,10,5/20,10,3,5,0,12",
        "0,0,0,0,10",
        "0,0,0,0,10/50/40,5,5/30,10,0,10/20,10,0,0,0,10,10",
        "50,10,5,5,10,10,10/20,10,5,0,0,0,0,5,1",
        "50,10,5,0,0,0,20/50,10,5,0,0,0,15,20/22,10,5,0,0,0,0,10,3",
        "0,0,0,0,20",
        "10,10,5,0,10,0,15/10,10,5,0,0,0,0,15/10,10,10,0,0,0,0,10,3",
        "0,30,5,0,10,5/30,10,0,0,0,0,0,9,0,1",
        "0,30,5,0,0,10,0,0,2,2",
        "30,0,0,0,20",
        "0,30,15,0,0,5,0,0,0,0,1",
        "0,30,15,0,0,5,0,0,0,0,3",
        "0,30,15,0,0,5,0,0,0,2,3",
        "10,20,0,0,20/0,20,0,0,20,10",
        "40,20,10,0,0,0,10,10,4,2",
        "40,20,10,0,0,0,10,10,4,2,2",
        "30,30,10,0,0,0,10,10,4,2,4",
        "0,0,0,0,30,30,10,10/30,0,0,0,30,30,10,10,10",
        "40,0,10,0,0,0,10,30,5,5",
        "20,10,10,0,0,0,10,30,10,10,4",
        "10,10,20,0,0,0,10,20,12,12,6",
        "0,0,0,0,30,0,30,30",
        "0,0,30,0,0,30,10,30/0,0,0,0,10,10,30,30,10,10",
        "10,10,10,10,10,10,10,10,10,10",
        "100",
        "0,100",
        "0,0,100",
        "0,0,0,100",
        "0,0,0,0,100",
        "0,0,0,0,0,100",
        "0,0,0,0,0,0,100",
        "0,0,0,0,0,0,0,100",
        "0,0,0,0,0,0,0,0,100",
        "0,0,0,0,0,0,0,0,0,100",
        "0,0,0,0,0,0,0,0,0,0,100",
    };
}

}  // namespace game

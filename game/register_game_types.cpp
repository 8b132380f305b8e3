// Every game component class, by the name data files use. One line per class, in
// alphabetical order: a new component adds its line here (a test checks that every
// CV_REGISTER in the tree has one, so a forgotten line fails the suite).

#include "game/register_game_types.h"

#include "engine/core/reflection.h"
#include "engine/platform/state_dump.h"
#include "engine/register_engine_types.h"
#include "game/core/game_dump.h"
#include "game/core/on_becam_invisible.h"
#include "game/core/player_prefas.h"
#include "game/defences/elect_net.h"
#include "game/defences/monster_auto_gun.h"
#include "game/defences/put_object.h"
#include "game/defences/put_put.h"
#include "game/defences/scene_act.h"
#include "game/defences/ui_box.h"
#include "game/hud/ui_canvas.h"
#include "game/hud/ui_click_sound.h"
#include "game/hud/ui_desktop_settings.h"
#include "game/hud/ui_fast_forward.h"
#include "game/hud/ui_feedback.h"
#include "game/hud/ui_music.h"
#include "game/hud/ui_pause_panel.h"
#include "game/hud/ui_radar.h"
#include "game/hud/ui_sounds.h"
#include "game/hud/ui_wave_banner.h"
#include "game/level/kill_all_monters.h"
#include "game/level/monster_source.h"
#include "game/level/ui_loding.h"
#include "game/level/ui_scene00.h"
#include "game/level/ui_scroll_list.h"
#include "game/monsters/monster.h"
#include "game/monsters/scene_path.h"
#include "game/monsters/ui_boss_point.h"
#include "game/monsters/weapon_rocket.h"
#include "game/player/player_controller.h"
#include "game/player/sight_camera_controller.h"
#include "game/player/ui_fire.h"
#include "game/player/ui_player_move.h"
#include "game/player/ui_player_towards.h"
#include "game/player/ui_reload.h"
#include "game/player/ui_swith_active.h"
#include "game/player/ui_toggle_swith.h"
#include "game/render/moblie_shadow.h"
#include "game/render/show_fps.h"
#include "game/services/game_services_host.h"
#include "game/services/google_mobile_ads_banner.h"
#include "game/services/google_mobile_ads_banner2.h"
#include "game/services/google_mobile_ads_interstitial.h"
#include "game/services/google_mobile_ads_reward.h"
#include "game/services/google_mobile_ads_rewarded_inters.h"
#include "game/services/ui_page3.h"
#include "game/weapons/blast.h"
#include "game/weapons/bullet_move.h"
#include "game/weapons/elect.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/throw_weapons.h"
#include "game/weapons/ui_page2.h"
#include "game/weapons/ui_parmater.h"
#include "game/weapons/weapon.h"

namespace game {

namespace {

// The template argument has to be a complete class, so each line here leans on an include above. A
// class without its header stops the build, but a missing line still compiles and leaves the class
// unknown by name. RegisterGameTypes calls this, and does so once.
void RegisterGameClasses() {
    cv::RegisterClass<Blast>();
    cv::RegisterClass<BulletMove>();
    cv::RegisterClass<Elect>();
    cv::RegisterClass<ElectNet>();
    cv::RegisterClass<GameServicesHost>();
    // AdsStateJson lists these five ad classes too, each through the member that holds its ad. A
    // sixth ad component needs a call there as well as a line here to appear in that report.
    cv::RegisterClass<GoogleMobileAds_Banner>();
    cv::RegisterClass<GoogleMobileAds_Banner2>();
    cv::RegisterClass<GoogleMobileAds_Interstitial>();
    cv::RegisterClass<GoogleMobileAds_Reward>();
    cv::RegisterClass<GoogleMobileAds_RewardedInters>();
    // Names such as KillAllMonters and MoblieShadow are spelled as the classes are. Data files
    // refer to components by these names, so changing a spelling means changing the data with it.
    cv::RegisterClass<KillAllMonters>();
    cv::RegisterClass<MoblieShadow>();
    cv::RegisterClass<Monster>();
    cv::RegisterClass<MonsterAutoGun>();
    cv::RegisterClass<MonsterSource>();
    cv::RegisterClass<OnBecamInvisible>();
    cv::RegisterClass<PlayerController>();
    cv::RegisterClass<PlayerPrefas>();
    cv::RegisterClass<PlayerWeapons>();
    cv::RegisterClass<PutObject>();
    cv::RegisterClass<PutPut>();
    cv::RegisterClass<SceneAct>();
    cv::RegisterClass<ScenePath>();
    cv::RegisterClass<ShowFPS>();
    cv::RegisterClass<SightCameraController>();
    cv::RegisterClass<ThrowWeapons>();
    cv::RegisterClass<UI_BossPoint>();
    cv::RegisterClass<UI_Box>();
    cv::RegisterClass<UI_Canvas>();
    cv::RegisterClass<UI_ClickSound>();
    cv::RegisterClass<UI_DesktopSettings>();
    cv::RegisterClass<UI_FastForward>();
    cv::RegisterClass<UI_Feedback>();
    cv::RegisterClass<UI_Fire>();
    cv::RegisterClass<UI_Loding>();
    cv::RegisterClass<UI_Music>();
    cv::RegisterClass<UI_Page2>();
    // The p is lower case here, unlike in UI_Page2, and C++ names are case-sensitive.
    cv::RegisterClass<UI_page3>();
    cv::RegisterClass<UI_Parmater>();
    cv::RegisterClass<UI_PausePanel>();
    cv::RegisterClass<UI_PlayerMove>();
    cv::RegisterClass<UI_PlayerTowards>();
    cv::RegisterClass<UI_Radar>();
    cv::RegisterClass<UI_Reload>();
    cv::RegisterClass<UI_Scene00>();
    cv::RegisterClass<UI_Sounds>();
    cv::RegisterClass<UI_ScrollList>();
    // UI_SwithActive and UI_ToggleSwith flip their lists in the same way, but register different
    // names: "_UI_Auto_Sight_SwithObjects" with "Auto_Sight" against "_SwithObjects" with
    // "SwihtActive". Data written for one therefore does not fit the other, and both lines are
    // needed.
    cv::RegisterClass<UI_SwithActive>();
    cv::RegisterClass<UI_ToggleSwith>();
    cv::RegisterClass<UI_WaveBanner>();
    cv::RegisterClass<Weapon>();
    cv::RegisterClass<Weapon_Rocket>();
}

}  // namespace

void RegisterGameTypes() {
    // A function-local static is initialised on the first call only, and C++ makes other threads
    // wait meanwhile. If the initialiser throws, it counts as not done and the next call runs it
    // again from the top.
    static const bool done = [] {
        cv::RegisterEngineTypes();
        RegisterGameClasses();
        // The function itself is handed over, not its result, so no game state is read at this
        // point.
        cv::StateDump::Add("game", GameStateJson);
        return true;
    }();
    (void)done;
}

}  // namespace game

/*
 * Each frame this places a boss's marker on the radar by scaling the boss's ground offset from the
 * player, and removes the marker once the boss is gone.
 */
#include "game/monsters/ui_boss_point.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/hud/ui_canvas.h"
#include "game/player/player_controller.h"
#include "game/player/ui_player_move.h"

namespace game {

CV_REGISTER(UI_BossPoint, r) {}

void UI_BossPoint::Start() {
    _Image = GetComponent<cv::Image>();
}

void UI_BossPoint::Update() {
    cv::Transform* boss = _BossTransform;
    if (!boss || boss->IsDestroyed()) {
        cv::Destroy(gameObject());
        return;
    }
    if (!_Image) return;
    cv::Vec3 b = boss->position();
    cv::Vec3 p = PlayerController::_PlayerPos;
    if (cv::Vec3::Distance(b, p) >= 60 || !boss->gameObject()->activeInHierarchy() ||
        !UI_Canvas::_UI_Ladar) {
        // Only the image is switched off, so Update keeps running and can show the marker again.
        _Image->SetEnabled(false);
        return;
    }
    _Image->SetEnabled(true);
    // Radar pixels per world unit: the stick radius / 100.
    float s = UI_PlayerMove::_distance * 0.01f;
    // With a stick radius of 100, s is 1: a boss 30 along x and 40 along z sits 30 right and 40
    // up.
    cv::Vec3 radar = UI_Canvas::_UI_Ladar->transform()->position();
    transform()->SetPosition(radar + cv::Vec3((b.x - p.x) * s, (b.z - p.z) * s, 0));
}

}  // namespace game

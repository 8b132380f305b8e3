#include "game/monsters/monster.h"

#include "engine/core/game_object.h"

namespace game {

CV_REGISTER(Monster, r) {
    r.Field("BoomMonster", &Monster::BoomMonster);
    r.Field("DUMonster", &Monster::DUMonster);
    r.Field("_Joker", &Monster::_Joker);
    r.Field("_NoSlow", &Monster::_NoSlow);
    r.Field("_MonsterLife", &Monster::_MonsterLife);
    r.Field("_MonsterPirce", &Monster::_MonsterPirce);
    r.Field("AttackPower", &Monster::AttackPower);
    r.Field("_PlayerDistance", &Monster::_PlayerDistance);
    r.Field("_hurtEffect", &Monster::_hurtEffect);
    r.Field("BloodPath", &Monster::BloodPath);
    r.Field("_Mouth", &Monster::_Mouth);
    r.Op("setpeedZ", &Monster::setpeedZ);
    r.Op("attack", &Monster::attack);
    r.Op("Todu", &Monster::Todu);
    r.Op("SubMonsterDead", &Monster::SubMonsterDead);
    r.Op("AudioAttack", &Monster::AudioAttack);
    r.Op("AudioStopAttack", &Monster::AudioStopAttack);
    r.Op("Boom", &Monster::Boom);
    r.Op("Fired", &Monster::Fired);
}

void Monster::Start() {}  // look-ups, difficulty scaling, boss marker, animation variety

void Monster::Update() {}  // alive: sound, destination, attack stance, statuses; dead: dissolve

void Monster::FixedUpdate() {}

void Monster::OnTriggerEnter(cv::Collider*) {}  // attack list, blasts, way points, end point

void Monster::OnTriggerStay(cv::Collider*) {}  // slow, smoke, target and fire zones

void Monster::OnTriggerExit(cv::Collider*) {}

void Monster::OnParticleCollision(cv::GameObject*) {}  // fire particles, "Boom" parts

void Monster::setpeedZ(int) {}

void Monster::attack() {}

void Monster::Todu() {}

void Monster::SubMonsterDead() {}

void Monster::AudioAttack() {}

void Monster::AudioStopAttack() {}

void Monster::Hurt(float, cv::Vec3, cv::Vec3) {}

void Monster::ArmorHurt(float, cv::Vec3, cv::Vec3) {}  // trigger "AmorHurt"

void Monster::Boom() {}

void Monster::Fired() {}

bool Monster::inCamera() const {
    return false;
}  // on screen, or within 15 of the player

void Monster::setPsth(cv::Transform*, int) {}

bool Monster::ConntentPlayer() const {
    return false;
}

void Monster::BoomMonsterDead() {}

void Monster::Death(int) {}  // sound, decal, popup, reward, kill count, release one held back

cv::Routine Monster::IdleSound() {
    co_return;
}

}  // namespace game

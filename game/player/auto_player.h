#pragma once
// The bot behind --autoplay: plays a level through the same controls as a player (taps on
// the buttons, a finger on the aim area) and only reads the world to decide. It never calls
// a game operation, so what it does is what a player could do, and a seed replays it.
//
// Its rules, in order, each frame:
//   1. The finish, failed or dead screen is up: lift every finger; the play is over.
//   2. No stage running: lift the aim finger, walk back to the post (where the level put the
//      player, beside the end point) and press "UI_Start" (once a second).
//   3. Hold the box's second gun while it has rounds, else the first (a tap a second at most).
//   4. The clip is empty and rounds are left: press "UI_Reload" (twice a second at most).
//   5. Pick a monster: one within 8 m of the player first, else the one nearest to the end
//      point, preferring those no prop shields. Turn so the muzzle's ray crosses it and hold
//      the aim finger past the rim, which fires. Nearer than 4 m: step back while firing.
//      When every monster is behind cover, walk sideways across the line to the chosen one
//      (turning back every 3 seconds), never farther than 10 m from the post. A hidden target
//      that has not moved in 8 seconds (a lure holds it) is hunted: walk towards it, still
//      sliding sideways round the cover, until something comes into the open.

#include <string>

#include "engine/core/math.h"
#include "engine/input/input_source.h"

namespace cv {
class GameObject;
}

namespace game {

struct AutoPlayStatus {
    int stage = 0;  // stages started
    std::string stages;
    int monsters = 0;  // live
    int lives = 0;
    int money = 0;
    int kills = 0;
    int stars = 0;
};

class AutoPlayer : public cv::InputSource {
  public:
    static constexpr int kAimFinger = 7, kMoveFinger = 8;

    // Prints a progress line every `progressEvery` unscaled seconds (0: never).
    explicit AutoPlayer(double progressEvery = 0) : progress_every_(progressEvery) {}

    void Poll(double now, cv::InputFeed& feed) override;

    // "cleared", "failed" or "dead" once the play is over; empty while it runs.
    const std::string& outcome() const { return outcome_; }
    bool done() const { return !outcome_.empty(); }

    static AutoPlayStatus Status();
    static std::string StatusLine(const AutoPlayStatus& s);

  private:
    static constexpr const char* kSecondGun = "Weapon01";
    static constexpr float kPostReach = 1.5f;  // near enough to the post
    static constexpr float kTooClose = 4;      // a monster nearer than this: step back
    static constexpr double kHuntAfter = 8;    // a hidden target still after this long: go to it
    static constexpr float kLeash = 10;  // farthest it strays from the post to see round cover

    void ChooseWeapon(double now, cv::InputFeed& feed);
    void Aim(cv::Vec2 centre, float radius, cv::Vec2 dir, cv::InputFeed& feed);
    void LiftAim(cv::InputFeed& feed);
    void Walk(cv::Vec2 dir, cv::InputFeed& feed);

    double progress_every_;
    double next_progress_ = 0;
    double next_start_ = 0;
    double next_reload_ = 0;
    double next_turn_ = 0;
    double next_weapon_ = 0;
    double next_watch_ = 0;
    const cv::GameObject* watched_ = nullptr;  // the hidden target, looked at now and then
    cv::Vec3 watched_at_;
    bool hunting_ = false;
    cv::Vec3 post_;  // where the level put the player: beside the end point
    bool has_post_ = false;
    float side_ = -1;
    bool aim_held_ = false, walk_held_ = false;
    std::string outcome_;
};

}  // namespace game

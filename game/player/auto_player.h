#pragma once
// The bot behind --autoplay: plays a level through the same controls as a player (taps on
// the buttons, a finger on the aim area) and only reads the world to decide. It never calls
// a game operation, so what it does is what a player could do, and a seed replays it.
//
// Its rules, in order, each frame:
//   1. The finish, failed or dead screen is up: lift every finger; the play is over.
//   2. No stage running: lift the aim finger and press "UI_Start" (once a second).
//   3. The clip is empty and rounds are left: press "UI_Reload" (twice a second at most).
//   4. Turn to the live monster nearest to the player that no prop shields, and hold the aim
//      finger past the rim, which fires. When every monster is behind cover, aim at the
//      nearest and walk sideways across the line to it (turning back every 3 seconds).

#include <string>

#include "engine/core/math.h"
#include "engine/input/input_source.h"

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
    void Aim(cv::Vec2 centre, float radius, cv::Vec2 dir, cv::InputFeed& feed);
    void LiftAim(cv::InputFeed& feed);
    void Walk(cv::Vec2 dir, cv::InputFeed& feed);

    double progress_every_;
    double next_progress_ = 0;
    double next_start_ = 0;
    double next_reload_ = 0;
    double next_turn_ = 0;
    float side_ = -1;
    bool aim_held_ = false, walk_held_ = false;
    std::string outcome_;
};

}  // namespace game

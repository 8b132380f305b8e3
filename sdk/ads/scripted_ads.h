#pragma once
// The advertising platform for tests: it answers nothing by itself. A test reads what the game
// asked for and answers each load, show, reward and close as it wants, in any order and as
// often as it wants (answers that do not fit an ad's state are dropped by the ad itself).

#include <memory>
#include <vector>

#include "sdk/ads/ads.h"

namespace sdk {

class ScriptedAds : public AdsPlatform {
  public:
    // Holds its ad, as a platform holds an ad while loading it.
    struct LoadCall {
        std::shared_ptr<Ad> ad;
        uint64_t ticket = 0;
        AdRequest request;
    };

    void Initialize(std::function<void()> done) override;
    void Load(const std::shared_ptr<Ad>& ad) override;
    void Show(const std::shared_ptr<Ad>& ad) override;
    void Release(const Ad& ad) override;
    cv::Json StateJson() const override;

    // What the game asked for, oldest first.
    const std::vector<LoadCall>& loads() const { return loads_; }
    int LoadCount(AdFormat f) const;
    int ShowCount(AdFormat f) const;
    int initializeCount() const { return initCount_; }
    int releaseCount() const { return releases_; }

    // The newest ad of the format still waiting for its load answer, or null.
    std::shared_ptr<Ad> Pending(AdFormat f) const;
    // The newest ad of the format asked to show and not yet answered closed, or null.
    std::shared_ptr<Ad> Shown(AdFormat f) const;

    // Answers the newest pending load of the format; false when there is none.
    bool Fill(AdFormat f);
    bool NoFill(AdFormat f, AdError e = {kNoFill, "no fill"});
    // Answers the showing ad of the format: opened, watched to the end (reward), closed.
    bool Watch(AdFormat f, Reward r = {});
    // Opened and closed before the end: no reward.
    bool CloseEarly(AdFormat f);
    bool FailShow(AdFormat f, AdError e = {kNotReady, "could not show"});
    // Runs the initialisation answers asked for so far (queued for the next frame).
    void FinishInitialize();

  private:
    std::vector<LoadCall> loads_;
    std::vector<std::weak_ptr<Ad>> shows_;
    std::vector<std::function<void()>> inits_;
    int initCount_ = 0;
    int releases_ = 0;
};

}  // namespace sdk

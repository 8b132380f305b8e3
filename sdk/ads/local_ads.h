#pragma once
// The advertising platform for desktop players; nothing leaves the machine. A load is answered
// after the load delay, "no fill" at the fill-failure rate (from its own seeded source, so ads
// never move the game's random numbers). A full-screen ad is an overlay drawn in the game over
// everything, kept across scene loads, with a countdown and a close button that works at any
// time; the rewarded kinds earn their reward only when the countdown has run out. A banner is
// a strip at the top or bottom of the screen. The countdowns run on real (unscaled) time.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "sdk/ads/ads.h"
#include "sdk/ads/ads_settings.h"

namespace cv {
class GameObject;
class Text;
class Image;
}  // namespace cv

namespace sdk {

class LocalAds : public AdsPlatform {
  public:
    // Names of the overlay's objects (the close button is what a player or a script taps).
    static constexpr const char* kOverlayName = "UI_AdsOverlay";
    static constexpr const char* kCloseName = "UI_AdsClose";
    static constexpr const char* kBannerName = "UI_AdsBanner";
    static constexpr int kOverlaySorting = 30000;

    LocalAds(LocalAdsOptions options, uint64_t seed);
    ~LocalAds() override;

    void Initialize(std::function<void()> done) override;
    void Load(const std::shared_ptr<Ad>& ad) override;
    void Show(const std::shared_ptr<Ad>& ad) override;
    void Release(const Ad& ad) override;
    void Tick(float realDt) override;
    cv::Json StateJson() const override;

    // The full-screen ad on screen, or null.
    const Ad* showing() const { return showing_.get(); }
    // Seconds of the countdown left (0 once it has run out or with nothing showing).
    float secondsLeft() const;
    // The close button, as a tap would: closes the showing ad.
    void Close();

  private:
    struct PendingLoad {
        std::shared_ptr<Ad> ad;
        uint64_t ticket;
        float left;
    };
    struct Banner {
        std::weak_ptr<Ad> ad;
        cv::Ref<cv::GameObject> strip;
    };
    bool Fills();
    void OpenOverlay(const Ad& ad);
    void UpdateOverlay();
    void CloseOverlay();
    void AddBanner(const std::shared_ptr<Ad>& ad);

    LocalAdsOptions options_;
    uint64_t random_;
    std::vector<std::pair<std::function<void()>, float>> inits_;
    std::vector<PendingLoad> loads_;
    std::vector<Banner> banners_;
    std::shared_ptr<Ad> showing_;
    float shownFor_ = 0;   // seconds since the overlay opened
    float countdown_ = 0;  // seconds the showing ad plays
    bool rewardSent_ = false;
    cv::Ref<cv::GameObject> overlay_;
    cv::Ref<cv::Text> countdownLabel_;
    cv::Ref<cv::Image> progress_;
};

}  // namespace sdk

#pragma once
// Plays a generated video into a texture. Like a real decoder it needs a
// frame to start: the picture exists from the first frame after Play, and a
// raw image can show it from then on. The clock runs on game time and is
// advanced by the AudioSystem.

#include <memory>
#include <vector>

#include "engine/audio/video_clip.h"
#include "engine/core/component.h"

namespace cv {

class Texture;
class Texture2D;

class VideoPlayer : public Component {
    CV_COMPONENT(VideoPlayer)
  public:
    VideoPlayer();
    ~VideoPlayer() override;

    // Changing the clip stops the player and drops the picture.
    std::shared_ptr<const VideoClip> clip;
    bool playOnAwake = true;  // plays each time the player is enabled
    bool isLooping = false;

    // From the start, or on from a pause. Needs a clip.
    void Play();
    void Pause();
    // Back to the start; the picture is dropped.
    void Stop();

    bool isPlaying() const { return state_ == State::Playing; }
    // The frame on show; -1 before the first.
    long frame() const { return frame_; }
    double time() const { return time_; }
    // The picture: null until the first frame after Play, after Stop and after
    // a clip change.
    std::shared_ptr<Texture> texture() const;

    // Enabled players, in creation order.
    static const std::vector<VideoPlayer*>& Active();
    void Advance(double dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    enum class State { Stopped, Playing, Paused };
    void Show(long f);
    void Drop();

    State state_ = State::Stopped;
    double time_ = 0;
    long frame_ = -1;
    std::shared_ptr<const VideoClip> shown_;  // the clip the state belongs to
    std::shared_ptr<Texture2D> picture_;
    uint64_t serial_;
};

}  // namespace cv

/*
 * Steps a video clip along on game time and redraws its texture when the frame number changes.
 * Play only sets the state; the next Advance draws frame 0, and later ones move the clock. The
 * state belongs to shown_, so the methods that change it compare that with clip first and drop
 * everything on a mismatch.
 */
#include "engine/audio/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace cv {

CV_REGISTER(VideoPlayer, r) {
    r.Field("clip", &VideoPlayer::clip);
    r.Field("playOnAwake", &VideoPlayer::playOnAwake);
    r.Field("isLooping", &VideoPlayer::isLooping);
    r.Op("Play", &VideoPlayer::Play);
    r.Op("Pause", &VideoPlayer::Pause);
    r.Op("Stop", &VideoPlayer::Stop);
}

namespace {
std::vector<VideoPlayer*>& active() {
    static std::vector<VideoPlayer*> v;
    return v;
}
uint64_t next_serial = 0;
}  // namespace

VideoPlayer::VideoPlayer() : serial_(++next_serial) {}

VideoPlayer::~VideoPlayer() {
    std::erase(active(), this);
}

const std::vector<VideoPlayer*>& VideoPlayer::Active() {
    return active();
}

void VideoPlayer::OnEnable() {
    auto& v = active();
    auto at =
        std::find_if(v.begin(), v.end(), [&](VideoPlayer* p) { return p->serial_ > serial_; });
    if (std::find(v.begin(), v.end(), this) == v.end()) v.insert(at, this);
    if (playOnAwake && clip) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
    std::erase(active(), this);
}

std::shared_ptr<Texture> VideoPlayer::texture() const {
    // A clip change hides the old picture at once, before Advance gets to drop it.
    if (clip != shown_ || frame_ < 0) return nullptr;
    return picture_;
}

void VideoPlayer::Drop() {
    state_ = State::Stopped;
    time_ = 0;
    frame_ = -1;
    picture_.reset();
    // Marks the change as handled; otherwise each Advance would drop again.
    shown_ = clip;
}

void VideoPlayer::Play() {
    if (clip != shown_) Drop();
    if (!clip) return;
    // A finished video restarts here, while a paused one keeps its time and frame. Setting frame_
    // to -1 makes Advance draw frame 0 anew.
    if (state_ == State::Stopped) {
        time_ = 0;
        frame_ = -1;
    }
    state_ = State::Playing;
}

void VideoPlayer::Pause() {
    if (clip != shown_) Drop();
    if (state_ == State::Playing) state_ = State::Paused;
}

void VideoPlayer::Stop() {
    Drop();
}

void VideoPlayer::Show(long f) {
    // The texture is reused while the size fits, so whoever holds it sees later frames without
    // fetching it again.
    if (!picture_ || picture_->width() != clip->width() || picture_->height() != clip->height())
        picture_ = std::make_shared<Texture2D>(clip->width(), clip->height());
    frame_ = f;
    clip->RenderFrame(f, *picture_);
}

void VideoPlayer::Advance(double dt) {
    if (clip != shown_) Drop();
    // Playing implies a clip: Play refuses null, and a clip set to null since then was dropped
    // above.
    if (state_ != State::Playing) return;
    if (frame_ < 0) {  // the first frame: the picture appears, the clock starts
        Show(0);
        return;
    }
    if (dt > 0) time_ += dt;
    if (time_ >= clip->length()) {
        if (isLooping) {
            // In a 3 s clip, 2.9 + 0.2 wraps to 0.1, which is frame 1 at 15 per second.
            time_ = std::fmod(time_, clip->length());
        } else {
            time_ = clip->length();
            state_ = State::Stopped;  // the last frame stays on show
        }
    }
    // At the very end 3 s times 15 gives 45, one past the last frame, hence the limit of 44.
    long f = std::min(static_cast<long>(time_ * clip->frameRate()), clip->frameCount() - 1);
    if (f != frame_) Show(f);
}

}  // namespace cv

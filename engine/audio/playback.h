#pragma once
// Where a voice is in its clip. The clock is simulated: the audio system
// advances it by game time each frame, so "is playing" holds for exactly the
// clip's length whether or not any sound device exists.

namespace cv {

class AudioClip;

class PlaybackClock {
  public:
    enum class State { Stopped, Playing, Paused };

    // Starts from `from` seconds. A length of 0 or less never plays.
    void Play(double length, bool loop, double from = 0);
    void Stop();
    void Pause();
    void UnPause();
    // Moves on by `dt` seconds. A non-looping voice stops once it reaches its
    // length; a looping one wraps.
    void Advance(double dt);

    State state() const { return state_; }
    bool isPlaying() const { return state_ == State::Playing; }
    double time() const { return time_; }
    void SetTime(double t);
    double length() const { return length_; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }

  private:
    State state_ = State::Stopped;
    double time_ = 0, length_ = 0;
    bool loop_ = false;
};

// Adds `gameSeconds` of `clip`, starting at `from` seconds, into `out` (n
// stereo frames, left and right interleaved) scaled by `left` and `right`. When gameSeconds differs
// from n / rate the sound is stretched, so slow motion plays it slower and lower. A looping voice
// wraps at the clip's end; otherwise it falls silent there.
void MixVoice(const AudioClip& clip, double from, double gameSeconds, bool loop, float left,
              float right, float* out, int n);

}  // namespace cv

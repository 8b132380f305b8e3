#pragma once
// The size of the picture in pixels: the window's drawable size, or 1280 x 720
// when headless. Screen positions are in pixels with the origin at the bottom
// left.

namespace cv {

class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Sizes below 1 are refused (kept at the old value).
    static void SetResolution(int width, int height);

    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

  private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

}  // namespace cv

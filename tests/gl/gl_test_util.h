#pragma once
// A hidden window with a GL 3.3 context for picture tests. Tests skip when no
// display can be opened (scripts/test.sh starts Xvfb when there is none).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_device.h"

namespace cvtest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline std::ostream& operator<<(std::ostream& o, const Rgba& p) {
    return o << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// A picture read back from GL: rows bottom up.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> px;
    Rgba At(int x, int y) const {
        size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    // Mean brightness (0..255) over a square of half-size r around (x, y).
    float Luma(int x, int y, int r = 2) const {
        float sum = 0;
        int n = 0;
        for (int yy = y - r; yy <= y + r; ++yy)
            for (int xx = x - r; xx <= x + r; ++xx) {
                Rgba p = At(xx, yy);
                sum += 0.299f * float(p.r) + 0.587f * float(p.g) + 0.114f * float(p.b);
                ++n;
            }
        return sum / float(n);
    }
};

inline bool Near(Rgba p, Rgba q, int tol = 6) {
    return std::abs(p.r - q.r) <= tol && std::abs(p.g - q.g) <= tol && std::abs(p.b - q.b) <= tol;
}

class GlTest : public ::testing::Test {
  protected:
    static constexpr int kW = 320, kH = 240;

    void SetUp() override {
        std::string err;
        window_ =
            cv::Window::Open({.width = kW, .height = kH, .hidden = true, .vsync = false}, &err);
        if (!window_) GTEST_SKIP() << "no GL window: " << err;
        device_ = std::make_unique<cv::GlDevice>();
    }
    void TearDown() override {
        device_.reset();
        window_.reset();
    }

    Picture Read() const { return {kW, kH, device_->ReadScreen()}; }

    std::unique_ptr<cv::Window> window_;
    std::unique_ptr<cv::GlDevice> device_;
};

// A camera at `pos` turned by `rot` (left-handed world, +Z forward).
inline cv::GlView ViewFrom(cv::Vec3 pos, cv::Quat rot, float fov = 60, float aspect = 4.0f / 3,
                           float zNear = 0.3f, float zFar = 1000) {
    cv::Mat4 flip = cv::Mat4::Scale({1, 1, -1});
    return {flip * cv::Mat4::TRS(pos, rot, cv::Vec3::One()).Inverse(),
            cv::Mat4::Perspective(fov, aspect, zNear, zFar)};
}

struct Geometry {
    std::vector<cv::Vec3> v, n;
    std::vector<uint32_t> i;
};

// A unit cube (-0.5..0.5) with flat faces.
inline Geometry Cube() {
    Geometry g;
    const cv::Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (cv::Vec3 n : axes) {
        cv::Vec3 u = std::abs(n.y) > 0.5f ? cv::Vec3{1, 0, 0} : cv::Vec3{0, 1, 0};
        cv::Vec3 w = cv::Vec3::Cross(n, u);
        auto base = uint32_t(g.v.size());
        for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            g.v.push_back(n * 0.5f + u * (0.5f * float(a)) + w * (0.5f * float(b)));
            g.n.push_back(n);
        }
        g.i.insert(g.i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return g;
}

}  // namespace cvtest

#pragma once
// Layers 0..31 and the matrix of layer pairs that never touch. A layer mask is
// one bit per layer; game code writes masks as plain ints (bit 31 included,
// so ~0 means every layer), and they stay 32-bit unsigned from here on. An
// object on a layer outside 0..31 touches nothing and no query finds it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace cv {

inline constexpr int kLayerCount = 32;

struct LayerMask {
    uint32_t bits = ~0u;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t b) : bits(b) {}
    // From the int masks game code and data use (-1 and ~0 are "every layer").
    static constexpr LayerMask FromInt(int mask) { return LayerMask(static_cast<uint32_t>(mask)); }
    static constexpr LayerMask Everything() { return LayerMask(~0u); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Of(int layer) {
        return IsValidLayer(layer) ? LayerMask(1u << layer) : LayerMask(0u);
    }
    static constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
    constexpr bool Contains(int layer) const {
        return IsValidLayer(layer) && (bits >> layer & 1u) != 0;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

// Which layer pairs collide. Symmetric; every pair collides until told not to.
class LayerMatrix {
  public:
    bool Collides(int a, int b) const {
        if (!LayerMask::IsValidLayer(a) || !LayerMask::IsValidLayer(b)) return false;
        return (rows_[static_cast<size_t>(a)] >> b & 1u) != 0;
    }
    // Out-of-range layers are ignored (returns false).
    bool SetIgnore(int a, int b, bool ignore) {
        if (!LayerMask::IsValidLayer(a) || !LayerMask::IsValidLayer(b)) return false;
        auto set = [ignore](uint32_t& row, int bit) {
            if (ignore)
                row &= ~(1u << bit);
            else
                row |= 1u << bit;
        };
        set(rows_[static_cast<size_t>(a)], b);
        set(rows_[static_cast<size_t>(b)], a);
        return true;
    }
    // Layers that `layer` collides with.
    LayerMask Row(int layer) const {
        return LayerMask::IsValidLayer(layer) ? LayerMask(rows_[static_cast<size_t>(layer)])
                                              : LayerMask::Nothing();
    }
    bool operator==(const LayerMatrix&) const = default;

  private:
    std::array<uint32_t, kLayerCount> rows_ = MakeAll();
    static constexpr std::array<uint32_t, kLayerCount> MakeAll() {
        std::array<uint32_t, kLayerCount> r{};
        for (auto& v : r) v = ~0u;
        return r;
    }
};

}  // namespace cv

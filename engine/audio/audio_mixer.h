#pragma once
// A mixer: a tree of groups, each with a volume in dB, and exposed parameters
// that name a group's volume so game code can set it ("GolbeSound" is
// assets/GolbeSound.json):
//
//   {"groups": [{"name": "Master"},
//               {"name": "Music", "parent": "Master", "volume": -6},
//               {"name": "Effects", "parent": "Master"}],
//    "exposed": {"GolbeVolume": "Master"}}
//
// The first group is the root; each later one names an earlier parent. A
// source routed to a group hears the product of the gains up to the root.
// The mixer is one live shared object per resource path: a SetFloat is heard
// by every source routed through it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/reflection.h"

namespace cv {

class AudioMixer {
  public:
    static constexpr float kSilentDb = -80.0f;  // and below: no sound at all
    static constexpr float kMaxDb = 20.0f;

    // 10^(dB / 20); exactly 0 at kSilentDb and below.
    static float DbToGain(float db);
    // The inverse, with silence at kSilentDb.
    static float GainToDb(float gain);

    static std::shared_ptr<AudioMixer> FromJson(const Json& j, const LoadContext& ctx);
    // The cached mixer of a resource path, writable (throws LoadError when bad).
    static std::shared_ptr<AudioMixer> Load(std::string_view resourcePath) {
        return std::const_pointer_cast<AudioMixer>(Resources::Load<AudioMixer>(resourcePath));
    }
    // A mixer with one root group "Master" and no exposed parameters.
    AudioMixer();

    const std::string& name() const { return name_; }
    // The resource path it was loaded from; the name for mixers made in code.
    const std::string& path() const { return path_; }
    // Adds a group under `parent` (a root when this is the first); false when the
    // name is taken or the parent is unknown.
    bool AddGroup(std::string name, std::string_view parent, float volumeDb = 0);
    // Exposes the volume of `group` as `param`; false when the group is unknown.
    bool Expose(std::string param, std::string_view group);

    // Sets an exposed parameter in dB, clamped to kSilentDb..kMaxDb. False when
    // there is no such parameter or the value is not finite.
    bool SetFloat(std::string_view param, float db);
    // The value of an exposed parameter; false when there is none.
    bool GetFloat(std::string_view param, float& db) const;
    // Back to the value of the data file.
    bool ClearFloat(std::string_view param);

    bool HasGroup(std::string_view group) const { return Find(group) >= 0; }
    // Linear gain of a group with its parents. An empty name means the root;
    // an unknown one is warned about once and treated as the root.
    float GroupGain(std::string_view group) const;

  private:
    struct Group {
        std::string name;
        int parent = -1;
        float volumeDb = 0, fileDb = 0;
    };
    struct Param {
        std::string name;
        int group = 0;
    };
    int Find(std::string_view group) const;
    const Param* FindParam(std::string_view param) const;

    std::string name_ = "AudioMixer";
    std::string path_ = "AudioMixer";
    std::vector<Group> groups_;
    std::vector<Param> params_;
};

// A mixer field in data: its resource path ("Mixers/GolbeSound") or null.
template <>
struct FieldCodec<std::shared_ptr<AudioMixer>> {
    static void Read(const Json& j, std::shared_ptr<AudioMixer>& v, const LoadContext& c) {
        v.reset();
        if (j.is_null()) return;
        if (!j.is_string()) c.Fail("a mixer resource path or null", j);
        v = AudioMixer::Load(j.get<std::string>());
    }
    static Json Write(const std::shared_ptr<AudioMixer>& v) { return v ? Json(v->path()) : Json(); }
};

}  // namespace cv

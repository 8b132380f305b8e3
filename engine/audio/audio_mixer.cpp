/*
 * Holds a tree of volume groups in a flat vector and turns it into linear gains on request. Groups
 * are only appended, each after its parent, so stored indices stay valid and walking up the
 * parents always ends at the root. Parameters hold a group's index, so setting one changes what
 * GroupGain returns for that group and those below it.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "engine/assets/asset_json.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace cv {

float AudioMixer::DbToGain(float db) {
    if (!(db > kSilentDb)) return 0.0f;  // NaN too
    // -6 dB gives about 0.5 and 20 dB gives 10, the largest gain returned.
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float AudioMixer::GainToDb(float gain) {
    // Catches zero, negative and NaN gains, which have no usable logarithm.
    if (!(gain > 0)) return kSilentDb;
    return Clamp(20.0f * std::log10(gain), kSilentDb, kMaxDb);
}

AudioMixer::AudioMixer() {
    groups_.push_back({"Master", -1, 0, 0});
}

int AudioMixer::Find(std::string_view group) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == group) return static_cast<int>(i);
    return -1;
}

const AudioMixer::Param* AudioMixer::FindParam(std::string_view param) const {
    for (const Param& p : params_)
        if (p.name == param) return &p;
    return nullptr;
}

bool AudioMixer::AddGroup(std::string name, std::string_view parent, float volumeDb) {
    if (name.empty() || Find(name) >= 0) return false;
    int p = Find(parent);
    if (p < 0) return false;
    volumeDb = Clamp(volumeDb, kSilentDb, kMaxDb);
    groups_.push_back({std::move(name), p, volumeDb, volumeDb});
    return true;
}

bool AudioMixer::Expose(std::string param, std::string_view group) {
    int g = Find(group);
    // Parameter names are unique, but several may share one group and then set the same volume.
    if (g < 0 || param.empty() || FindParam(param)) return false;
    params_.push_back({std::move(param), g});
    return true;
}

bool AudioMixer::SetFloat(std::string_view param, float db) {
    const Param* p = FindParam(param);
    if (!p || !std::isfinite(db)) return false;
    // Leaves fileDb alone, so ClearFloat can restore the starting volume.
    groups_[p->group].volumeDb = Clamp(db, kSilentDb, kMaxDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view param, float& db) const {
    const Param* p = FindParam(param);
    // On failure db keeps the caller's value.
    if (!p) return false;
    db = groups_[p->group].volumeDb;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view param) {
    const Param* p = FindParam(param);
    if (!p) return false;
    groups_[p->group].volumeDb = groups_[p->group].fileDb;
    return true;
}

float AudioMixer::GroupGain(std::string_view group) const {
    int g = group.empty() ? 0 : Find(group);
    if (g < 0) {
        Log::WarnOnce(
            "mixer-group:" + name_ + ":" + std::string(group),
            "mixer '" + name_ + "' has no group '" + std::string(group) + "'; using its root");
        g = 0;
    }
    float gain = 1.0f;
    // Multiplying gains adds decibels: a group at -6 under a root at -6 gives about 0.25, or -12
    // dB. One silent group on the way up makes the result 0.
    for (; g >= 0; g = groups_[g].parent) gain *= DbToGain(groups_[g].volumeDb);
    return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const Json& j, const LoadContext& ctx) {
    using namespace asset_json;
    RequireObject(j, ctx, {"groups", "exposed"});
    auto m = std::make_shared<AudioMixer>();
    m->name_ = StemOf(ctx);
    m->path_ = ResourcePathOf(ctx);
    // Drops the constructor's "Master" so that the file's first group becomes the root at index 0.
    m->groups_.clear();
    auto gs = j.find("groups");
    if (gs == j.end() || !gs->is_array() || gs->empty())
        ctx.Child("groups").Fail("an array of at least one group", gs == j.end() ? Json() : *gs);
    for (size_t i = 0; i < gs->size(); ++i) {
        const Json& g = (*gs)[i];
        LoadContext at = ctx.Child("groups").Child(i);
        RequireObject(g, at, {"name", "parent", "volume"});
        std::string name = String(g, "name", at, "");
        if (name.empty()) at.Child("name").Fail("a group name", g.value("name", Json()));
        float db = Number(g, "volume", at, 0, kSilentDb, kMaxDb);
        if (i == 0) {
            if (g.contains("parent")) at.Child("parent").Fail("no parent on the root group");
            m->groups_.push_back({name, -1, db, db});
            continue;
        }
        std::string parent = String(g, "parent", at, "");
        if (m->Find(name) >= 0) at.Child("name").Fail("a group name not used before", g["name"]);
        // A missing parent reads as an empty name, which no group here can have, so it fails too.
        // With name and parent both checked, AddGroup's result needs no test.
        if (m->Find(parent) < 0)
            at.Child("parent").Fail("the name of a group listed earlier",
                                    g.value("parent", Json()));
        m->AddGroup(name, parent, db);
    }
    // Read after the groups because Expose looks up each group's index at once.
    if (auto ex = j.find("exposed"); ex != j.end()) {
        LoadContext at = ctx.Child("exposed");
        if (!ex->is_object()) at.Fail("an object of parameter name to group name", *ex);
        for (auto it = ex->begin(); it != ex->end(); ++it) {
            if (!it->is_string() || !m->Expose(it.key(), it->get<std::string>()))
                at.Child(it.key()).Fail("the name of a group of this mixer", *it);
        }
    }
    return m;
}

}  // namespace cv

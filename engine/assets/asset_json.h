#pragma once
// Reading small asset files (sounds, videos, materials, mixers): every key is
// known, every number in range, and a bad value fails with the file, the JSON
// pointer and what was expected.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/reflection.h"

namespace cv::asset_json {

// Fails unless `j` is an object whose keys are all in `allowed`.
void RequireObject(const Json& j, const LoadContext& ctx,
                   std::initializer_list<std::string_view> allowed);

// A number in [lo, hi]; `fallback` when the key is absent.
float Number(const Json& j, std::string_view key, const LoadContext& ctx, float fallback, float lo,
             float hi);
// A number in [lo, hi] that must be present.
float RequiredNumber(const Json& j, std::string_view key, const LoadContext& ctx, float lo,
                     float hi);
int Integer(const Json& j, std::string_view key, const LoadContext& ctx, int fallback, int lo,
            int hi);
std::string String(const Json& j, std::string_view key, const LoadContext& ctx,
                   std::string fallback);

// One of `names`; returns its index. Absent: `fallback` (or a failure when it is -1).
int OneOf(const Json& j, std::string_view key, const LoadContext& ctx,
          const std::vector<std::string_view>& names, int fallback);

// The file stem of the file being loaded ("assets/Sound/Shot.json" -> "Shot").
std::string StemOf(const LoadContext& ctx);
// The resource path of the file being loaded ("<root>/Sound/Shot.json" ->
// "Sound/Shot"); the stem for a file outside the data root.
std::string ResourcePathOf(const LoadContext& ctx);

}  // namespace cv::asset_json

namespace cv {

// An asset field written in data as its resource path (null for none). T needs
// FromJson and path().
template <class T>
struct SharedAssetCodec {
    static void Read(const Json& j, std::shared_ptr<const T>& v, const LoadContext& c) {
        v.reset();
        if (j.is_null()) return;
        if (!j.is_string()) c.Fail("a resource path or null", j);
        v = Resources::Load<T>(j.get<std::string>());
    }
    static Json Write(const std::shared_ptr<const T>& v) { return v ? Json(v->path()) : Json(); }
};

}  // namespace cv

#pragma once
// Enums in data as words: "clearFlags": "solidColor" (the index, 1, reads too).
//
//   enum class LightType { Directional, Point };
//   CV_NAMED_ENUM(LightType, "directional", "point")   // at namespace cv scope
//
// The names follow the enumerators in order, from 0.

#include <iterator>
#include <string>

#include "engine/core/reflection.h"

namespace cv {

template <class E>
struct NamedEnum;

template <class E>
struct NamedEnumCodec {
    static void Read(const Json& j, E& v, const LoadContext& c) {
        const auto& names = NamedEnum<E>::names;
        if (j.is_number_integer()) {  // the index, as other enums are written
            long long i = j.get<long long>();
            if (i >= 0 && i < static_cast<long long>(std::size(names))) {
                v = static_cast<E>(i);
                return;
            }
        }
        if (j.is_string())
            for (size_t i = 0; i < std::size(names); ++i)
                if (j.get<std::string>() == names[i]) {
                    v = static_cast<E>(i);
                    return;
                }
        std::string list;
        for (size_t i = 0; i < std::size(names); ++i) {
            if (i) list += i + 1 == std::size(names) ? " or " : ", ";
            list += '"';
            list += names[i];
            list += '"';
        }
        c.Fail(list, j);
    }
    static Json Write(E v) {
        const auto& names = NamedEnum<E>::names;
        auto i = static_cast<size_t>(v);
        return i < std::size(names) ? Json(names[i]) : Json(static_cast<int>(v));
    }
};

}  // namespace cv

#define CV_NAMED_ENUM(E, ...)                                 \
    template <>                                               \
    struct NamedEnum<E> {                                     \
        static constexpr const char* names[] = {__VA_ARGS__}; \
    };                                                        \
    template <>                                               \
    struct FieldCodec<E> : NamedEnumCodec<E> {}

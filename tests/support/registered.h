#pragma once
// Test components live in the test binary, not in a library with a
// Register...Types() list: each makes itself known by name from a static
// initialiser beside its class table. Use it in place of CV_REGISTER in tests/.

#include "engine/core/reflection.h"

#define CVTEST_REGISTER(Type, r)                                   \
    [[maybe_unused]] static const bool cvtest_listed_##Type = [] { \
        ::cv::RegisterClass<Type>();                               \
        return true;                                               \
    }();                                                           \
    CV_REGISTER(Type, r)

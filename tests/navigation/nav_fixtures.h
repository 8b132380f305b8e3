#pragma once
// Small levels for the navigation tests. Ground at y = 0; settings default
// (radius 0.5, 12 m tiles starting at the level's lowest x and z).

#include "engine/navigation/nav_build_input.h"

namespace cvtest {

// 20 x 20 m floor split by a wall along z at x = 0 that leaves 3 m gaps at
// both ends (|z| > 7), and a tall solid block at (6, z -5).
inline cv::NavMeshBuildInput WallLevel() {
    cv::NavMeshBuildInput in;
    in.AddQuad(-10, -10, 10, 10);
    in.AddBox({0, 1.5f, 0}, {1, 3, 14});
    in.AddBox({6, 2, -5}, {3, 4, 3});
    return in;
}

// Two 8 x 8 m rooms joined by one corridor 4 m wide along x, from x = -2 to 6
// (it crosses the tile edge at x = 2). Room A is x < -2, room B x > 6.
inline cv::NavMeshBuildInput CorridorLevel() {
    cv::NavMeshBuildInput in;
    in.AddQuad(-10, -4, -2, 4);  // room A
    in.AddQuad(-2, -2, 6, 2);    // corridor
    in.AddQuad(6, -4, 14, 4);    // room B
    return in;
}
inline constexpr cv::Vec3 kRoomA{-6, 0, 0};

// CorridorLevel with room A replaced by a 30 x 30 m hall full of pillars, so
// the mesh there has hundreds of polygons and a search over all of it takes
// the crowd several frames. The far corner of the hall is kHallCorner.
inline cv::NavMeshBuildInput PillarHallLevel() {
    cv::NavMeshBuildInput in;
    in.AddQuad(-32, -15, -2, 15);
    for (float x = -30; x < -3; x += 2.5f)
        for (float z = -13.5f; z < 14; z += 2.5f) in.AddBox({x, 1, z}, {0.6f, 2, 0.6f}, 30);
    in.AddQuad(-2, -2, 6, 2);
    in.AddQuad(6, -4, 14, 4);
    return in;
}
inline constexpr cv::Vec3 kHallCorner{-31, 0, -14};
inline constexpr cv::Vec3 kRoomB{10, 0, 0};

}  // namespace cvtest

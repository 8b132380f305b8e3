#include "engine/core/world.h"

int main() {
    cv::World world;
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);
    return 0;
}

// The test binary's entry point: the libraries' classes are known by name before
// any test runs, as in the game. (Test components list themselves: registered.h.)

#include <gtest/gtest.h>

#include "game/register_game_types.h"

int main(int argc, char** argv) {
    game::RegisterGameTypes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

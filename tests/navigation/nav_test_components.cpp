/*
 * Registers the NavDriver test component with an empty registration body.
 */
#include "tests/navigation/nav_test_components.h"
#include "tests/support/registered.h"

namespace cvtest {

CVTEST_REGISTER(NavDriver, r) {}

}  // namespace cvtest

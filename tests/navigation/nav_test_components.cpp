#include "tests/navigation/nav_test_components.h"

namespace cvtest {

CV_REGISTER(NavDriver, r) {}

}  // namespace cvtest

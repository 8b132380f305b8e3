#include "tests/ui/ui_test_util.h"

namespace cvtest {
CV_REGISTER(PointerProbe, r) {}
}  // namespace cvtest

#include "tests/core/test_components.h"

namespace cvtest {

CV_REGISTER(Probe, r) {
    r.Field("hits", &Probe::hits);
    r.Field("power", &Probe::power);
    r.Field("label", &Probe::label);
    r.Field("target", &Probe::target);
    r.Field("points", &Probe::points);
    r.Op("Boom", &Probe::Boom);
    r.Op("Hurt", &Probe::Hurt);
    r.Op("Say", &Probe::Say);
}

CV_REGISTER(Counter, r) {
    r.Op("Boom", &Counter::Boom);
}
CV_REGISTER(Chain, r) {
    r.Field("next", &Chain::next);
}
CV_REGISTER(Runaway, r) {}

}  // namespace cvtest

/*
 * Registers the test components' fields and operations under the names that SendMessage calls use.
 * Counter offers only Boom, so "Hurt" passes it over; Runaway registers no members.
 */
#include "tests/core/test_components.h"
#include "tests/support/registered.h"

namespace cvtest {

CVTEST_REGISTER(Probe, r) {
    r.Field("hits", &Probe::hits);
    r.Field("power", &Probe::power);
    r.Field("label", &Probe::label);
    r.Field("target", &Probe::target);
    r.Field("points", &Probe::points);
    r.Op("Boom", &Probe::Boom);
    r.Op("Hurt", &Probe::Hurt);
    r.Op("Say", &Probe::Say);
}

CVTEST_REGISTER(Counter, r) {
    r.Op("Boom", &Counter::Boom);
}
CVTEST_REGISTER(Chain, r) {
    r.Field("next", &Chain::next);
}
CVTEST_REGISTER(Runaway, r) {}

}  // namespace cvtest

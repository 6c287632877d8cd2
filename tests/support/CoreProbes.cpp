/*
 * Registers the two probe components with the engine, publishes Probe's fields and methods under
 * string names, and holds the journal.
 */
#include "support/CoreProbes.h"

namespace testsupport {

// Entries outlive the probes that wrote them and pile up until a caller clears the list.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

}  // namespace testsupport

namespace testsupport {
ENGINE_REGISTER_COMPONENT(Probe)
ENGINE_REGISTER_COMPONENT(CorePauseProbe)

void Probe::reflect(engine::TypeBuilder<Probe>& t) {
  t.field("label", &Probe::label)
      .field("value", &Probe::value)
      .field("speed", &Probe::speed)
      .field("flag", &Probe::flag)
      .field("other", &Probe::other)
      .field("peer", &Probe::peer)
      .field("numbers", &Probe::numbers)
      .field("onPoke", &Probe::onPoke)
      .method("Tick", &Probe::Tick)
      .method("Add", &Probe::Add)
      .method("Say", &Probe::Say)
      .method("Fail", &Probe::Fail);
}
}  // namespace testsupport

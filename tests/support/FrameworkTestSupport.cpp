/*
 * Registers Recorder and exposes Note by name to scene call lists.
 */
#include "support/FrameworkTestSupport.h"

namespace testsupport {

ENGINE_REGISTER_COMPONENT(Recorder)

void Recorder::reflect(engine::TypeBuilder<Recorder>& t) { t.method("Note", &Recorder::Note); }

}  // namespace testsupport

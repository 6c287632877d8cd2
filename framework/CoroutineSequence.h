#pragma once
// One step of a chain of delayed actions: a routine (Behaviour) that waits for something and
// then runs `action`. Steps are held by shared_ptr; a running Behaviour keeps its step alive,
// so a step made with std::make_shared may be dropped by its maker at once. A step owned
// otherwise must outlive its routine.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace Kestrum {

class CoroutineSequence : public std::enable_shared_from_this<CoroutineSequence> {
 public:
  std::function<void()> action;

  virtual ~CoroutineSequence() = default;
  /// The routine of this step: wait, then run `action` once.
  virtual engine::Routine Behaviour() = 0;

 protected:
  CoroutineSequence() = default;
  explicit CoroutineSequence(std::function<void()> a) : action(std::move(a)) {}
  /// Shared ownership of this step when it has any (null otherwise).
  std::shared_ptr<CoroutineSequence> keepAlive() { return weak_from_this().lock(); }
};

using Sequences = std::vector<std::shared_ptr<CoroutineSequence>>;

}  // namespace Kestrum

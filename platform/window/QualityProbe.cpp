/*
 * Each level takes 60 calls, 20 skipped and 40 averaged, before it is kept or the next one down
 * starts afresh.
 */
#include "platform/window/QualityProbe.h"

namespace engine {

void QualityProbe::frame(float seconds) {
  if (done_) return;
  if (++seen_ <= kSettleFrames) return;
  total_ += seconds;
  if (seen_ < kSettleFrames + kTimedFrames) return;
  double average = total_ / kTimedFrames;
  if (average <= kBudget || level_ == 0) {
    done_ = true;
    return;
  }
  --level_;
  seen_ = 0;
  total_ = 0;
}

}  // namespace engine

#pragma once
// Progress of an asynchronous scene load: progress runs from 0 to 1; isDone turns true in the
// frame the new scene becomes active.
#include <string>

namespace engine {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  void setProgress(float p) { progress_ = p; }
  void markDone() {
    progress_ = 1.0f;
    done_ = true;
  }
  /// The load failed (the error was logged); isDone is true so that waiters go on.
  void markFailed(std::string error) {
    error_ = std::move(error);
    failed_ = true;
    done_ = true;
  }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

 private:
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  std::string error_;
};

}  // namespace engine

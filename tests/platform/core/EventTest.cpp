#include <gtest/gtest.h>

#include "platform/core/Event.h"

using engine::Event;

namespace {

struct Listener {
  Event<>* event = nullptr;
  std::vector<std::string>* log = nullptr;
  std::string name;
  void OnFire() { log->push_back(name); }
  void OnFireOnce() {
    log->push_back(name);
    event->remove(this, &Listener::OnFireOnce);
  }
};

TEST(Events, RaiseInAttachmentOrderWithDuplicatesAndSelfRemoval) {
  Event<> e;
  std::vector<std::string> log;
  Listener a{&e, &log, "a"}, b{&e, &log, "b"}, c{&e, &log, "c"};
  e.add(&a, &Listener::OnFire);
  e.add(&b, &Listener::OnFireOnce);
  e.add(&c, &Listener::OnFire);
  e.add(&a, &Listener::OnFire);  // a second attachment is called a second time
  e.raise();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "a"}));
  log.clear();
  e.raise();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "a"}));
  e.remove(&a, &Listener::OnFire);  // one attachment only
  log.clear();
  e.raise();
  EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));
  EXPECT_EQ(e.count(&a, &Listener::OnFire), 1);
}

TEST(Events, ListenerAddedDuringARaiseIsCalledFromTheNextRaise) {
  Event<int> e;
  std::vector<int> seen;
  int key = 0;
  e.add(&key, [&](int v) {
    seen.push_back(v);
    e.add(&seen, [&](int w) { seen.push_back(100 + w); });
  });
  e.raise(1);
  EXPECT_EQ(seen, std::vector<int>{1});
  e.raise(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

}  // namespace

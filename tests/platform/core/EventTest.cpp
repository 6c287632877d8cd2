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

// Every attachment in place when a raise begins is called once in it, also when another listener
// detaches it first; a detached one is not called from the next raise on.
TEST(Events, ListenerDetachedByAnotherDuringARaiseIsStillCalledInThatRaise) {
  Event<> e;
  std::vector<std::string> log;
  Listener b{&e, &log, "b"}, c{&e, &log, "c"};
  int first = 0;
  e.add(&first, [&] {
    log.push_back("a");
    e.remove(&b, &Listener::OnFire);  // later in the list
    e.remove(&first);                 // itself, already running
  });
  e.add(&b, &Listener::OnFire);
  e.add(&c, &Listener::OnFire);
  e.raise();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  log.clear();
  e.raise();
  EXPECT_EQ(log, std::vector<std::string>{"c"});
  EXPECT_EQ(e.count(), 1);
}

// A raise from inside a listener sees the list as it is then; the outer raise still calls each
// attachment it began with, once.
TEST(Events, NestedRaiseSkipsWhatWasDetachedBeforeItBegan) {
  Event<> e;
  std::vector<std::string> log;
  Listener b{&e, &log, "b"};
  int first = 0;
  bool nested = false;
  e.add(&first, [&] {
    log.push_back("a");
    if (nested) return;
    nested = true;
    e.remove(&b, &Listener::OnFire);
    e.raise();  // b was detached before this raise began
  });
  e.add(&b, &Listener::OnFire);
  e.raise();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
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

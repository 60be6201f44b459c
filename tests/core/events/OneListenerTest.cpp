/*
 * Tests a handler list that holds each handler at most once and may be changed while it is being
 * walked. Removing or re-adding a handler leaves an empty slot, so positions stay stable under a
 * running walk, and a walk that completes closes the holes. The tests therefore compare the live
 * handlers with the slots still kept, and the calls of one walk with those of the next. Handler
 * equality is tested first, since finding a handler again depends on it.
 */
#include "core/events/OneListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/support/HandlerProbe.h"

namespace Game::Core {
namespace {

using Testing::HandlerProbe;
using Journal = std::vector<std::string>;

struct Listeners {
  Journal journal;
  HandlerProbe a{"A", journal}, b{"B", journal}, c{"C", journal}, d{"D", journal};
  OneListener<> list;

  // Runs one Invoke and returns a copy of the calls it made. A handler's runtime_error ends the
  // walk and is recorded as "!", so failing cases can be compared as plain lists too.
  Journal Walk() {
    journal.clear();
    try {
      list.Invoke();
    } catch (const std::runtime_error&) {
      journal.push_back("!");
    }
    return journal;
  }
  // Counts empty slots as well, unlike Count(), so the difference between the two is the number of
  // holes.
  std::size_t Slots() const { return static_cast<std::size_t>(std::distance(list.begin(), list.end())); }
};

TEST(DelegateTest, EqualWhenTheyCallTheSameMethodOnTheSameObject) {
  Journal journal;
  HandlerProbe a{"A", journal}, b{"B", journal};
  EXPECT_EQ(Handler::Of<&HandlerProbe::Handle>(&a), Handler::Of<&HandlerProbe::Handle>(&a));
  EXPECT_FALSE(Handler::Of<&HandlerProbe::Handle>(&a) == Handler::Of<&HandlerProbe::Handle>(&b));

  struct Base {
    virtual ~Base() = default;
    void Run() {}
    void Other() {}
    int padding = 0;
  };
  // Being the first base and having data of its own, Extra pushes the Base part of Derived to a
  // different address. Equality then holds only if the pointer is converted to Base before it is
  // stored.
  struct Extra {
    virtual ~Extra() = default;
    int more = 0;
  };
  struct Derived : Extra, Base {};
  Derived derived;
  // The same object seen through a base at another address still makes the same handler.
  EXPECT_EQ(Handler::Of<&Base::Run>(&derived), Handler::Of<&Base::Run>(static_cast<Base*>(&derived)));
  EXPECT_FALSE(Handler::Of<&Base::Run>(&derived) == Handler::Of<&Base::Other>(&derived));
  EXPECT_FALSE(static_cast<bool>(Handler()));
}

TEST(OneListenerTest, ReAddingMovesToTheEndAndLeavesAHoleUntilTheNextInvoke) {
  Listeners l;
  l.list.Add(l.a.handler());
  l.list.Add(l.b.handler());
  // The slots are now hole, B, A: the old entry was emptied and a new one appended. Count() sees
  // two handlers, and the walk closes the hole.
  l.list.Add(l.a.handler());
  EXPECT_EQ(l.list.Count(), 2);
  EXPECT_EQ(l.Slots(), 3u);
  EXPECT_FALSE(static_cast<bool>(*l.list.begin()));
  EXPECT_EQ(l.Walk(), (Journal{"B", "A"}));
  EXPECT_EQ(l.Slots(), 2u);
}

TEST(OneListenerTest, AddingTheOnlyHandlerAgainOrRemovingAStrangerChangesNothing) {
  Listeners l;
  l.list.Add(l.a.handler());
  // The handler is already the last one, so adding it again neither moves it nor leaves a hole.
  l.list.Add(l.a.handler());
  l.list.Remove(l.b.handler());
  EXPECT_EQ(l.list.Count(), 1);
  EXPECT_EQ(l.Slots(), 1u);
  EXPECT_TRUE(l.list.Contains(l.a.handler()));
  EXPECT_FALSE(l.list.Contains(l.b.handler()));
}

TEST(OneListenerTest, InvokeOnAListOfHolesCallsNothingAndKeepsTheHoles) {
  Listeners l;
  l.list.Add(l.a.handler());
  l.list.Add(l.b.handler());
  l.list.Remove(l.a.handler());
  l.list.Remove(l.b.handler());
  // With no live handler the walk does not tidy up either, so two slots remain while the count is
  // zero.
  EXPECT_TRUE(l.Walk().empty());
  EXPECT_EQ(l.list.Count(), 0);
  EXPECT_EQ(l.Slots(), 2u);
}

// Changes made by a handler while the list walks A, B, C: what that walk calls, what the next walk
// calls, and how many slots the list keeps in between.
struct ReentrancyCase {
  const char* name;
  std::function<void(Listeners&)> arrange;
  Journal firstWalk;
  Journal secondWalk;
  std::size_t slotsBetween;
};

TEST(OneListenerTest, HandlersChangingTheListWhileItWalks) {
  // A walk covers only the slots present at its start. When A re-adds C, the slots become A, B,
  // hole, C: the hole is passed over, the new C lies beyond the end, and closing up leaves three.
  const std::vector<ReentrancyCase> cases = {
      {"A removes itself",
       [](Listeners& l) { l.a.Once([&l] { l.list.Remove(l.a.handler()); }); },
       {"A", "B", "C"}, {"B", "C"}, 2},
      {"A removes B before its turn",
       [](Listeners& l) { l.a.Once([&l] { l.list.Remove(l.b.handler()); }); },
       {"A", "C"}, {"A", "C"}, 2},
      {"B removes A after its turn",
       [](Listeners& l) { l.b.Once([&l] { l.list.Remove(l.a.handler()); }); },
       {"A", "B", "C"}, {"B", "C"}, 2},
      {"A adds D, which waits for the next walk",
       [](Listeners& l) { l.a.Once([&l] { l.list.Add(l.d.handler()); }); },
       {"A", "B", "C"}, {"A", "B", "C", "D"}, 4},
      {"A re-adds C before its turn: C is skipped in this walk",
       [](Listeners& l) { l.a.Once([&l] { l.list.Add(l.c.handler()); }); },
       {"A", "B"}, {"A", "B", "C"}, 3},
      {"C re-adds A after its turn: A is not called twice",
       [](Listeners& l) { l.c.Once([&l] { l.list.Add(l.a.handler()); }); },
       {"A", "B", "C"}, {"B", "C", "A"}, 3},
      {"A removes all, which ends the walk",
       [](Listeners& l) { l.a.Once([&l] { l.list.RemoveAll(); }); },
       {"A"}, {}, 0},
      {"A removes itself and B fails: the walk ends and the hole stays for the next walk",
       [](Listeners& l) {
         l.a.Once([&l] { l.list.Remove(l.a.handler()); });
         // The exception skips the closing of holes, so hole, B, C still takes three slots. The
         // next walk calls B and C and shrinks the list to two.
         l.b.FailNext(1);
       },
       {"A", "B", "!"}, {"B", "C"}, 3},
  };
  for (const ReentrancyCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    Listeners l;
    l.list.Add(l.a.handler());
    l.list.Add(l.b.handler());
    l.list.Add(l.c.handler());
    testCase.arrange(l);
    EXPECT_EQ(l.Walk(), testCase.firstWalk);
    EXPECT_EQ(l.Slots(), testCase.slotsBetween);
    EXPECT_EQ(l.Walk(), testCase.secondWalk);
    // No second walk fails, so each must leave a list without holes.
    EXPECT_EQ(l.Slots(), static_cast<std::size_t>(l.list.Count()));
  }
}

TEST(OneListenerTest, ArgumentsReachEveryHandler) {
  Journal journal;
  HandlerProbe a{"A", journal}, b{"B", journal};
  OneListener<int> list;
  list.Add(a.valueHandler());
  list.Add(b.valueHandler());
  list.Invoke(7);
  EXPECT_EQ(journal, (Journal{"A7", "B7"}));
}

}  // namespace
}  // namespace Game::Core

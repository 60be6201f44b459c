/*
 * Pins down the multicast behaviour of Action: subscription order, duplicate subscriptions, and
 * what happens when handlers change the list, raise it again or throw in the middle of a raise.
 * Each probe logs its name before it runs its one-time step or fails, so the journal shows exactly
 * how far a raise got. The last test covers SafeInvoke, which can pass a handler's exception to an
 * error callback.
 */
#include "core/events/Action.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/ActionExtentions.h"
#include "core/support/HandlerProbe.h"

namespace Game::Core {
namespace {

using Testing::HandlerProbe;
using Journal = std::vector<std::string>;

TEST(ActionTest, CallsInSubscriptionOrderAndTakesAwayTheLastSubscription) {
  Journal journal;
  HandlerProbe a{"A", journal}, b{"B", journal};
  Action<> action;
  action += a.handler();
  action += b.handler();
  action += a.handler();
  action.Invoke();
  EXPECT_EQ(journal, (Journal{"A", "B", "A"}));

  journal.clear();
  // A fresh handler for the same probe compares equal to the subscribed one. The search runs from
  // the end, so A, B, A becomes A, B.
  action -= a.handler();
  action.Invoke();
  EXPECT_EQ(journal, (Journal{"A", "B"}));
  EXPECT_EQ(action.Count(), 2);
}

TEST(ActionTest, RemovalsDuringARaiseDoNotDisturbIt) {
  Journal journal;
  HandlerProbe a{"A", journal}, b{"B", journal}, c{"C", journal}, d{"D", journal};
  Action<> action;
  action += a.handler();
  action += b.handler();
  action += c.handler();
  // A takes itself away and adds D; B takes away C, whose turn has not come.
  a.Once([&] {
    action -= a.handler();
    action += d.handler();
  });
  b.Once([&] { action -= c.handler(); });
  action.Invoke();
  // C is skipped because it was removed before its turn, and D waits because it was added during
  // the raise. That leaves B, D for the next one.
  EXPECT_EQ(journal, (Journal{"A", "B"}));

  journal.clear();
  action.Invoke();
  EXPECT_EQ(journal, (Journal{"B", "D"}));
  EXPECT_EQ(action.Count(), 2);
}

TEST(ActionTest, ANestedRaiseLeavesTheOuterWalkIntact) {
  Journal journal;
  HandlerProbe a{"A", journal}, b{"B", journal}, c{"C", journal};
  Action<> action;
  action += a.handler();
  action += b.handler();
  action += c.handler();
  a.Once([&] {
    action -= a.handler();
    action.Invoke();
  });
  // A logs itself and then raises again: the inner walk gives B, C, and the outer one resumes with
  // its own B, C.
  action.Invoke();
  // The inner raise must not close the hole under the outer walk, which would call C twice or skip it.
  EXPECT_EQ(journal, (Journal{"A", "B", "C", "B", "C"}));
}

TEST(ActionTest, AFailingHandlerEndsTheRaiseAndTheNextRaiseWorks) {
  Journal journal;
  HandlerProbe a{"A", journal}, b{"B", journal};
  Action<> action;
  action += a.handler();
  action += b.handler();
  // The failure lasts for one call and leaves both subscriptions in place, so the second raise is
  // complete.
  a.FailNext(1);
  EXPECT_THROW(action.Invoke(), std::runtime_error);
  EXPECT_EQ(journal, (Journal{"A"}));
  journal.clear();
  action.Invoke();
  EXPECT_EQ(journal, (Journal{"A", "B"}));
}

struct ErrorSink {
  std::vector<std::string> errors;
  void Take(const std::exception& error) { errors.emplace_back(error.what()); }
};

TEST(ActionExtentionsTest, SafeInvoke) {
  Journal journal;
  HandlerProbe a{"A", journal};
  ErrorSink sink;
  auto toSink = ActionExtentions::ExceptionAction::Of<&ErrorSink::Take>(&sink);

  // Raising an action without subscribers does nothing, with or without an error callback.
  Action<int> nobody;
  ActionExtentions::SafeInvoke(nobody, 1);
  ActionExtentions::SafeInvoke(nobody, 1, toSink);

  Action<int> withValue;
  withValue += a.valueHandler();
  ActionExtentions::SafeInvoke(withValue, 5);
  EXPECT_EQ(journal, (Journal{"A5"}));

  Action<> failing;
  failing += a.handler();
  a.FailNext(1);
  // Without a callback the exception reaches the caller; with one it goes to the sink and the call
  // returns normally.
  EXPECT_THROW(ActionExtentions::SafeInvoke(failing), std::runtime_error);
  a.FailNext(1);
  ActionExtentions::SafeInvoke(failing, toSink);
  EXPECT_EQ(sink.errors, (std::vector<std::string>{"A failed"}));
  // Without a handler for it the error is not swallowed.
  a.FailNext(1);
  EXPECT_THROW(ActionExtentions::SafeInvoke(failing, ActionExtentions::ExceptionAction()), std::runtime_error);
}

}  // namespace
}  // namespace Game::Core

/*
 * Exercises an event that calls free functions, member functions and lambdas with the raised
 * value. Handlers write short strings into a log, and the tests compare that log with the call
 * order they expect. Handlers reach the log by pointer or reference; the running test owns it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Event.h"

using namespace engine;

namespace {
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};
// Set by the test before it raises, because a free function has no object through which to reach
// the log.
std::vector<std::string>* g_log = nullptr;
void FreeHandler(int v) { g_log->push_back("free" + std::to_string(v)); }
}  // namespace

TEST(Event, CallsSubscriptionsInOrderAndNothingWithoutSubscribers) {
    Event<int> e;
    e.Invoke(1);  // no subscribers: nothing happens
    std::vector<std::string> log;
    g_log = &log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&FreeHandler);
    e.Subscribe(&b, &Listener::OnValue);
    EventToken t = e.Subscribe([&](int v) { log.push_back("lambda" + std::to_string(v)); });
    e.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a7", "free7", "b7", "lambda7"}));
    log.clear();
    e.Unsubscribe(t);
    e.Unsubscribe(&FreeHandler);
    e.Unsubscribe(&a, &Listener::Other);  // not subscribed: nothing changes
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
}

TEST(Event, RaiseCallsOnlySubscriptionsPresentWhenItBegan) {
    Event<int> e;
    std::vector<std::string> log;
    Listener late{&log, "late"};
    Listener b{&log, "b"};
    // This handler adds late and removes b while the raise is running, yet that raise still logs
    // b1 and nothing from late.
    e.Subscribe([&](int) {
        log.push_back("first");
        e.Subscribe(&late, &Listener::OnValue);
        e.Unsubscribe(&b, &Listener::OnValue);
    });
    e.Subscribe(&b, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "b1"}));
    log.clear();
    // The changes made during the first raise now count: late is called and b is gone.
    e.Invoke(2);
    EXPECT_EQ(log[0], "first");
    EXPECT_EQ(log[1], "late2");
}

TEST(Event, UnsubscribeRemovesTheMostRecentOfTwoEqualSubscriptions) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Unsubscribe(&a, &Listener::OnValue);
    EXPECT_EQ(e.SubscriberCount(), 2u);
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a3", "b3"})) << "the earlier subscription of a stays first";
    // Same target, other handler: a different subscription.
    e.Subscribe(&a, &Listener::Other);
    // The list is now a.OnValue, b.OnValue, a.Other. Only the first entry matches both target and
    // handler, so b4 precedes aother4.
    e.Unsubscribe(&a, &Listener::OnValue);
    log.clear();
    e.Invoke(4);
    EXPECT_EQ(log, (std::vector<std::string>{"b4", "aother4"}));
}

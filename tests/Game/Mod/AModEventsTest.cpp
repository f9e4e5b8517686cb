// The mod event bus: order of the listeners, subscribing and unsubscribing
// while an event is fired, the listener limit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Mod/AModEvents.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Declared ahead because the two structs refer to each other: a listener points to its recorder,
// and the recorder's action takes a listener.
struct Recorder;

// Its address is the user data of a subscription, so it must stay where it is for as long as
// events can reach it.
struct Listener
{
  Recorder* m_pRecorder;
  std::string m_oName;
};

// The action runs inside the listener's call, which lets a test change the bus or fire again in
// the middle of a fire.
struct Recorder
{
  std::vector<std::string> m_aCalls;
  // What a listener does when it is called, by name.
  std::function<void(Listener&)> m_fnAction;
};

// The call is noted before the action runs, so entries from a nested fire come after the entry of
// the listener that started it. "+" stands for loading and "-" for not loading.
void OnEvent(ModEvent::ALoadScreen::LoadingChanged* a_pEvent, void* a_pUserData)
{
  Listener& rListener = *static_cast<Listener*>(a_pUserData);
  rListener.m_pRecorder->m_aCalls.push_back(rListener.m_oName + (a_pEvent->bLoading ? "+" : "-"));
  if (rListener.m_pRecorder->m_fnAction) rListener.m_pRecorder->m_fnAction(rListener);
}

// A listener by the untyped form: the payload comes as a pointer to void.
void OnEventUntyped(void* a_pPayload, void* a_pUserData)
{
  // The cast fits only the LoadingChanged payload, so this callback may be subscribed to that
  // event alone.
  OnEvent(static_cast<ModEvent::ALoadScreen::LoadingChanged*>(a_pPayload), a_pUserData);
}

class AModEventsTest : public ::testing::Test
{
protected:
  // The bus is static and shared by the tests of the process. Clearing it on both sides keeps
  // pointers to a finished fixture's listeners out of the next test.
  void SetUp() override { AModEvents::Reset(); }
  void TearDown() override { AModEvents::Reset(); }

  void Fire(bool a_bLoading)
  {
    // The payload lives on the stack for the length of the fire, so a listener may not keep the
    // pointer.
    ModEvent::ALoadScreen::LoadingChanged oEvent{a_bLoading};
    AModEvents::Fire(oEvent);
  }

  Recorder m_oRecorder;
  Listener m_oA{&m_oRecorder, "a"};
  Listener m_oB{&m_oRecorder, "b"};
  Listener m_oC{&m_oRecorder, "c"};
};

TEST_F(AModEventsTest, ListenersAreCalledInSubscriptionOrderWithThePayload)
{
  EXPECT_FALSE(AModEvents::HasListeners(AModEventId_ALoadScreen_LoadingChanged));
  // The typed form names no event id; the event follows from the payload type of the callback.
  EXPECT_TRUE(AModEvents::Subscribe(&OnEvent, &m_oA));
  EXPECT_TRUE(AModEvents::Subscribe(&OnEvent, &m_oB));
  // The same callback and user data may be subscribed twice, and are then called twice in each
  // fire.
  EXPECT_TRUE(AModEvents::Subscribe(&OnEvent, &m_oA));
  Fire(true);
  Fire(false);
  EXPECT_EQ(m_oRecorder.m_aCalls, (std::vector<std::string>{"a+", "b+", "a+", "a-", "b-", "a-"}));

  // The first of two equal subscriptions goes.
  EXPECT_TRUE(AModEvents::Unsubscribe(&OnEvent, &m_oA));
  // c was not subscribed, so there is nothing to remove. Callback and user data must both match.
  EXPECT_FALSE(AModEvents::Unsubscribe(&OnEvent, &m_oC));
  m_oRecorder.m_aCalls.clear();
  Fire(true);
  EXPECT_EQ(m_oRecorder.m_aCalls, (std::vector<std::string>{"b+", "a+"}));
  EXPECT_EQ(AModEvents::GetEvent(AModEventId_ALoadScreen_LoadingChanged).iNumListeners, 2);
  // Other events are untouched.
  EXPECT_FALSE(AModEvents::HasListeners(AModEventId_AGUI2_PostRender));
}

TEST_F(AModEventsTest, TypedAndUntypedListenersKeepTheirOwnCallsWhenTheListIsCompacted)
{
  // Typed and untyped entries are mixed, and a goes first so that the others move up. Each must
  // keep its own way of being called when it moves.
  EXPECT_TRUE(AModEvents::Subscribe(&OnEvent, &m_oA));
  EXPECT_TRUE(AModEvents::Subscribe(AModEventId_ALoadScreen_LoadingChanged, &OnEventUntyped, &m_oB));
  EXPECT_TRUE(AModEvents::Subscribe(&OnEvent, &m_oC));
  EXPECT_TRUE(AModEvents::Unsubscribe(&OnEvent, &m_oA));
  Fire(true);
  EXPECT_EQ(m_oRecorder.m_aCalls, (std::vector<std::string>{"b+", "c+"}));
  EXPECT_TRUE(AModEvents::Unsubscribe(AModEventId_ALoadScreen_LoadingChanged, &OnEventUntyped, &m_oB));
  Fire(false);
  // The record was not cleared, so the two calls of the first fire are still in front.
  EXPECT_EQ(m_oRecorder.m_aCalls, (std::vector<std::string>{"b+", "c+", "c-"}));
}

TEST_F(AModEventsTest, UnsubscribingDuringAFireSkipsTheListenerAndRemovesItAfterTheOutermostFire)
{
  AModEvents::Subscribe(&OnEvent, &m_oA);
  AModEvents::Subscribe(&OnEvent, &m_oB);
  AModEvents::Subscribe(&OnEvent, &m_oC);
  bool bNested = false;
  m_oRecorder.m_fnAction = [&](Listener& rListener) {
    if (rListener.m_oName != "a") return;
    // a takes c (not yet called) and itself out, then fires again inside.
    AModEvents::Unsubscribe(&OnEvent, &m_oC);
    AModEvents::Unsubscribe(&OnEvent, &m_oA);
    // Both removed listeners still take up their places: moving entries now would upset the loop
    // that is calling a.
    EXPECT_EQ(AModEvents::GetEvent(AModEventId_ALoadScreen_LoadingChanged).iNumListeners, 3);
    if (!bNested)
    {
      bNested = true;
      // In the inner fire a and c are already dead, so b alone is called.
      Fire(false);
      // Still not compacted: the outer fire goes on.
      EXPECT_EQ(AModEvents::GetEvent(AModEventId_ALoadScreen_LoadingChanged).iNumListeners, 3);
    }
  };
  Fire(true);
  // a+ from the outer fire, b- from the inner one, then b+ as the outer fire goes on past a; c is
  // never reached.
  EXPECT_EQ(m_oRecorder.m_aCalls, (std::vector<std::string>{"a+", "b-", "b+"}));
  const AModEvents::Event& rEvent = AModEvents::GetEvent(AModEventId_ALoadScreen_LoadingChanged);
  EXPECT_EQ(rEvent.iNumListeners, 1);
  EXPECT_EQ(rEvent.iFireDepth, 0);
  EXPECT_FALSE(rEvent.bHasDeadListeners);
  // Once the depth is back to 0 the list is compacted, and b moves from the second place to the
  // first.
  EXPECT_EQ(rEvent.aListeners[0].pUserData, &m_oB);
}

TEST_F(AModEventsTest, ListenersSubscribedDuringAFireAreCalledInTheSameFire)
{
  AModEvents::Subscribe(&OnEvent, &m_oA);
  m_oRecorder.m_fnAction = [&](Listener& rListener) {
    // b is added behind a while a is being called, so the fire can't work from a count taken at
    // its start.
    if (rListener.m_oName == "a") AModEvents::Subscribe(&OnEvent, &m_oB);
  };
  Fire(true);
  EXPECT_EQ(m_oRecorder.m_aCalls, (std::vector<std::string>{"a+", "b+"}));
}

TEST_F(AModEventsTest, TheListenerBeyondTheLimitIsRefused)
{
  // One more than fits. The vector must not grow later, as the subscriptions hold the addresses of
  // its elements.
  std::vector<Listener> aListeners(AModEvents::MAX_NUM_LISTENERS + 1, Listener{&m_oRecorder, "x"});
  for (TINT32 i = 0; i < AModEvents::MAX_NUM_LISTENERS; i++) EXPECT_TRUE(AModEvents::Subscribe(&OnEvent, &aListeners[size_t(i)]));
  EXPECT_FALSE(AModEvents::Subscribe(&OnEvent, &aListeners.back()));
  Fire(true);
  EXPECT_EQ(m_oRecorder.m_aCalls.size(), size_t(AModEvents::MAX_NUM_LISTENERS));

  // A place freed during a fire is free again once the fire has ended.
  m_oRecorder.m_fnAction = [&](Listener& rListener) {
    if (&rListener == &aListeners[0]) AModEvents::Unsubscribe(&OnEvent, &aListeners[0]);
  };
  Fire(true);
  m_oRecorder.m_fnAction = nullptr;
  // The first listener took itself out, so the one refused above now finds a place.
  EXPECT_TRUE(AModEvents::Subscribe(&OnEvent, &aListeners.back()));
}

TEST_F(AModEventsTest, BadSubscriptionsAreRefusedWithAnAssertion)
{
  testsupport::TAssertCounter oCounter;
  // The callback is valid and is only cast to the general type, so the id is the one thing wrong.
  EXPECT_FALSE(AModEvents::Subscribe(AModEventId_NUMOF, reinterpret_cast<AModEvents::t_Callback>(&OnEvent), nullptr));
  EXPECT_TRUE(oCounter.Saw("a_eEvent >= 0 && a_eEvent < AModEventId_NUMOF"));
  EXPECT_FALSE(AModEvents::Subscribe(AModEventId_AGUI2_Created, nullptr, nullptr));
  EXPECT_TRUE(oCounter.Saw("a_fnCallback != TNULL"));
  // An id out of range fires nothing.
  AModEvents::Fire(AModEventId(-1), nullptr);
  AModEvents::Fire(AModEventId_NUMOF, nullptr);
}

}  // namespace

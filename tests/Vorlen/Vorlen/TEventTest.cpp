/*
 * Tests an event system in which listeners link themselves to an emitter and a throw calls them in
 * ascending priority. Recorders append their names to a shared log, which makes the order of calls
 * comparable. They can also run an action inside their callback, to connect, disconnect, destroy
 * or throw again while the emitter is still walking its listeners. The final test covers the typed
 * emitter and listener, whose callbacks take typed pointers instead of void pointers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Vorlen/TListener.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// A listener that records its calls and may run an action from its callback.
struct Recorder
{
  std::string oName;
  std::vector<std::string>* pLog;
  std::function<void()> fnAction;
  TGenericListener oListener;

  static TBOOL OnEvent(void* a_pCaller, void* a_pOwner, void* a_pData)
  {
    Recorder* pSelf = static_cast<Recorder*>(a_pCaller);
    // The name is logged before the action runs, so whatever a nested throw adds comes after it.
    pSelf->pLog->push_back(pSelf->oName);
    if (pSelf->fnAction) pSelf->fnAction();
    return TTRUE;
  }

  // The recorder passes its own address as the caller, so it must not move while it is connected.
  void Connect(TGenericEmitter& a_rEmitter, TINT32 a_iPriority) { oListener.Connect(a_rEmitter, this, &OnEvent, a_iPriority); }
};

struct EmitterFixture : ::testing::Test
{
  int iOwner = 0;
  TGenericEmitter oEmitter{&iOwner};
  std::vector<std::string> oLog;
};

}  // namespace

TEST_F(EmitterFixture, ListenersAreCalledInPriorityThenConnectionOrder)
{
  Recorder oA{"5a", &oLog, {}, {}}, oB{"-1", &oLog, {}, {}}, oC{"0", &oLog, {}, {}}, oD{"5b", &oLog, {}, {}}, oE{"-1b", &oLog, {}, {}};
  oEmitter.Throw(TNULL);  // nobody listens
  oA.Connect(oEmitter, 5);
  oB.Connect(oEmitter, -1);
  oC.Connect(oEmitter, 0);
  oD.Connect(oEmitter, 5);
  oE.Connect(oEmitter, -1);
  oEmitter.Throw(TNULL);
  // Lower numbers come first and ties keep their connection order: "-1b" was connected last but
  // runs second, right after "-1".
  EXPECT_EQ(oLog, (std::vector<std::string>{"-1", "-1b", "0", "5a", "5b"}));
}

TEST_F(EmitterFixture, CallbacksGetCallerOwnerAndData)
{
  struct Seen
  {
    void* pOwner;
    void* pData;
  } oSeen = {};
  TGenericListener oListener;
  // A lambda without captures converts to the plain function pointer needed here, so it reaches
  // the local struct through the caller pointer.
  oListener.Connect(oEmitter, &oSeen, [](void* a_pCaller, void* a_pOwner, void* a_pData) -> TBOOL {
    static_cast<Seen*>(a_pCaller)->pOwner = a_pOwner;
    static_cast<Seen*>(a_pCaller)->pData = a_pData;
    return TFALSE;
  }, 0);
  int iData = 3;
  oEmitter.Throw(&iData);
  EXPECT_EQ(oSeen.pOwner, &iOwner);
  EXPECT_EQ(oSeen.pData, &iData);
}

TEST_F(EmitterFixture, DisconnectingDuringAThrowKeepsTheWalkGoing)
{
  // Each case: which listener's callback disconnects which one.
  struct Case
  {
    int iActor;
    int iVictim;
    std::vector<std::string> oFirst;
    std::vector<std::string> oSecond;
  };
  // Each row lists the log of the throw in which the disconnect happens, then that of the next
  // throw. In {1, 2} the victim is removed before its turn and misses both; in {1, 0} it was
  // already called and misses only the second.
  const Case aCases[] = {
      {1, 1, {"0", "1", "2", "3"}, {"0", "2", "3"}},       // itself
      {1, 2, {"0", "1", "3"}, {"0", "1", "3"}},            // the next one
      {1, 0, {"0", "1", "2", "3"}, {"1", "2", "3"}},       // one already called
      {3, 3, {"0", "1", "2", "3"}, {"0", "1", "2"}},       // the last one, itself
  };
  for (const Case& rCase : aCases)
  {
    oLog.clear();
    TGenericEmitter oLocal(&iOwner);
    Recorder aRecorders[4] = {{"0", &oLog, {}, {}}, {"1", &oLog, {}, {}}, {"2", &oLog, {}, {}}, {"3", &oLog, {}, {}}};
    for (Recorder& rRecorder : aRecorders) rRecorder.Connect(oLocal, 0);
    Recorder* pVictim = &aRecorders[rCase.iVictim];
    aRecorders[rCase.iActor].fnAction = [pVictim] { pVictim->oListener.Disconnect(); };
    oLocal.Throw(TNULL);
    EXPECT_EQ(oLog, rCase.oFirst) << rCase.iActor << " disconnects " << rCase.iVictim;
    // Without the action, the second throw shows just which links are left.
    aRecorders[rCase.iActor].fnAction = nullptr;
    oLog.clear();
    oLocal.Throw(TNULL);
    EXPECT_EQ(oLog, rCase.oSecond) << rCase.iActor << " disconnects " << rCase.iVictim;
  }
}

TEST_F(EmitterFixture, ListenersConnectedDuringAThrowAfterThePositionAreCalled)
{
  Recorder oFirst{"first", &oLog, {}, {}}, oLater{"later", &oLog, {}, {}}, oEarlier{"earlier", &oLog, {}, {}}, oEqual{"equal", &oLog, {}, {}};
  oFirst.fnAction = [&] {
    oLater.Connect(oEmitter, 10);
    oEarlier.Connect(oEmitter, -10);
    oEqual.Connect(oEmitter, 0);
  };
  oFirst.Connect(oEmitter, 0);
  oEmitter.Throw(TNULL);
  // The walk stands at priority 0 when the three connect. "equal" is placed behind "first" and
  // "later" at 10, so both are still reached, but "earlier" at -10 lands behind the current
  // position and is missed.
  EXPECT_EQ(oLog, (std::vector<std::string>{"first", "equal", "later"}));
}

TEST_F(EmitterFixture, DestroyingAListenerOrTheEmitterDuringAThrowIsSafe)
{
  auto* pDoomed = new Recorder{"doomed", &oLog, {}, {}};
  Recorder oKiller{"killer", &oLog, {}, {}}, oLast{"last", &oLog, {}, {}};
  oKiller.fnAction = [&] {
    // The deleted recorder is next in line, so the walk must not rely on a pointer to it taken
    // before this callback. The listener has to unlink itself when it is destroyed.
    delete pDoomed;
    pDoomed = nullptr;
  };
  oKiller.Connect(oEmitter, 0);
  pDoomed->Connect(oEmitter, 1);
  oLast.Connect(oEmitter, 2);
  oEmitter.Throw(TNULL);
  EXPECT_EQ(oLog, (std::vector<std::string>{"killer", "last"}));

  // Destroy from a callback ends the throw and leaves everyone unlinked.
  oLog.clear();
  oKiller.fnAction = [&] { oEmitter.Destroy(); };
  oEmitter.Throw(TNULL);
  EXPECT_EQ(oLog, (std::vector<std::string>{"killer"}));
  EXPECT_FALSE(oKiller.oListener.IsLinked());
  EXPECT_FALSE(oLast.oListener.IsLinked());
  // Destroy goes further than unlinking: it also clears the listener's caller and callback, and
  // the emitter's own owner.
  EXPECT_EQ(oLast.oListener.GetCaller(), nullptr);
  EXPECT_EQ(oLast.oListener.GetCallback(), nullptr);
  EXPECT_EQ(oEmitter.GetOwner(), nullptr);
}

TEST_F(EmitterFixture, NestedThrowsOfOneEmitterCallEveryoneInEach)
{
  Recorder oA{"a", &oLog, {}, {}}, oB{"b", &oLog, {}, {}};
  int iDepth = 0;
  oA.fnAction = [&] {
    // The depth check allows one nested throw; without it the callback would recurse without end.
    if (iDepth++ == 0) oEmitter.Throw(TNULL);
  };
  oA.Connect(oEmitter, 0);
  oB.Connect(oEmitter, 1);
  oEmitter.Throw(TNULL);
  // The outer throw logs the first "a", the nested one adds "a" and "b", and the outer one then
  // goes on to the last "b".
  EXPECT_EQ(oLog, (std::vector<std::string>{"a", "a", "b", "b"}));
}

TEST_F(EmitterFixture, ConnectingALinkedListenerIsRefusedAndEmitterDeathUnlinks)
{
  testsupport::TAssertCounter oCounter;
  Recorder oA{"a", &oLog, {}, {}};
  oA.Connect(oEmitter, 0);
  oA.Connect(oEmitter, 3);
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("IsLinked() == TFALSE"));
  oEmitter.Throw(TNULL);
  // The refused second connection left the first one in place, so the listener is called once.
  EXPECT_EQ(oLog.size(), 1u);

  {
    TGenericEmitter oShortLived;
    // Declared after its emitter, this recorder is destroyed first, the reverse of the order
    // tested with oOther.
    Recorder oB{"b", &oLog, {}, {}};
    oB.Connect(oShortLived, 0);
    {
      TGenericEmitter oOther;
      // A linked listener would be refused, so it has to leave the first emitter before joining
      // another.
      oA.oListener.Disconnect();
      oA.Connect(oOther, 0);
    }
    // The emitter died first: its listener is unlinked but keeps its callback.
    EXPECT_FALSE(oA.oListener.IsLinked());
    // The destructor keeps the callback, whereas an explicit Destroy clears it.
    EXPECT_NE(oA.oListener.GetCallback(), nullptr);
    oA.Connect(oEmitter, 0);
    EXPECT_TRUE(oA.oListener.IsLinked());
  }
}

namespace {

struct Subscriber
{
  int iCalls = 0;
  TBOOL bLast = TFALSE;
  static TBOOL OnPause(Subscriber* a_pSelf, int* a_pOwner, TBOOL* a_pState)
  {
    a_pSelf->iCalls++;
    a_pSelf->bLast = *a_pState;
    return TTRUE;
  }
};

}  // namespace

TEST(TEmitter, TypedListenersReachTheirCallerOwnerAndEvent)
{
  int iOwner = 0;
  TEmitter<int, TBOOL> oEmitter(&iOwner);
  EXPECT_EQ(oEmitter.GetOwner(), &iOwner);
  Subscriber oSubscriber;
  TListener<Subscriber, int, TBOOL> oListener;
  oListener.Connect(oEmitter, &oSubscriber, &Subscriber::OnPause, 0);
  EXPECT_EQ(oListener.GetCaller(), &oSubscriber);
  TBOOL bState = TTRUE;
  oEmitter.Throw(&bState);
  EXPECT_EQ(oSubscriber.iCalls, 1);
  EXPECT_TRUE(oSubscriber.bLast);
  oListener.Disconnect();
  // Disconnecting clears the caller as well as the link, so the next throw leaves the call count
  // at 1.
  EXPECT_EQ(oListener.GetCaller(), nullptr);
  oEmitter.Throw(&bState);
  EXPECT_EQ(oSubscriber.iCalls, 1);
}

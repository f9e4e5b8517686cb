/*
 * Checks the life cycle of a thread object and the blocking queue that passes items between
 * threads. A thread object is listed in the manager from Create until its Main returns or Destroy
 * ends it, and the tests use that listing to learn when a run is over. The queue tests go from
 * single-threaded order, through one blocked push, to several producers and consumers sharing a
 * small buffer. Flags decide whether a full or empty queue makes the caller wait or fail at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <tuple>
#include <vector>

#include "Thread/TFifo.h"
#include "Thread/TThread.h"
#include "Thread/TThreadManager.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Records what Main did for the test thread to read, hence the atomics. m_bLoop is a plain bool
// and must be set before Create, while no second thread reads it.
class TCountingThread : public TThread
{
public:
  // Without m_bLoop a run ends after one count. With it, a true result from WaitForStop ends the
  // loop and a false one adds a pass.
  void Main() override
  {
    m_uiSeenID = GetCurrentThreadId();
    m_iRuns++;
    // With a loop it runs until asked to stop.
    while (m_bLoop && !WaitForStop(1000)) m_iPasses++;
  }

  std::atomic<int> m_iRuns{0};
  std::atomic<int> m_iPasses{0};
  std::atomic<DWORD> m_uiSeenID{0};
  bool m_bLoop = false;
};

// Tries 5000 times with a sleep of 1 ms between, so a thread that never ends gives false after
// some seconds and not a hang.
bool WaitUntilUnlisted(TThread* a_pThread)
{
  for (int i = 0; i < 5000; i++)
  {
    if (!TThreadManager::GetSingleton()->IsListed(a_pThread)) return true;
    Sleep(1);
  }
  return false;
}

}  // namespace

TEST(TThread, RunsMainAndUnlistsItselfWhenMainReturns)
{
  ASSERT_NE(TThreadManager::GetSingleton(), nullptr);
  TCountingThread oThread;
  EXPECT_EQ(oThread.GetThreadID(), TThread::kNoThreadID);
  EXPECT_FALSE(oThread.Destroy());  // nothing runs yet
  // Held at its start until its id is read: a running thread may end at once.
  ASSERT_TRUE(oThread.Create(0, THREAD_PRIORITY_NORMAL, TThread::CreateFlags_Suspended));
  TUINT32 uiID = oThread.GetThreadID();
  // ResumeThread returns the previous suspend count; 1 means this call is the one that lets the
  // thread run.
  EXPECT_EQ(ResumeThread(oThread.GetHandle()), 1u);
  ASSERT_TRUE(WaitUntilUnlisted(&oThread));
  EXPECT_EQ(oThread.m_iRuns, 1);
  EXPECT_EQ(oThread.m_uiSeenID, uiID);
  EXPECT_EQ(oThread.GetHandle(), nullptr);
  EXPECT_EQ(oThread.GetThreadID(), TThread::kNoThreadID);
  EXPECT_FALSE(oThread.Destroy());

  // The object can run again.
  ASSERT_TRUE(oThread.Create(0, THREAD_PRIORITY_NORMAL, 0));
  ASSERT_TRUE(WaitUntilUnlisted(&oThread));
  // The counter belongs to the object and is not reset by Create, so the second run brings it to
  // 2.
  EXPECT_EQ(oThread.m_iRuns, 2);
}

TEST(TThread, ASuspendedThreadIsListedAndDestroyedWithoutRunning)
{
  TCountingThread oThread;
  ASSERT_TRUE(oThread.Create(0, THREAD_PRIORITY_LOWEST, TThread::CreateFlags_Suspended));
  Sleep(20);
  EXPECT_EQ(oThread.m_iRuns, 0);
  EXPECT_TRUE(TThreadManager::GetSingleton()->IsListed(&oThread));
  TINT32 iPriority = 0;
  EXPECT_TRUE(TThread::GetPriority(oThread.GetHandle(), iPriority));
  EXPECT_EQ(iPriority, THREAD_PRIORITY_LOWEST);
  EXPECT_TRUE(TThread::SetPriority(oThread.GetHandle(), THREAD_PRIORITY_HIGHEST));
  EXPECT_TRUE(TThread::GetPriority(oThread.GetHandle(), iPriority));
  EXPECT_EQ(iPriority, THREAD_PRIORITY_HIGHEST);

  // Destroy returns true here although Main never ran: a suspended thread still counts as
  // existing, unlike the object before its first Create.
  EXPECT_TRUE(oThread.Destroy());
  EXPECT_EQ(oThread.m_iRuns, 0);
  EXPECT_FALSE(TThreadManager::GetSingleton()->IsListed(&oThread));
  EXPECT_EQ(oThread.GetHandle(), nullptr);
}

TEST(TThread, DestroyStopsALoopingThreadPromptly)
{
  TCountingThread oThread;
  oThread.m_bLoop = true;
  ASSERT_TRUE(oThread.Create(0, THREAD_PRIORITY_NORMAL, 0));
  while (oThread.m_iRuns == 0) Sleep(1);
  // The clock starts once Main has been entered. The limit of 500 ms is below the 1000 passed to
  // WaitForStop, so Destroy has to interrupt the wait. The unsigned subtraction stays right when
  // the tick count wraps.
  DWORD uiStart = GetTickCount();
  EXPECT_TRUE(oThread.Destroy());
  EXPECT_LT(GetTickCount() - uiStart, 500u);
  EXPECT_FALSE(TThreadManager::GetSingleton()->IsListed(&oThread));
  EXPECT_EQ(oThread.GetThreadID(), TThread::kNoThreadID);
}

TEST(TThread, FailuresAreReported)
{
  testsupport::TAssertCounter oCounter;
  TINT32 iPriority = 5;
  TThread::GetPriority(nullptr, iPriority);
  EXPECT_TRUE(oCounter.Saw("Thread doesn't exist"));
  EXPECT_TRUE(oCounter.Saw("Couldn't get thread priority"));

  TCountingThread oThread;
  oThread.m_bLoop = true;
  // A priority that can't be set is reported, but Create still succeeds and the thread runs.
  ASSERT_TRUE(oThread.Create(0, 12345, 0));
  EXPECT_TRUE(oCounter.Saw("Couldn't set thread priority"));
  // Cleared so that the count of 1 below belongs to the refused second Create alone.
  oCounter.Clear();
  // A running thread object is not started twice.
  EXPECT_FALSE(oThread.Create(0, THREAD_PRIORITY_NORMAL, 0));
  EXPECT_EQ(oCounter.Count(), 1);
  // True shows that the refused Create left the first thread in place.
  EXPECT_TRUE(oThread.Destroy());
}

TEST(TFifo, HoldsItsCapacityAndKeepsOrderAcrossTheWrap)
{
  TFifo<int, 32> oFifo;
  // Flags_NoWait makes a queue that holds too little fail here; with flags 0 the push would block
  // the test.
  for (int i = 0; i < 32; i++) EXPECT_TRUE(oFifo.Push(&i, TGenericFifo::Flags_NoWait)) << i;
  int iExtra = 32;
  EXPECT_FALSE(oFifo.Push(&iExtra, TGenericFifo::Flags_NoWait));
  int iOut = -1;
  EXPECT_TRUE(oFifo.Pop(&iOut, TGenericFifo::Flags_NoWait));
  EXPECT_EQ(iOut, 0);
  // Item 32 takes the slot freed by item 0, so the pops below must run 1 to 32 across the end of
  // the buffer.
  EXPECT_TRUE(oFifo.Push(&iExtra, TGenericFifo::Flags_NoWait));
  for (int i = 1; i <= 32; i++)
  {
    EXPECT_TRUE(oFifo.Pop(&iOut, 0));
    EXPECT_EQ(iOut, i);
  }
  EXPECT_FALSE(oFifo.Pop(&iOut, TGenericFifo::Flags_NoWait));
}

TEST(TFifo, ABlockedPushWaitsForASlot)
{
  TFifo<int, 2> oFifo;
  int aItems[3] = {1, 2, 3};
  oFifo.Push(&aItems[0], 0);
  oFifo.Push(&aItems[1], 0);
  std::atomic<bool> bPushed{false};
  std::thread oProducer([&] {
    oFifo.Push(&aItems[2], 0);
    bPushed = true;
  });
  Sleep(30);
  EXPECT_FALSE(bPushed);
  int iOut = 0;
  // Popping item 1 frees the slot the producer waits for. The join comes before the next pops, so
  // item 3 is queued by then and the last pop yields it.
  oFifo.Pop(&iOut, 0);
  oProducer.join();
  EXPECT_TRUE(bPushed);
  oFifo.Pop(&iOut, 0);
  oFifo.Pop(&iOut, 0);
  EXPECT_EQ(iOut, 3);
}

TEST(TFifo, ManyProducersAndConsumersPassEveryItemOnce)
{
  struct Item
  {
    int iProducer;
    int iSequence;
  };
  constexpr int kProducers = 4;
  constexpr int kItems = 5000;
  // Eight slots for 20000 items, so that producers and consumers run into a full or empty queue.
  TFifo<Item, 8> oFifo;
  // One counter per item, at producer * 5000 + sequence: item 7 of producer 2 is counted at 10007.
  // A lost item leaves 0, a doubled one 2.
  std::vector<std::atomic<int>> oSeen(kProducers * kItems);
  std::atomic<bool> bOrdered{true};

  std::vector<std::thread> oThreads;
  for (int p = 0; p < kProducers; p++)
    oThreads.emplace_back([&, p] {
      for (int i = 0; i < kItems; i++)
      {
        Item oItem = {p, i};
        oFifo.Push(&oItem, 0);
      }
    });
  // As many consumers as producers, each popping kItems, so pushes and pops balance; otherwise a
  // blocking call would never return and join would hang.
  for (int c = 0; c < kProducers; c++)
    oThreads.emplace_back([&] {
      // Starts at -1 so that sequence 0 passes as the first item. The initialiser needs one -1 per
      // producer: a missing one would become 0 and reject that first item.
      int aiLast[kProducers] = {-1, -1, -1, -1};
      for (int i = 0; i < kItems; i++)
      {
        Item oItem;
        oFifo.Pop(&oItem, 0);
        oSeen[oItem.iProducer * kItems + oItem.iSequence]++;
        // One consumer sees each producer's items in their order.
        if (oItem.iSequence <= aiLast[oItem.iProducer]) bOrdered = false;
        aiLast[oItem.iProducer] = oItem.iSequence;
      }
    });
  for (std::thread& rThread : oThreads) rThread.join();
  for (std::atomic<int>& rSeen : oSeen) ASSERT_EQ(rSeen, 1);
  EXPECT_TRUE(bOrdered);
}

TEST(TFifo, AQueueWithoutRoomRefusesInsteadOfWaiting)
{
  testsupport::TAssertCounter oCounter;
  int aiBuffer[4];
  for (auto [iMaxItems, iItemSize, szExpression] :
       {std::tuple{0, 4, "a_iMaxItems > 0"}, std::tuple{4, -4, "a_iItemSize > 0"}})
  {
    TGenericFifo oFifo;
    oCounter.Clear();
    oFifo.Create(aiBuffer, iMaxItems, iItemSize);
    EXPECT_TRUE(oCounter.Saw(szExpression));
    int iItem = 1;
    // With flags 0 a usable queue would wait when it is full or empty; false proves that this one
    // returns at once.
    EXPECT_FALSE(oFifo.Push(&iItem, 0));
    EXPECT_FALSE(oFifo.Pop(&iItem, 0));
    oFifo.Destroy();
  }
}

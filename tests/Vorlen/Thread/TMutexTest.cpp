/*
 * Checks the locking primitives by letting one thread hold a resource while others try for it.
 * Worker lambdas capture the test's locals by reference and report through atomics, so the threads
 * are joined before those locals go away. A check that something has not happened yet comes after
 * a short sleep, which gives a faulty primitive time to show itself. State checks after the joins
 * confirm that nothing stays held or counted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/TAssertCounter.h"
#include "Thread/T2AtomicMutex.h"
#include "Thread/TMutex.h"
#include "Thread/TSemaphore.h"
#include "Win32/Win32.h"

using namespace Vorlen;

TEST(T2AtomicMutex, RecursiveHolderKeepsOthersOutUntilTheLastUnlock)
{
  T2AtomicMutex oMutex;
  oMutex.Lock();
  oMutex.Lock();
  EXPECT_TRUE(oMutex.TryLock());
  EXPECT_EQ(oMutex.GetCount(), 3);

  // bTried is set once the other thread's TryLock has failed, bTaken once its blocking Lock has
  // returned. Waiting for bTried keeps the first unlock from happening before that try.
  std::atomic<bool> bTried{false};
  std::atomic<bool> bTaken{false};
  std::thread oOther([&] {
    EXPECT_FALSE(oMutex.TryLock());
    bTried = true;
    oMutex.Lock();
    bTaken = true;
    oMutex.Unlock();
  });

  // The other thread tries while the holder still holds it, however late
  // it starts.
  while (!bTried) std::this_thread::yield();
  // Three acquisitions need three unlocks: these two bring the count from 3 to 1, so the other
  // thread must stay blocked.
  oMutex.Unlock();
  oMutex.Unlock();
  Sleep(30);
  EXPECT_FALSE(bTaken);
  oMutex.Unlock();
  oOther.join();
  EXPECT_TRUE(bTaken);
  EXPECT_EQ(oMutex.GetState(), 0);
  EXPECT_EQ(oMutex.GetOwner(), 0u);
}

TEST(T2AtomicMutex, FailedTryLockLeavesTheStateAsItWas)
{
  T2AtomicMutex oMutex;
  oMutex.Lock();
  const TINT32 iState = oMutex.GetState();
  // The try runs on another thread because the holder's own TryLock would succeed recursively.
  std::thread([&] { EXPECT_FALSE(oMutex.TryLock()); }).join();
  EXPECT_EQ(oMutex.GetState(), iState);
  oMutex.Unlock();
}

TEST(T2AtomicMutex, ContendedCounterStaysExact)
{
  T2AtomicMutex oMutex;
  // A plain long on purpose: the mutex alone must prevent lost increments in 4 * 20000 = 80000
  // additions.
  long lCounter = 0;
  std::vector<std::thread> oThreads;
  for (int t = 0; t < 4; t++)
    oThreads.emplace_back([&] {
      for (int i = 0; i < 20000; i++)
      {
        T2AtomicMutexLock oLock(oMutex);
        lCounter++;
      }
    });
  for (std::thread& rThread : oThreads) rThread.join();
  EXPECT_EQ(lCounter, 80000);
  EXPECT_EQ(oMutex.GetState(), 0);
}

TEST(T2AtomicMutex, ContendersThatFallAsleepAreAllWoken)
{
  // Each holder keeps the mutex long enough for the others to stop spinning
  // and sleep; a lost wake-up would leave a thread asleep for good.
  T2AtomicMutex oMutex;
  constexpr int kThreads = 6;
  constexpr int kRounds = 12;
  std::atomic<int> iFinished{0};
  std::atomic<int> iInside{0};
  std::atomic<bool> bOverlap{false};
  std::vector<std::thread> oThreads;
  // Held before the threads start, so that they pile up on the mutex and some are asleep when
  // GetNumSleepers is read.
  oMutex.Lock();
  for (int t = 0; t < kThreads; t++)
    oThreads.emplace_back([&] {
      for (int i = 0; i < kRounds; i++)
      {
        T2AtomicMutexLock oLock(oMutex);
        // fetch_add returns the previous value, so anything but 0 means another thread is already
        // inside.
        if (iInside.fetch_add(1) != 0) bOverlap = true;
        Sleep(1);
        iInside.fetch_sub(1);
      }
      iFinished.fetch_add(1);
    });
  Sleep(30);
  EXPECT_GT(oMutex.GetNumSleepers(), 0);
  oMutex.Unlock();

  // Polls for roughly 20 seconds at least before giving up; a bare join would hang on a thread
  // that is never woken.
  for (int iWait = 0; iWait < 2000 && iFinished.load() < kThreads; iWait++) Sleep(10);
  ASSERT_EQ(iFinished.load(), kThreads) << "a contender was never woken";
  for (std::thread& rThread : oThreads) rThread.join();
  EXPECT_FALSE(bOverlap);
  EXPECT_EQ(oMutex.GetState(), 0);
  EXPECT_EQ(oMutex.GetNumSleepers(), 0);
}

TEST(TMutex, TryFlagReportsABusyMutex)
{
  TMutex oMutex;
  EXPECT_TRUE(oMutex.Create());
  EXPECT_TRUE(oMutex.Lock(0));
  std::thread([&] { EXPECT_FALSE(oMutex.Lock(TMutex::LockFlag_Try)); }).join();
  EXPECT_TRUE(oMutex.Unlock());
  std::thread([&] {
    EXPECT_TRUE(oMutex.Lock(TMutex::LockFlag_Try));
    oMutex.Unlock();
  }).join();
}

TEST(TSemaphore, CountTwoAdmitsTwoPollsAndWaitBlocksUntilSignal)
{
  TSemaphore oSemaphore;
  EXPECT_TRUE(oSemaphore.Create(2, 2));
  EXPECT_TRUE(oSemaphore.Poll());
  EXPECT_TRUE(oSemaphore.Poll());
  EXPECT_FALSE(oSemaphore.Poll());
  EXPECT_EQ(oSemaphore.GetCount(), 0);

  std::atomic<bool> bPassed{false};
  std::thread oWaiter([&] {
    oSemaphore.Wait();
    bPassed = true;
  });
  Sleep(30);
  EXPECT_FALSE(bPassed);
  oSemaphore.Signal();
  oWaiter.join();
  EXPECT_TRUE(bPassed);
  // The waiter consumed the one signal, so the count went from 0 to 1 and back.
  EXPECT_EQ(oSemaphore.GetCount(), 0);
}

TEST(TSemaphore, CreateReportsBadCounts)
{
  testsupport::TAssertCounter oCounter;
  TSemaphore oSemaphore;
  oSemaphore.Create(-1, 0);
  oSemaphore.Create(3, 2);
  EXPECT_TRUE(oCounter.Saw("Init count should be greater than zero"));
  EXPECT_TRUE(oCounter.Saw("Init count cannot be less than max count"));
  EXPECT_EQ(oSemaphore.GetCount(), 3);
}

TEST(T2Atomic32, OperationsReturnTheOldValue)
{
  // The word goes 6, 7 (6 | 1), 3 (7 & 3), 13 (3 + 10), 1, 4. CompareExchange takes the new value
  // first and the expected one second.
  T2Atomic32 oWord(6);
  EXPECT_EQ(oWord.FetchOr(1), 6);
  EXPECT_EQ(oWord.FetchAnd(3), 7);
  EXPECT_EQ(oWord.FetchAdd(10), 3);
  EXPECT_EQ(oWord.CompareExchange(1, 13), 13);
  EXPECT_EQ(oWord.Exchange(4), 1);
  EXPECT_EQ(oWord.Load(), 4);

  std::thread oChanger([&] {
    Sleep(20);
    // The new value is stored before the wake, so the woken thread finds 9 and not the old 4.
    oWord.Exchange(9);
    oWord.WakeOne();
  });
  EXPECT_EQ(oWord.WaitForChange(), 9);
  oChanger.join();
}

// A thread object: subclasses give the body (Main). Threads are listed by
// the thread manager from Create until they end.
//
// Threads are never killed: Destroy asks the thread to stop (IsStopRequested,
// WaitForStop) and waits for it. A Main that runs a loop checks the request
// and leaves its blocking waits when it is made (the owner wakes them).
#pragma once

#include "Thread/T2Atomic32.h"
#include "Vorlen/T2DList.h"
#include "Win32/Win32.h"

namespace Vorlen {

class TThread : public T2GenericDList::Node
{
public:
  static constexpr TUINT32 kNoThreadID = 4294967295u;
  // How long Destroy waits before it reports a thread that does not stop.
  static constexpr DWORD kStopTimeout = 10000;

  enum CreateFlags : TUINT32
  {
    CreateFlags_Suspended = 1,
  };

  TThread() : m_hThreadHnd(TNULL), m_iThreadID(kNoThreadID), m_oStopRequest(0) {}
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  virtual void Main() = 0;
  // Unlinks the node. The thread must have ended (or never started).
  virtual ~TThread() = default;

  // Starts the thread (left suspended with CreateFlags_Suspended: resume it
  // with ResumeThread on GetHandle()). False when no thread could be made.
  TBOOL Create(TUINT32 a_uiStackSize, TINT32 a_iPriority, TUINT32 a_uiFlags);
  // From another thread: asks the thread to stop, waits until it has ended,
  // and unlists it. False when no thread runs.
  TBOOL Destroy();

  // Run on the thread itself: closes its handle, unlists it, ends the thread.
  [[noreturn]] static void Exit(TThread* a_pThread);

  static TBOOL GetPriority(HANDLE a_hThreadHnd, TINT32& a_riPriority);
  static TBOOL SetPriority(HANDLE a_hThreadHnd, TINT32 a_iPriority);

  // The start routine: Main, then Exit.
  static DWORD WINAPI ThreadEntry(LPVOID a_pThread);

  // The stop request, for Main's loop.
  void RequestStop();
  TBOOL IsStopRequested() const { return m_oStopRequest.Load(T2Atomic32::MemoryOrder_Acquire) != 0; }
  // Sleeps up to a_uiMilliseconds, less when a stop is requested; true when it was.
  TBOOL WaitForStop(TUINT32 a_uiMilliseconds);

  HANDLE GetHandle() const { return m_hThreadHnd; }
  TUINT32 GetThreadID() const { return m_iThreadID; }

protected:
  HANDLE m_hThreadHnd;
  TUINT32 m_iThreadID;

private:
  T2Atomic32 m_oStopRequest;
};

}  // namespace Vorlen

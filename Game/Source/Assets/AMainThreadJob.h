// A loading step that finishes on the main thread. The asset streamer starts
// it when a slot is free (BeginJob, which may hand file reading to the
// loader thread) and asks RunJob once per update, in start order, until it
// reports done. The job is its own node in the streamer's waiting queue, so
// it waits in one queue at a time; its owner reuses it once IsFinished.
#pragma once

#include <atomic>

#include "Core/Types.h"
#include "Vorlen/T2DList.h"

class AMainThreadJob : public Vorlen::T2GenericDList::Node
{
public:
  AMainThreadJob() : m_bIsFinished(TFALSE) {}
  AMainThreadJob(const AMainThreadJob&) = delete;
  AMainThreadJob& operator=(const AMainThreadJob&) = delete;
  virtual ~AMainThreadJob() = default;

  // Once, when the job moves into a slot.
  virtual void BeginJob() = 0;
  // True when done; asked while every job started before it is done.
  virtual Vorlen::TBOOL RunJob() = 0;
  // Asked while the job waits in the queue: true lets the streamer drop it.
  virtual Vorlen::TBOOL CancelJob() { return TFALSE; }

  // Set when the job was retired or dropped; cleared when it is queued.
  Vorlen::TBOOL IsFinished() const { return m_bIsFinished.load(std::memory_order_acquire); }
  void SetFinished(Vorlen::TBOOL a_bFinished) { m_bIsFinished.store(a_bFinished, std::memory_order_release); }

private:
  std::atomic<Vorlen::TBOOL> m_bIsFinished;
};

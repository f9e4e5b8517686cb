// A piece of work for the loader thread (TFileStream). The poster keeps the
// job alive and leaves it and its results alone from AddJob until
// IsProcessed returns true (or its semaphore is signalled).
#pragma once

#include <atomic>

#include "Core/Types.h"

namespace Vorlen {

class TSemaphore;

class TFileStreamJob
{
public:
  // a_pSemaphore (may be null) is signalled once after each run.
  explicit TFileStreamJob(TSemaphore* a_pSemaphore) : m_pSemaphore(a_pSemaphore), m_bIsProcessed(TTRUE) {}
  TFileStreamJob(const TFileStreamJob&) = delete;
  TFileStreamJob& operator=(const TFileStreamJob&) = delete;
  virtual ~TFileStreamJob() = default;

  // The work; runs on the loader thread.
  virtual void Process() = 0;

  // True once the last run is complete: everything Process wrote is visible
  // to the caller when this returns true.
  TBOOL IsProcessed() const { return m_bIsProcessed.load(std::memory_order_acquire); }
  TSemaphore* GetSemaphore() const { return m_pSemaphore; }

private:
  friend class TFileStream;

  TSemaphore* m_pSemaphore;
  std::atomic<TBOOL> m_bIsProcessed;
};

}  // namespace Vorlen

/*
 * Update moves queued jobs into slots and starts them, then finishes completed ones in starting
 * order. The streamer holds plain pointers and deletes no job, so the caller must keep each one
 * alive until it is retired.
 */
#include "support/TStubAssetStreamer.h"

#include "File/TKVZ.h"

namespace testsupport {

using namespace Vorlen;

TStubAssetStreamer::KVZLoaderJob::KVZLoaderJob(TKVZ* a_pKVZ, const std::string& a_rFileName, std::function<void(TKVZ&)> a_fnFollowUp)
    : m_oFileName(a_rFileName), m_fnFollowUp(std::move(a_fnFollowUp))
{
  m_oJob.Init(a_pKVZ, a_rFileName.c_str());
}

void TStubAssetStreamer::KVZLoaderJob::Start(TStubAssetStreamer& a_rStreamer)
{
  a_rStreamer.GetStream().AddJob(&m_oJob);
}

void TStubAssetStreamer::KVZLoaderJob::Finish()
{
  if (m_fnFollowUp) m_fnFollowUp(*m_oJob.GetKVZ());
}

TStubAssetStreamer::TStubAssetStreamer() : m_apSlots(), m_iRunning(0)
{
  m_oStream.Create(0, THREAD_PRIORITY_NORMAL, 0);
}

TStubAssetStreamer::~TStubAssetStreamer()
{
  m_oStream.Stop();
  m_oStream.Destroy();
}

void TStubAssetStreamer::Update()
{
  while (m_iRunning < kMaxRunning && !m_oQueue.empty())
  {
    Job* pJob = m_oQueue.front();
    m_oQueue.pop_front();
    m_apSlots[m_iRunning++] = pJob;
    pJob->Start(*this);
  }

  for (int i = 0; i < m_iRunning; i++)
  {
    // An unfinished job holds back those behind it: with slots done, running, done, only the first
    // retires now.
    if (!m_apSlots[i]->IsFinished()) break;
    m_apSlots[i]->Finish();
    m_apSlots[i] = nullptr;
  }

  // Packing keeps the order: after one of three jobs retires, slots 1 and 2 move to 0 and 1.
  int iKept = 0;
  for (int i = 0; i < m_iRunning; i++)
    if (m_apSlots[i]) m_apSlots[iKept++] = m_apSlots[i];
  for (int i = iKept; i < m_iRunning; i++) m_apSlots[i] = nullptr;
  m_iRunning = iKept;
}

}  // namespace testsupport

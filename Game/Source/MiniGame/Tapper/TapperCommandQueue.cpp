/*
 * Stores commands that were not handled and replays them oldest first through the handler, whose
 * answer in the drain flag decides whether an entry is dropped or kept.
 */
#include "MiniGame/Tapper/TapperCommandQueue.h"

#include "MiniGame/Tapper/ATapperCommandHandler.h"

using namespace Vorlen;

void TapperCommandQueue::Push(TBOOL a_bHandled, TBOOL& a_rbDrain, AInputCommand a_eCommand, TINT32 a_iEventType)
{
  if (a_bHandled)
  {
    a_rbDrain = TFALSE;
    return;
  }
  if (a_rbDrain) return;
  // One slot stays unused so that equal indices mean empty. With read 0 and write 50, (50 + 1) %
  // 51 is 0: full, and all 50 entries go.
  if ((m_iWrite + 1) % NUM_ENTRIES == m_iRead) Clear();
  m_aEntries[m_iWrite] = {a_eCommand, a_iEventType};
  m_iWrite = (m_iWrite + 1) % NUM_ENTRIES;
}

void TapperCommandQueue::Drain(ATapperCommandHandler& a_rHandler)
{
  while (!IsEmpty())
  {
    const Entry oEntry = m_aEntries[m_iRead];
    TBOOL bDrain = TTRUE;
    a_rHandler.HandleCommand(oEntry.m_eCommand, oEntry.m_iEventType, bDrain);
    if (bDrain) return;
    // If the handler cleared the queue, advancing the read index would make it count 50 entries.
    if (IsEmpty()) return;
    if (oEntry.m_iEventType != 1 && oEntry.m_iEventType != 2) a_rHandler.HandleCommand(oEntry.m_eCommand, 1, bDrain);
    m_iRead = (m_iRead + 1) % NUM_ENTRIES;
    if (bDrain) return;
  }
}

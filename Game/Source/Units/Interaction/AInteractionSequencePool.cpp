/*
 * Hands out sequences from a fixed array by moving them between a free and a used list. Release
 * appends and Acquire takes the head, so the sequence released longest ago is reused first.
 */
#include "Units/Interaction/AInteractionSequencePool.h"

using namespace Vorlen;

AInteractionSequencePool::AInteractionSequencePool()
{
  for (AInteractionSequence& rSequence : m_aSequences) m_oFree.InsertTail(&rSequence);
}

AInteractionSequencePool::~AInteractionSequencePool()
{
  // The lists do not own the sequences.
  m_oUsed.RemoveAll();
  m_oFree.RemoveAll();
}

AInteractionSequence* AInteractionSequencePool::Acquire()
{
  if (!TVERIFY(!m_oFree.IsEmpty())) return TNULL;
  AInteractionSequence* pSequence = m_oFree.Remove(m_oFree.Head());
  m_oUsed.InsertTail(pSequence);
  return pSequence;
}

void AInteractionSequencePool::Release(AInteractionSequence* a_pSequence)
{
  // A second release of the same sequence stops here.
  if (!TVERIFY(IsUsed(a_pSequence))) return;
  m_oUsed.Remove(a_pSequence);
  m_oFree.InsertTail(a_pSequence);
}

// The interaction manager's 32 sequences, constructed once, and its two
// lists of them: the used (running) ones and the free ones.
#pragma once

#include "Units/Interaction/AInteractionSequence.h"

class AInteractionSequencePool
{
public:
  static constexpr Vorlen::TINT32 NUM_SEQUENCES = 32;

  // Every sequence free, in array order.
  AInteractionSequencePool();
  // Both lists emptied, the sequences destroyed.
  ~AInteractionSequencePool();

  AInteractionSequencePool(const AInteractionSequencePool&) = delete;
  AInteractionSequencePool& operator=(const AInteractionSequencePool&) = delete;

  // The first free sequence, now the last used one; null when none is free.
  AInteractionSequence* Acquire();
  // From the used list to the end of the free list.
  void Release(AInteractionSequence* a_pSequence);

  Vorlen::TNodeList<AInteractionSequence>& GetUsed() { return m_oUsed; }
  Vorlen::TNodeList<AInteractionSequence>& GetFree() { return m_oFree; }
  Vorlen::TINT32 GetNumUsed() const { return m_oUsed.Count(); }
  AInteractionSequence& GetSequence(Vorlen::TINT32 a_iIndex) { return m_aSequences[a_iIndex]; }
  // Whether the sequence is one of the pool's and in use.
  Vorlen::TBOOL IsUsed(const AInteractionSequence* a_pSequence) const { return a_pSequence && a_pSequence->GetList() == &m_oUsed; }

private:
  AInteractionSequence m_aSequences[NUM_SEQUENCES];
  Vorlen::TNodeList<AInteractionSequence> m_oUsed;
  Vorlen::TNodeList<AInteractionSequence> m_oFree;
};

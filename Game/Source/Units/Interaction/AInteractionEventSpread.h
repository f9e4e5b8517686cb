// How far an event has spread: the fraction of units that know it, recounted
// every 15 seconds (a recount walks every unit). Kept by the event kinds that
// track it and saved with them.
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"

class AInteractionEvent;

struct AInteractionEventSpread
{
  static constexpr Vorlen::TFLOAT RECOUNT_PERIOD = 15.0f;

  void Reset()
  {
    m_fKnownFraction = 0.0f;
    m_fRecountTimer = RECOUNT_PERIOD;
  }
  // The timer runs down; at 0 the fraction is recounted.
  void Update(const AInteractionEvent& a_rEvent, Vorlen::TFLOAT a_fDeltaTime);
  void Save(AHackedQuickSave::Buffer* a_pBuffer) const
  {
    a_pBuffer->WriteFloat(m_fKnownFraction);
    a_pBuffer->WriteFloat(m_fRecountTimer);
  }
  void Load(AHackedQuickSave::Buffer* a_pBuffer)
  {
    m_fKnownFraction = a_pBuffer->ReadFloat();
    m_fRecountTimer = a_pBuffer->ReadFloat();
  }

  Vorlen::TFLOAT m_fKnownFraction = 0.0f;
  Vorlen::TFLOAT m_fRecountTimer = RECOUNT_PERIOD;
};

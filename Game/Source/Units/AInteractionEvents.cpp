/*
 * Defines the event classes and lets a quest event hold its unit as a reference that is resolved
 * on each request.
 */
#include "Units/AInteractionEvent.h"
#include "Units/AInteractionGiftEvent.h"
#include "Units/AInteractionQuestEvent.h"
#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionEvent, TObject, 0, 1)
TDEFINE_CLASS(AInteractionGiftEvent, AInteractionEvent, 0, 1)
TDEFINE_CLASS(AInteractionQuestEvent, AInteractionEvent, 0, 1)

void AInteractionQuestEvent::SetUnit(AUnit* a_pUnit)
{
  // Clearing first drops the old type and name; a null unit therefore leaves an empty reference.
  m_oUnit = AUnitReference();
  if (a_pUnit) a_pUnit->GetProxyRef(m_oUnit.m_oProxy);
}

void AInteractionQuestEvent::SetUnit(const AUnitReference& a_rReference)
{
  m_oUnit.m_oProxy = a_rReference.m_oProxy;
  m_oUnit.m_pUnitType = a_rReference.m_pUnitType;
  m_oUnit.m_oUnitName = a_rReference.m_oUnitName;
}

AUnit* AInteractionQuestEvent::GetUnit()
{
  return m_oUnit.Resolve();
}

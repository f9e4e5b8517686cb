/*
 * Stamps a gift with the system timer's seconds and passes its interaction on to a unit. Ages are
 * differences between two readings of that timer, so a stamp set from outside has to be in the
 * same seconds.
 */
#include "Units/Interaction/AGift.h"

#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Vorlen/THPTimer.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AGift, TObject, 2, 0)

AGift::AGift(const TPString8& a_rInteraction) : m_strInteraction(a_rInteraction), m_fTimeStamp(Now()) {}

TFLOAT AGift::Now()
{
  return g_oSystemManager.GetTimer().GetCurrentSeconds();
}

TFLOAT AGift::GetAge() const
{
  return Now() - m_fTimeStamp;
}

void AGift::ResetTime()
{
  m_fTimeStamp = Now();
}

TBOOL AGift::TryAssignToUnit(AUnit* a_pUnit)
{
  if (!a_pUnit || a_pUnit->IsInteracting()) return TFALSE;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  return pManager && pManager->AssignInteraction(a_pUnit, m_strInteraction) != TNULL;
}

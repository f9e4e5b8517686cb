/*
 * Keeps one pending gift behind an owned pointer: ReceiveGift fills the slot, Update retries it,
 * and TakeGift or the destructor empties it.
 */
#include "Units/Components/AGiftComponent.h"

#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Interaction/AGift.h"

using namespace Vorlen;

TDEFINE_CLASS(AGiftComponent, AUnitComponent, 0, 1)

AGiftComponent::~AGiftComponent()
{
  if (m_pGift) m_pGift->Delete();
  m_pGift = TNULL;
}

AUnitComponentManager* AGiftComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}

void AGiftComponent::Update(TFLOAT)
{
  // A failed try leaves the gift in place, so the next update tries again.
  if (!m_pGift || !m_pGift->TryAssignToUnit(GetUnit())) return;
  m_pGift->Delete();
  m_pGift = TNULL;
}

TBOOL AGiftComponent::ReceiveGift(AGift* a_pGift)
{
  if (!a_pGift || m_pGift) return TFALSE;
  m_pGift = a_pGift;
  m_pGift->ResetTime();
  return TTRUE;
}

AGift* AGiftComponent::TakeGift()
{
  AGift* pGift = m_pGift;
  m_pGift = TNULL;
  return pGift;
}

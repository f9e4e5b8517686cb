/*
 * Ties the embedded carry helper to the character's life: a despawn first removes the helper's
 * decoration copies, and putting the character away detaches it from its carrier.
 */
#include "Units/Core/ACharacterUnitCarrable.h"

#include "Units/Core/AAnimatedUnit.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable ACharacterUnitCarrable::ms_oFunctionTable(&TGetClass(ACharacterUnitCarrable), &ACharacterUnit::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(ACharacterUnitCarrable)
TDEFINE_CLASS_RECORD(ACharacterUnitCarrable, ACharacterUnit, 1, 1)

void ACharacterUnitCarrable::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
}

void ACharacterUnitCarrable::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void ACharacterUnitCarrable::OnDespawn()
{
  m_oCarryHelper.RemoveCopies();
  ACharacterUnit::OnDespawn();
}

TBOOL ACharacterUnitCarrable::ACarryableCharacterHelper::PutAway()
{
  // The carrier is kept as a plain unit, so its class is tested before the cast. With no carrier,
  // nothing is detached and the result is still true.
  if (m_pCarrier && m_pCarrier->IsA(&TGetClass(AAnimatedUnit))) static_cast<AAnimatedUnit*>(m_pCarrier)->DetachUnit(m_pCarried, TTRUE, TTRUE);
  return TTRUE;
}

/*
 * Gives the world's +Z as forward, and switches the movement, input and control flags together
 * from one value.
 */
#include "Units/AManualPlayerControlComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(AManualPlayerControlComponent, ASimplePlayerControlComponent, 0, 1)

void AManualPlayerControlComponent::GetForwardDirection(TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_POSZ;
}

void AManualPlayerControlComponent::SetMoveFlags(TBOOL a_bOn)
{
  SetMovementEnabled(a_bOn);
  SetInputEnabled(a_bOn);
  SetControlEnabled(a_bOn);
}

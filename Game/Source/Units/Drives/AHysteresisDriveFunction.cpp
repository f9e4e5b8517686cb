/*
 * Filters a value against a band, using one float in the unit's state block to tell whether a
 * value came before. Evaluate tests only the sign of that float, not its size.
 */
#include "Units/Drives/AHysteresisDriveFunction.h"

#include <cstring>

#include "Plugins/PPropertyParser/PBProperties.h"

using namespace Vorlen;

TDEFINE_CLASS(AHysteresisDriveFunction, ADriveFunction, 0, 1)

TBOOL AHysteresisDriveFunction::Parse(const PBProperties* a_pProperties, TINT32& a_riStateSize)
{
  if (a_pProperties)
  {
    a_pProperties->GetOptionalFloat("minrange", m_fMinRange);
    a_pProperties->GetOptionalFloat("maxrange", m_fMaxRange);
  }
  m_iStateOffset = a_riStateSize;
  a_riStateSize += TINT32(sizeof(TFLOAT));
  return TTRUE;
}

void AHysteresisDriveFunction::InitState(AUnit*, TUINT8* a_pState)
{
  if (!a_pState || m_iStateOffset < 0) return;
  const TFLOAT fNone = -1.0f;
  // Copied bytewise because the offset into the byte block carries no alignment guarantee.
  memcpy(a_pState + m_iStateOffset, &fNone, sizeof(fNone));
}

void AHysteresisDriveFunction::Evaluate(AUnit*, TUINT8* a_pState, TFLOAT& a_rfValue)
{
  if (!a_pState || m_iStateOffset < 0) return;
  TFLOAT fStored;
  memcpy(&fStored, a_pState + m_iStateOffset, sizeof(fStored));
  const TFLOAT fValue = a_rfValue;
  if (fValue < m_fMinRange || fValue > m_fMaxRange || fStored < 0.0f)
  {
    fStored = fValue;
  }
  else
  {
    // In a band of 0.4 to 0.6, a value of 0.55 is nearer the top and becomes 0.6; an exact middle
    // goes to the lower edge.
    const TFLOAT fEdge = (fValue - m_fMinRange) > (m_fMaxRange - fValue) ? m_fMaxRange : m_fMinRange;
    a_rfValue = fEdge;
    fStored = fEdge;
  }
  memcpy(a_pState + m_iStateOffset, &fStored, sizeof(fStored));
}

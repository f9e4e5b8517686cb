/*
 * Builds an array of drives from the "drive" blocks and picks the strongest of them for a unit.
 * Parse threads the state size through the drives in order, and Evaluate lets the group's best
 * compete with the choice passed in by the caller.
 */
#include "Units/Drives/ADriveGroup.h"

#include <cstring>

#include "Plugins/PPropertyParser/PBProperties.h"

using namespace Vorlen;

TDEFINE_CLASS(ADriveGroup, TObject, 0, 1)

ADriveGroup::~ADriveGroup()
{
  delete[] m_pDrives;
}

TBOOL ADriveGroup::Parse(const PBProperties* a_pProperties, TINT32& a_riStateSize)
{
  if (!a_pProperties) return TTRUE;
  a_pProperties->GetOptionalFloat("subsumefactor", m_fSubsumeFactor);

  // The drives are counted first because the array is allocated once at its final size; both loops
  // must use the same test or iNext would not match iCount.
  TINT32 iCount = 0;
  for (const PBProperties::PBProperty* p = a_pProperties->Begin(); p != a_pProperties->End(); p++)
    if (p->GetName() && p->GetName()->GetString() && strcmp(p->GetName()->GetString(), "drive") == 0) iCount++;
  if (iCount <= 0) return TTRUE;

  m_pDrives = new ADrive[iCount];
  m_iNumDrives = iCount;
  TINT32 iNext = 0;
  for (const PBProperties::PBProperty* p = a_pProperties->Begin(); p != a_pProperties->End(); p++)
  {
    if (!p->GetName() || !p->GetName()->GetString() || strcmp(p->GetName()->GetString(), "drive") != 0) continue;
    const PBPropertyValue* pValue = p->GetValue();
    // A drive whose value is not a block keeps its defaults.
    const PBProperties* pBlock = pValue && pValue->GetType() == PBPropertyValue::Type::Properties ? pValue->GetProperties() : TNULL;
    m_pDrives[iNext++].Parse(pBlock, a_riStateSize);
  }
  return TTRUE;
}

void ADriveGroup::InitState(AUnit* a_pUnit, TUINT8* a_pState)
{
  for (TINT32 i = 0; i < m_iNumDrives; i++) m_pDrives[i].InitState(a_pUnit, a_pState);
}

void ADriveGroup::Evaluate(AUnit* a_pUnit, TUINT8* a_pState, ADriveChoice& a_rChoice)
{
  ADriveChoice oBest;
  // Running backwards with >= gives ties to the earlier drive: of two drives at 0.6, index 1 is
  // taken first and index 0 then replaces it. A drive with a negative value cannot beat the
  // starting 0.
  for (TINT32 i = m_iNumDrives - 1; i >= 0; i--)
  {
    const ADriveChoice oChoice = m_pDrives[i].Evaluate(a_pUnit, a_pState);
    if (oChoice.m_fValue >= oBest.m_fValue) oBest = oChoice;
  }
  // With a factor of 0.5, a best of 0.8 counts as 0.4 and displaces a running choice of 0.3, but
  // 0.8 is what the next group must match.
  if (oBest.m_fValue * m_fSubsumeFactor >= a_rChoice.m_fValue) a_rChoice = oBest;
}

ADrive* ADriveGroup::FindDrive(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_iNumDrives; i++)
    if (m_pDrives[i].GetName() == a_rName) return &m_pDrives[i];
  return TNULL;
}

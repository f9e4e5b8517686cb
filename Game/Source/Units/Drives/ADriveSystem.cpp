/*
 * Reads the drive groups of a unit type, equips each unit with a drive component and finds the
 * winning drive by passing one running choice through the groups. The groups are shared, while
 * values that differ per unit live in the component's block. Parse has to finish before
 * CreateComponent, since the block is sized from the total that parsing adds up.
 */
#include "Units/Drives/ADriveSystem.h"

#include <cstring>

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Core/AUnit.h"
#include "Units/Drives/ADriveComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(ADriveSystem, AUnitStaticData, 0, 1)

ADriveSystem::~ADriveSystem()
{
  delete[] m_pGroups;
}

TBOOL ADriveSystem::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  TINT32 iCount = 0;
  for (const PBProperties::PBProperty* p = a_pProperties->Begin(); p != a_pProperties->End(); p++)
    if (p->GetName() && p->GetName()->GetString() && strcmp(p->GetName()->GetString(), "group") == 0) iCount++;
  if (iCount <= 0) return TTRUE;

  m_pGroups = new ADriveGroup[iCount];
  m_iNumGroups = iCount;
  TINT32 iNext = 0;
  for (const PBProperties::PBProperty* p = a_pProperties->Begin(); p != a_pProperties->End(); p++)
  {
    if (!p->GetName() || !p->GetName()->GetString() || strcmp(p->GetName()->GetString(), "group") != 0) continue;
    const PBPropertyValue* pValue = p->GetValue();
    const PBProperties* pBlock = pValue && pValue->GetType() == PBPropertyValue::Type::Properties ? pValue->GetProperties() : TNULL;
    // The running total becomes the next function's offset, so slots of different groups do not
    // overlap.
    m_pGroups[iNext++].Parse(pBlock, m_iStateSize);
  }
  return TTRUE;
}

void ADriveSystem::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  ADriveComponent* pComponent = new ADriveComponent;
  TUINT8* pState = pComponent->Initialise(a_pUnit, this);
  a_pUnit->AddComponent(pComponent);
  // Must follow Initialise, which zeroes the block: a start value need not be zero, as with the -1
  // of AHysteresisDriveFunction.
  InitState(a_pUnit, pState);
}

void ADriveSystem::InitState(AUnit* a_pUnit, TUINT8* a_pState)
{
  for (TINT32 i = 0; i < m_iNumGroups; i++) m_pGroups[i].InitState(a_pUnit, a_pState);
}

ADrive* ADriveSystem::Evaluate(AUnit* a_pUnit, TUINT8* a_pState)
{
  ADriveChoice oChoice;
  // The first group has the last word. If group 1 offers 0.3 and group 0 offers 0.5 with a subsume
  // factor of 0.5, then 0.25 is below 0.3 and group 1 keeps the win.
  for (TINT32 i = m_iNumGroups - 1; i >= 0; i--) m_pGroups[i].Evaluate(a_pUnit, a_pState, oChoice);
  return oChoice.m_pDrive;
}

ADrive* ADriveSystem::FindDrive(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_iNumGroups; i++)
    if (ADrive* pDrive = m_pGroups[i].FindDrive(a_rName)) return pDrive;
  return TNULL;
}

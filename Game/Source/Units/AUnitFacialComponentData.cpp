/*
 * Holds the look limits, look speed and bone name for a unit's face, and makes the component that
 * uses them. The constructor sets the defaults, Parse replaces those the block gives, and
 * CreateComponent hands this record to each new component.
 */
#include "Units/AUnitFacialComponentData.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/AUnit.h"
#include "Units/AUnitFacialComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitFacialComponentData, AUnitStaticData, 0, 1)

AUnitFacialComponentData::AUnitFacialComponentData()
    : m_fLookUpLimit(0.785398f),
      m_fLookDownLimit(0.785398f),
      m_fLookLeftLimit(1.570796f),
      m_fLookRightLimit(1.570796f),
      m_fLookSpeed(5.0f),
      m_strBoneName("c_head")
{
}

TBOOL AUnitFacialComponentData::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  // A key left out keeps its default, so LookUpLimit stays 0.785398.
  a_pProperties->GetOptionalFloat("LookUpLimit", m_fLookUpLimit);
  a_pProperties->GetOptionalFloat("LookDownLimit", m_fLookDownLimit);
  a_pProperties->GetOptionalFloat("LookLeftLimit", m_fLookLeftLimit);
  a_pProperties->GetOptionalFloat("LookRightLimit", m_fLookRightLimit);
  a_pProperties->GetOptionalFloat("LookSpeed", m_fLookSpeed);
  a_pProperties->GetOptionalPString("BoneName", m_strBoneName);
  return TTRUE;
}

void AUnitFacialComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  AUnitFacialComponent* pComponent = new AUnitFacialComponent;
  // Initialised with its unit and data before the unit takes ownership.
  pComponent->Initialise(a_pUnit, this);
  a_pUnit->AddComponent(pComponent);
}

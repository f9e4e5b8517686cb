/*
 * Holds the head-turn limits, look speed and head bone name of a unit type and gives each unit a
 * facial component that uses them.
 */
#include "Units/Components/AUnitFacialComponentData.h"

#include <cmath>
#include <utility>

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Core/AUnit.h"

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

// A key that is present replaces its default. A LookUpLimit of -0.2 or one that is not finite
// becomes 0, which LookAtPosition treats as no turn to that side.
TBOOL AUnitFacialComponentData::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  // A limit that is no number of radians from 0 up allows no turn.
  for (auto [szKey, pfLimit] : {std::pair<const char*, TFLOAT*>("LookUpLimit", &m_fLookUpLimit), {"LookDownLimit", &m_fLookDownLimit},
                                {"LookLeftLimit", &m_fLookLeftLimit}, {"LookRightLimit", &m_fLookRightLimit}})
    if (a_pProperties->GetOptionalFloat(szKey, *pfLimit) && !(std::isfinite(*pfLimit) && *pfLimit >= 0.0f)) *pfLimit = 0.0f;
  a_pProperties->GetOptionalFloat("LookSpeed", m_fLookSpeed);
  a_pProperties->GetOptionalPString("BoneName", m_strBoneName);
  return TTRUE;
}

void AUnitFacialComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  AUnitFacialComponent* pComponent = new AUnitFacialComponent;
  // Comes before the component joins the unit, so that it has its unit, data and head height by
  // then. The component keeps a plain pointer to this data, which must outlive it.
  pComponent->Initialise(a_pUnit, this);
  a_pUnit->AddComponent(pComponent);
}

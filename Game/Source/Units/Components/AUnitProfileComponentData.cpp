/*
 * Turns the interest names of a unit type into one bit mask at parse time and copies that mask
 * into a new profile component for each unit. The names get their bit positions from the shared
 * interests flag set, so that set must be filled before Parse runs.
 */
#include "Units/Components/AUnitProfileComponentData.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Components/AUnitProfileComponent.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitFlagSetsManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitProfileComponentData, AUnitStaticData, 0, 1)

TBOOL AUnitProfileComponentData::Parse(const PBProperties* a_pProperties)
{
  const PBPropertyValueArray* pNames = TNULL;
  if (!a_pProperties || !a_pProperties->GetOptionalArray("interests", pNames) || !pNames) return TTRUE;
  AUnitFlagSetsManager* pSets = AUnitFlagSetsManager::GetSingleton();
  AUnitFlagSet* pInterests = pSets ? pSets->GetFlagSet(AUnitFlagSetsManager::FLAGSET_INTERESTS) : TNULL;
  if (!pInterests) return TTRUE;
  for (TUINT32 i = 0; i < pNames->GetSize(); i++)
  {
    // An interest is a text or a bare name.
    const PBPropertyValue* pValue = pNames->GetValue(i);
    TPString8 oName;
    if (pValue && pValue->GetType() == PBPropertyValue::Type::String)
      oName = pValue->GetPString();
    else if (pValue && pValue->GetType() == PBPropertyValue::Type::PropertyName && pValue->GetPropertyName() && pValue->GetPropertyName()->GetString())
      oName = TPString8(pValue->GetPropertyName()->GetString());
    if (oName.IsEmpty()) continue;
    const TINT32 iFlag = pInterests->GetFlagIndex(oName);
    // A name with flag index 3 adds 1u << 3 = 8. Because bits are ORed in, a repeated name changes
    // nothing; a negative index is skipped, as it would make the shift invalid.
    if (iFlag >= 0 && iFlag < AUnitFlagSet::MAX_NUM_FLAGS) m_uiInterests |= 1u << TUINT32(iFlag);
  }
  return TTRUE;
}

void AUnitProfileComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  AUnitProfileComponent* pComponent = new AUnitProfileComponent;
  // Seeded before the unit receives the component. Only mask 0 comes from the type; mask 1 stays
  // 0.
  pComponent->SetInterests(0, m_uiInterests);
  a_pUnit->AddComponent(pComponent);
}

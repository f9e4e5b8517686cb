/*
 * Reads the swap model names with the parser shared with the attach component data, then builds a
 * swap component for each unit. The name order matters, because SwapModel selects by index.
 */
#include "Units/Components/AModelSwapComponentData.h"

#include "Units/Components/AModelAttachComponentData.h"
#include "Units/Components/AModelSwapComponent.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AModelSwapComponentData, AUnitStaticData, 0, 1)

TBOOL AModelSwapComponentData::Parse(const PBProperties* a_pProperties)
{
  return AModelAttachComponentData::ParseModelNames(a_pProperties, m_oModelNames, "AModelSwapComponentData");
}

void AModelSwapComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  AModelSwapComponent* pComponent = new AModelSwapComponent;
  pComponent->Initialise(a_pUnit, this);
  a_pUnit->AddComponent(pComponent);
}

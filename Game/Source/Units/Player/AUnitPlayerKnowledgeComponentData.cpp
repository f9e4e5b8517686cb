/*
 * Builds a knowledge component for a unit, points it back at this static data and then adds it; a
 * null unit gets nothing.
 */
#include "Units/Player/AUnitPlayerKnowledgeComponentData.h"

#include "Units/Core/AUnit.h"
#include "Units/Player/AUnitPlayerKnowledgeComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitPlayerKnowledgeComponentData, AUnitStaticData, 0, 1)

void AUnitPlayerKnowledgeComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  AUnitPlayerKnowledgeComponent* pComponent = new AUnitPlayerKnowledgeComponent;
  pComponent->SetData(this);
  a_pUnit->AddComponent(pComponent);
}

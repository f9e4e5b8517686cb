/*
 * Reads a unit type's two interaction switches from its property block and, for a given unit,
 * takes a component from the manager's pool, copies the switches onto it and adds it to the unit.
 */
#include "Units/Interaction/AInteractionComponentData.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionComponentData, AUnitStaticData, 0, 1)

TBOOL AInteractionComponentData::Parse(const PBProperties* a_pProperties)
{
  m_bSpontaneousInteractions = TTRUE;
  if (!a_pProperties) return TTRUE;
  if (const PBPropertyValue* pValue = a_pProperties->GetProperty("spontaneousinteractions")) m_bSpontaneousInteractions = pValue->GetPayload() != 0;
  if (const PBPropertyValue* pValue = a_pProperties->GetProperty("allowconversation")) m_bAllowConversation = pValue->GetPayload() != 0;
  return TTRUE;
}

void AInteractionComponentData::CreateComponent(AUnit* a_pUnit)
{
  AInteractionComponentManager* pManager = AInteractionComponentManager::GetSingleton();
  if (!a_pUnit || !pManager) return;
  AInteractionComponent* pComponent = pManager->AllocateComponent();
  // The manager has already logged the full pool, so the unit simply goes without an interaction
  // component.
  if (!pComponent) return;
  pComponent->SetAllowNormalInteractions(m_bSpontaneousInteractions);
  pComponent->SetAllowConversation(m_bAllowConversation);
  a_pUnit->AddComponent(pComponent);
}

/*
 * Reads the settings of a unit's control component and builds the component from them. Parse
 * stores the input map, the class name and the game states; CreateComponent later looks the class
 * up by that name, and IsEnabledInState answers from the stored states. Bad settings are logged or
 * skipped rather than failing, as Parse returns true on every path.
 */
#include "Units/Player/AControlComponentData.h"

#include "Input/AInputMapManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Core/AUnit.h"
#include "Units/Player/AControlComponent.h"
#include "Units/Player/AControlComponentManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AControlComponentData, AUnitStaticData, 0, 1)

TBOOL AControlComponentData::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  TPString8 oMapName;
  if (a_pProperties->GetOptionalPString("inputmap", oMapName))
  {
    AInputMapManager* pMaps = AInputMapManager::GetSingleton();
    m_pInputMap = pMaps ? pMaps->FindMap(oMapName) : TNULL;
  }
  a_pProperties->GetOptionalPString("type", m_strType);

  const PBPropertyValue* pStates = a_pProperties->GetProperty("gamestates");
  // Without the list no state is stored, and IsEnabledInState is then false for every state.
  if (!pStates) return TTRUE;
  if (pStates->GetType() != PBPropertyValue::Type::Array || !pStates->GetArray())
  {
    TUtil::Log(TUtil::LogType_Warning, "AControlComponentData: \"gamestates\" is not an array; no game states\n");
    return TTRUE;
  }
  const PBPropertyValueArray* pArray = pStates->GetArray();
  for (TUINT32 i = 0; i < pArray->GetSize(); i++)
  {
    if (m_vecGameStates.IsFull())
    {
      TUtil::Log(TUtil::LogType_Warning, "AControlComponentData: more than %d game states; the rest are dropped\n", MAX_GAME_STATES);
      break;
    }
    const PBPropertyValue* pName = pArray->GetValue(i);
    TClass* pClass = TNULL;
    if (pName && pName->GetType() == PBPropertyValue::Type::String)
      pClass = TClass::Find(pName->GetPString().GetString(), TClass::Find("AGameState"));
    // An entry that names no game state class is stored as null and still takes up a slot.
    m_vecGameStates.PushBack(pClass);
  }
  return TTRUE;
}

void AControlComponentData::CreateComponent(AUnit* a_pUnit)
{
  AControlComponentManager* pManager = AControlComponentManager::GetSingleton();
  if (!a_pUnit || !pManager) return;
  // The lookup is given AControlComponent as the base the named class must have.
  TClass* pClass = m_strType.IsEmpty() ? TNULL : TClass::Find(m_strType.GetString(), &TGetClass(AControlComponent));
  if (!pClass)
  {
    TUtil::Log(TUtil::LogType_Warning, "AControlComponentData: '%s' names no control component class; the unit gets none\n",
               m_strType.IsEmpty() ? "" : m_strType.GetString());
    return;
  }
  AControlComponent* pComponent = pManager->CreateComponent(pClass, this);
  if (!pComponent) return;
  a_pUnit->AddComponent(pComponent);
  // Enabled only after joining the unit, so OnEnabled runs on an attached component.
  pComponent->SetEnabled(TTRUE);
}

TBOOL AControlComponentData::IsEnabledInState(const TClass* a_pStateClass) const
{
  for (TINT32 i = 0; i < m_vecGameStates.Size(); i++)
    if (m_vecGameStates[i] && m_vecGameStates[i] == a_pStateClass) return TTRUE;
  return TFALSE;
}

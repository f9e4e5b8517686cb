/*
 * Builds control components in pool slots, keeps the live ones on an intrusive list and walks that
 * list for both kinds of event it serves. Creation takes a slot, constructs the object and links
 * it; destruction undoes this in reverse. Input picks components by the player unit behind the
 * event's device, while game-state events arrive through the listener that the constructor
 * connects. The enabled flag joins the two paths: state activation writes it and input reads it.
 */
#include "Units/Player/AControlComponentManager.h"

#include "AMemory.h"
#include "Input/AInputMapManager.h"
#include "Player/APlayerManager.h"
#include "Units/Player/AControlComponentData.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AControlComponentManager, AUnitComponentManager, 0, 1)

AControlComponentManager::AControlComponentManager() : m_oPool(AMemory::GetAllocator(AMemory::POOL_Misc), MAX_NUM_COMPONENTS)
{
  m_oGameStateListener.Connect(this, &AControlComponentManager::OnGameStateControllerEvent);
}

AControlComponentManager::~AControlComponentManager()
{
  // The listener is bound to this manager, so it is cut off before the list is emptied and the
  // members go.
  m_oGameStateListener.Disconnect();
  TASSERT_TEXT(m_oComponents.IsEmpty(), "IsEmpty()", "TASSERT");
  // The slots go with the pool: nothing stays linked to them.
  while (!m_oComponents.IsEmpty()) m_oComponents.PopFront();
}

AControlComponent* AControlComponentManager::CreateComponent(TClass* a_pClass, AControlComponentData* a_pData)
{
  if (!TVERIFY(a_pClass && a_pClass->IsA(&TGetClass(AControlComponent)))) return TNULL;
  if (!m_oPool.CanAllocate(m_oPool.GetObjectSize()))
  {
    TUtil::Log(TUtil::LogType_Warning, "AControlComponentManager: all %d control components are in use; '%s' is not made\n", MAX_NUM_COMPONENTS,
               a_pClass->GetName());
    return TNULL;
  }
  // Compared before a slot is taken, because an object larger than the slot would run over its
  // neighbour.
  if (a_pClass->GetClassSize() > m_oPool.GetObjectSize()) return TNULL;
  void* pSlot = m_oPool.TryMalloc(m_oPool.GetObjectSize());
  if (!pSlot) return TNULL;
  TObject* pObject = a_pClass->CreateObjectInPlace(pSlot);
  if (!pObject)
  {
    // A slot without an object is on no list, so it must go back here or be lost to later
    // components.
    m_oPool.Free(pSlot);
    return TNULL;
  }
  AControlComponent* pComponent = static_cast<AControlComponent*>(pObject);
  pComponent->SetData(a_pData);
  m_oComponents.PushBack(pComponent);
  return pComponent;
}

void AControlComponentManager::DestroyComponent(AUnitComponent* a_pComponent)
{
  if (!a_pComponent) return;
  AControlComponent* pComponent = static_cast<AControlComponent*>(a_pComponent);
  if (!TVERIFY_TEXT(TTRUE == m_oPool.IsAddressInPool(pComponent), "TTRUE == IsAddressInPool( a_pObject )", "TASSERT")) return;
  // The order matters: disabling needs a whole object, and the list node is part of the component,
  // so it must be unlinked before the slot is freed.
  pComponent->SetEnabled(TFALSE);
  T2GenericDList::Node* pNode = pComponent;
  if (pNode->IsLinked()) pNode->Remove();
  m_oPool.DeleteObject(pComponent);
}

TBOOL AControlComponentManager::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (!a_pEvent) return TFALSE;
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  TBOOL bHandled = TFALSE;
  for (auto it = m_oComponents.Begin(); it != m_oComponents.End(); ++it)
  {
    AControlComponent* pComponent = &*it;
    if (!pSet || pSet->GetTotalPlayerCount() == 0) continue;
    const TINT32 iSlot = pSet->GetPlayerSlotIndexByDevice(a_pEvent->GetSource());
    if (pSet->GetPlayerUnit(iSlot) != pComponent->GetUnit() || !pComponent->IsEnabled()) continue;
    if (!pMaps) continue;
    AControlComponentData* pData = pComponent->GetData();
    // A component without data pushes a null map; the push still has to be matched by the pop
    // below.
    pMaps->PushInputMap(pData ? pData->GetInputMap() : TNULL);
    pMaps->GetEventCommands(*a_pEvent, m_oCommands);
    // Commands after a handled one are still delivered; one success is enough for the result.
    for (TINT32 i = 0; i < m_oCommands.GetNumCommands(); i++)
      if (pComponent->ProcessCommand(m_oCommands.GetCommand(i), a_pEvent)) bHandled = TTRUE;
    pMaps->PopInputMap();
  }
  return bHandled;
}

TBOOL AControlComponentManager::OnGameStateControllerEvent(void* a_pManager, AGameStateControllerEvent* a_pEvent)
{
  AControlComponentManager* pManager = static_cast<AControlComponentManager*>(a_pManager);
  if (!pManager || !a_pEvent || a_pEvent->GetKind() != AGameStateControllerEvent::KIND_ACTIVATED) return TTRUE;
  const TClass* pStateClass = a_pEvent->GetStateClass();
  for (auto it = pManager->m_oComponents.Begin(); it != pManager->m_oComponents.End(); ++it)
  {
    AControlComponentData* pData = it->GetData();
    it->SetEnabled(pData && pStateClass && pData->IsEnabledInState(pStateClass));
  }
  return TTRUE;
}

/*
 * Hands out interaction components from a fixed pool and keeps an idle list of those in no
 * sequence. A new component goes straight onto that list. The update runs the idle timers, then
 * lets the ready components attempt an interaction. Destroying a component takes it out of its
 * sequence and its list before the pool slot is freed.
 */
#include "Units/Interaction/AInteractionComponentManager.h"

#include "Units/Interaction/AInteractionManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionComponentManager, AUnitComponentManager, 0, 1)

AInteractionComponentManager::~AInteractionComponentManager()
{
  TASSERT_TEXT(m_oIdleComponents.IsEmpty(), "IsEmpty()", "TASSERT");
  // The pool's storage goes with the manager: nothing stays linked to it.
  while (!m_oIdleComponents.IsEmpty()) m_oIdleComponents.PopFront();
}

AInteractionComponent* AInteractionComponentManager::AllocateComponent()
{
  if (!m_oPool.CanAllocate(sizeof(AInteractionComponent)))
  {
    TUtil::Log(TUtil::LogType_Warning, "AInteractionComponentManager: all %u interaction components are in use; the unit gets none\n",
               MAX_NUM_COMPONENTS);
    return TNULL;
  }
  AInteractionComponent* pComponent = m_oPool.NewObject();
  if (pComponent) m_oIdleComponents.PushBack(pComponent);
  return pComponent;
}

void AInteractionComponentManager::AddIdleComponent(AInteractionComponent* a_pComponent)
{
  // A component that is still linked, here or in a sequence's list, is left where it is, since its
  // node can stand in only one list at a time.
  if (a_pComponent && !static_cast<T2GenericDList::Node*>(a_pComponent)->IsLinked()) m_oIdleComponents.PushBack(a_pComponent);
}

void AInteractionComponentManager::Update(TFLOAT a_fDeltaTime)
{
  AInteractionManager* pInteractions = AInteractionManager::GetSingleton();
  if (pInteractions && !pInteractions->IsEnabled()) return;

  // Starting interactions moves components between lists: the ready ones
  // are gathered first.
  AInteractionComponent* apReady[MAX_NUM_COMPONENTS];
  TUINT32 uiNumReady = 0;
  for (auto it = m_oIdleComponents.Begin(); it != m_oIdleComponents.End(); ++it)
    if (it->UpdateIdle(a_fDeltaTime) && uiNumReady < MAX_NUM_COMPONENTS) apReady[uiNumReady++] = &*it;
  // An earlier attempt may have drawn in a later entry: if A starts a sequence with B, B now has a
  // current interaction and is skipped.
  for (TUINT32 i = 0; i < uiNumReady; i++)
    if (!apReady[i]->GetCurrentInteraction()) apReady[i]->TryStartInteraction();
}

void AInteractionComponentManager::DestroyComponent(AUnitComponent* a_pComponent)
{
  if (!a_pComponent) return;
  AInteractionComponent* pComponent = static_cast<AInteractionComponent*>(a_pComponent);
  if (!TVERIFY_TEXT(TTRUE == m_oPool.IsAddressInPool(pComponent), "TTRUE == IsAddressInPool( a_pObject )", "TASSERT")) return;
  // Stopping and unlinking must come before the delete, or a list would keep a link into a freed
  // pool slot.
  pComponent->StopInteraction(TFALSE);
  T2GenericDList::Node* pNode = pComponent;
  if (pNode->IsLinked()) pNode->Remove();
  m_oPool.DeleteObject(pComponent);
}

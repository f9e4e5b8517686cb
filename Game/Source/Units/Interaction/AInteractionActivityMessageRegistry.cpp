/*
 * Builds one message pool per creatable class by walking the class tree, then serves requests by
 * looking up the pool of the exact class. A message handed out by Acquire comes back through
 * Release, which clears it first.
 */
#include "Units/Interaction/AInteractionActivityMessageRegistry.h"

#include "Units/Interaction/AInteractionActivityMessage.h"

using namespace Vorlen;

AInteractionActivityMessageRegistry::AInteractionActivityMessageRegistry()
{
  // Starts below the base, which is abstract and has no pool of its own.
  RegisterClasses(TGetClass(AInteractionActivityMessage).GetFirstChild());
}

AInteractionActivityMessageRegistry::~AInteractionActivityMessageRegistry()
{
  while (!m_oGroups.IsEmpty()) delete m_oGroups.Remove(m_oGroups.Head());
}

// Every class of the subtrees from a_pClass on: one object made to register
// its pool, then deleted.
void AInteractionActivityMessageRegistry::RegisterClasses(TClass* a_pClass)
{
  for (TClass* pClass = a_pClass; pClass; pClass = pClass->GetNextSibling())
  {
    // A class that makes no object gets no pool, but its subclasses are still visited.
    if (TObject* pObject = pClass->CreateObject())
    {
      static_cast<AInteractionActivityMessage*>(pObject)->RegisterGroup(this);
      pObject->Delete();
    }
    RegisterClasses(pClass->GetFirstChild());
  }
}

AInteractionActivityMessageGroupBase* AInteractionActivityMessageRegistry::FindGroup(const TClass* a_pMessageClass) const
{
  // Exact match: a subclass is not served from its parent's pool.
  for (AInteractionActivityMessageGroupBase* pGroup = m_oGroups.Begin(); pGroup != m_oGroups.End(); pGroup = pGroup->Next())
    if (pGroup->GetMessageClass() == a_pMessageClass) return pGroup;
  return TNULL;
}

AInteractionActivityMessage* AInteractionActivityMessageRegistry::Acquire(const TClass* a_pMessageClass)
{
  AInteractionActivityMessageGroupBase* pGroup = FindGroup(a_pMessageClass);
  return pGroup ? pGroup->Acquire() : TNULL;
}

void AInteractionActivityMessageRegistry::Release(AInteractionActivityMessage* a_pMessage)
{
  if (!a_pMessage) return;
  // Reset comes before pooling, so the next user finds no old name or sequence.
  a_pMessage->Reset();
  if (AInteractionActivityMessageGroupBase* pGroup = FindGroup(a_pMessage->GetClass())) pGroup->Release(a_pMessage);
}

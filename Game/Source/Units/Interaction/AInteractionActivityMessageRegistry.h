// The pools of activity messages, one per message class; owned by the
// interaction manager. Made by walking the classes below the message base:
// each concrete class adds its own pool.
#pragma once

#include "Units/Interaction/AInteractionActivityMessageGroup.h"
#include "Vorlen/TNodeList.h"

class AInteractionActivityMessageRegistry
{
public:
  AInteractionActivityMessageRegistry();
  // Deletes the groups.
  ~AInteractionActivityMessageRegistry();

  AInteractionActivityMessageRegistry(const AInteractionActivityMessageRegistry&) = delete;
  AInteractionActivityMessageRegistry& operator=(const AInteractionActivityMessageRegistry&) = delete;

  // The group pooling the class; null when there is none.
  AInteractionActivityMessageGroupBase* FindGroup(const Vorlen::TClass* a_pMessageClass) const;
  void AddGroup(AInteractionActivityMessageGroupBase* a_pGroup) { m_oGroups.InsertTail(a_pGroup); }
  // A free message of the class; null when none is free or it has no pool.
  AInteractionActivityMessage* Acquire(const Vorlen::TClass* a_pMessageClass);
  // A message a sequence gives back: reset, then back in its pool.
  void Release(AInteractionActivityMessage* a_pMessage);

  // The pool of T, added unless there is one: what RegisterGroup does.
  template <class T>
  void RegisterGroupOf()
  {
    if (!FindGroup(&TGetClass(T))) AddGroup(new AInteractionActivityMessageGroup<T>);
  }

private:
  void RegisterClasses(Vorlen::TClass* a_pClass);

  Vorlen::TNodeList<AInteractionActivityMessageGroupBase> m_oGroups;
};

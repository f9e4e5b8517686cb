// The pool of one activity-message class: 60 messages made with the group
// and a free list that hands them out and takes them back.
#pragma once

#include "Units/Interaction/AInteractionActivityMessage.h"
#include "Vorlen/TNodeList.h"

class AInteractionActivityMessageGroupBase : public Vorlen::TNodeList<AInteractionActivityMessageGroupBase>::TNode
{
public:
  explicit AInteractionActivityMessageGroupBase(const Vorlen::TClass* a_pMessageClass) : m_pMessageClass(a_pMessageClass) {}
  virtual ~AInteractionActivityMessageGroupBase() = default;

  AInteractionActivityMessageGroupBase(const AInteractionActivityMessageGroupBase&) = delete;
  AInteractionActivityMessageGroupBase& operator=(const AInteractionActivityMessageGroupBase&) = delete;

  // The first free message; null when all are taken.
  virtual AInteractionActivityMessage* Acquire() = 0;
  // Back to the end of the free list.
  virtual void Release(AInteractionActivityMessage* a_pMessage) = 0;

  const Vorlen::TClass* GetMessageClass() const { return m_pMessageClass; }

protected:
  const Vorlen::TClass* m_pMessageClass;
};

template <class T>
class AInteractionActivityMessageGroup : public AInteractionActivityMessageGroupBase
{
public:
  static constexpr Vorlen::TINT32 NUM_MESSAGES = 60;

  AInteractionActivityMessageGroup() : AInteractionActivityMessageGroupBase(&TGetClass(T))
  {
    for (T& rMessage : m_aMessages) m_oFree.InsertTail(&rMessage);
  }
  ~AInteractionActivityMessageGroup() override
  {
    while (!m_oFree.IsEmpty()) m_oFree.Remove(m_oFree.Head());
  }

  AInteractionActivityMessage* Acquire() override { return m_oFree.IsEmpty() ? TNULL : m_oFree.Remove(m_oFree.Head()); }
  void Release(AInteractionActivityMessage* a_pMessage) override
  {
    if (a_pMessage && !a_pMessage->IsLinked()) m_oFree.InsertTail(a_pMessage);
  }

private:
  T m_aMessages[NUM_MESSAGES];
  Vorlen::TNodeList<AInteractionActivityMessage> m_oFree;
};

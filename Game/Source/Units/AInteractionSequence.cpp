/*
 * Ties the interaction components of several units to one running interaction. Units join through
 * their own component, which is handed this sequence, and leave when stopped or unlinked. The
 * destructor empties the list without restoring idle animations, so no component stays linked to a
 * sequence that is gone.
 */
#include "Units/AInteractionSequence.h"

#include "Units/AInteraction.h"
#include "Units/AInteractionComponent.h"
#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionSequence, TObject, 0, 1)

TINT32 AInteractionSequence::ms_iNextID = 1;

AInteractionSequence::AInteractionSequence(AInteraction* a_pInteraction)
    : m_pInteraction(a_pInteraction), m_pCurrentActivity(TNULL), m_uiFlags(0), m_iID(ms_iNextID++)
{
}

TINT32 AInteractionSequence::GetKind() const
{
  // Without an interaction the flags count as 0, which gives 11; with both bits set, 0x1000 wins
  // and gives 12.
  const TUINT32 uiFlags = m_pInteraction ? m_pInteraction->GetFlags() : 0;
  if (uiFlags & 0x1000) return 12;
  if (uiFlags & 0x2000) return 13;
  return 11;
}

AInteractionSequence::~AInteractionSequence()
{
  RemoveAllParticipants(TFALSE);
}

TBOOL AInteractionSequence::AddParticipant(AUnit* a_pUnit)
{
  AInteractionComponent* pComponent = a_pUnit ? a_pUnit->GetComponent<AInteractionComponent>() : TNULL;
  if (!pComponent) return TFALSE;
  pComponent->JoinInteraction(this);
  return TTRUE;
}

void AInteractionSequence::RemoveParticipant(AInteractionComponent* a_pComponent)
{
  // The search keeps a component that is linked in another sequence's list from being unlinked
  // there.
  if (a_pComponent && static_cast<T2GenericDList::Node*>(a_pComponent)->IsLinked() && m_oParticipants.Find(a_pComponent))
    static_cast<T2GenericDList::Node*>(a_pComponent)->Remove();
}

void AInteractionSequence::RemoveAllParticipants(TBOOL a_bRestoreIdle)
{
  // The head is read anew each turn, since stopping a component may unlink it and an iterator
  // would not survive that.
  while (AInteractionComponent* pComponent = m_oParticipants.Head())
  {
    pComponent->StopInteraction(a_bRestoreIdle);
    // A participant that did not leave is taken out all the same.
    if (m_oParticipants.Head() == pComponent) RemoveParticipant(pComponent);
  }
}

void AInteractionSequence::AddParticipantsToIgnoreLists()
{
  // Runs over ordered pairs, so both sides ignore each other: 3 participants make 6 calls.
  for (auto it = m_oParticipants.Begin(); it != m_oParticipants.End(); ++it)
    for (auto other = m_oParticipants.Begin(); other != m_oParticipants.End(); ++other)
      if (&*it != &*other) it->AddToIgnoreList(other->GetUnit());
}

void AInteractionSequence::SetFinished(TBOOL a_bFinished)
{
  if (a_bFinished)
    m_uiFlags |= FLAG_FINISHED;
  else
    m_uiFlags &= ~TUINT32(FLAG_FINISHED);
}

/*
 * Keeps the sequence's participant list and turns category numbers into positions in it. A
 * participant's slot is nothing but its distance from the head, so Step is the base of the index
 * and range lookups, and a removal or a move to the front shifts what those lookups return.
 * Categories 7 and 8 are not positions: GetCategoryUnit asks the current activity for them.
 * Joining and normal leaving go through the interaction component, while the list is relinked here
 * only to reorder or remove.
 */
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TINT32 AInteractionSequence::GetCategoryFromName(const char* a_szName)
{
  if (!a_szName) return CATEGORY_ALL;
  // For p, s and t the first letter alone decides, so "target" and "t" both give 8.
  switch (a_szName[0])
  {
    case 'p':
    case 'P': return CATEGORY_PRIMARY;
    case 's':
    case 'S': return CATEGORY_SECONDARY;
    case 't':
    case 'T': return CATEGORY_TARGET;
    case 'a':
    case 'A': break;
    default: return CATEGORY_ALL;
  }
  // The second letter is compared as it stands: "Auxiliary2" reaches the table and gives 3,
  // "AUXILIARY2" skips it and ends as 9.
  if (a_szName[1] == 'u')
  {
    static const char* const s_aszAuxiliaries[] = {"auxiliary", "auxiliary2", "auxiliary3", "auxiliary4", "auxiliary5"};
    for (TINT32 i = 0; i < 5; i++)
      if (T2String8::CompareNoCase(a_szName, s_aszAuxiliaries[i]) == 0) return CATEGORY_AUXILIARY + i;
    return CATEGORY_ALL;
  }
  return T2String8::CompareNoCase(a_szName, "active") == 0 ? TINT32(CATEGORY_ACTIVE) : TINT32(CATEGORY_ALL);
}

AInteractionSequence::t_Participants::Iterator AInteractionSequence::Step(TINT32 a_iSteps) const
{
  t_Participants::Iterator it = m_Participants.Begin();
  // The end test comes before each step, so a count past the last participant yields End. A
  // negative count takes no step and yields the first participant, which is why GetParticipantUnit
  // rejects it beforehand.
  for (TINT32 i = 0; i < a_iSteps && it != m_Participants.End(); i++) ++it;
  return it;
}

AUnit* AInteractionSequence::GetParticipantUnit(TINT32 a_iIndex) const
{
  if (a_iIndex < 0) return TNULL;
  t_Participants::Iterator it = Step(a_iIndex);
  return it != m_Participants.End() ? it->GetUnit() : TNULL;
}

AInteractionSequence::t_Participants::Iterator AInteractionSequence::BeginCategory(TINT32 a_iCategory) const
{
  // Categories 0 to 6 double as the number of steps; 7, 8 and 9 start at the head and, with
  // EndCategory, span the whole list.
  return Step(a_iCategory >= CATEGORY_PRIMARY && a_iCategory <= CATEGORY_AUXILIARY5 ? a_iCategory : 0);
}

AInteractionSequence::t_Participants::Iterator AInteractionSequence::EndCategory(TINT32 a_iCategory) const
{
  // Primary and secondary cover one slot, the rest run to the end: with five participants,
  // category 3 covers slots 3 and 4.
  if (a_iCategory == CATEGORY_PRIMARY || a_iCategory == CATEGORY_SECONDARY) return Step(a_iCategory + 1);
  return m_Participants.End();
}

AUnit* AInteractionSequence::GetCategoryUnit(TINT32 a_iCategory)
{
  if (a_iCategory == CATEGORY_ACTIVE || a_iCategory == CATEGORY_TARGET)
  {
    AInteractionActivity* pActivity = GetCurrentActivity();
    if (!pActivity) return TNULL;
    return a_iCategory == CATEGORY_ACTIVE ? pActivity->GetUnit(this) : pActivity->GetTargetUnit(this);
  }
  t_Participants::Iterator it = BeginCategory(a_iCategory);
  return it != m_Participants.End() ? it->GetUnit() : TNULL;
}

TINT32 AInteractionSequence::GetCategoryUnits(TINT32 a_iCategory, AUnit** a_ppOut, TINT32 a_iMax) const
{
  TINT32 iCount = 0;
  const t_Participants::Iterator itEnd = EndCategory(a_iCategory);
  // A participant without a unit uses up neither an output entry nor a part of a_iMax.
  for (t_Participants::Iterator it = BeginCategory(a_iCategory); it != itEnd && it != m_Participants.End() && iCount < a_iMax; ++it)
    if (AUnit* pUnit = it->GetUnit()) a_ppOut[iCount++] = pUnit;
  return iCount;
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
  // Being linked is not enough, as the component may sit in another sequence's list; Find confirms
  // that it is in this one.
  if (a_pComponent && static_cast<T2GenericDList::Node*>(a_pComponent)->IsLinked() && m_Participants.Find(a_pComponent))
    static_cast<T2GenericDList::Node*>(a_pComponent)->Remove();
}

void AInteractionSequence::MakeFirstParticipant(AUnit* a_pUnit)
{
  for (t_Participants::Iterator it = m_Participants.Begin(); it != m_Participants.End(); ++it)
  {
    if (it->GetUnit() != a_pUnit) continue;
    if (it == m_Participants.Begin()) return;
    // The pointer is taken before the node is unlinked, and the method returns right after
    // relinking, so the iterator is not advanced through a moved node.
    AInteractionComponent* pComponent = &*it;
    static_cast<T2GenericDList::Node*>(pComponent)->Remove();
    m_Participants.PushFront(pComponent);
    return;
  }
}

void AInteractionSequence::ReleaseParticipants(TBOOL a_bPlayReleaseAnimation)
{
  // The head is read anew on each pass because stopping a participant can unlink it. The check at
  // the end of the body guarantees progress; without it a component that stays linked would keep
  // the loop running forever.
  while (AInteractionComponent* pComponent = m_Participants.Head())
  {
    pComponent->StopInteraction(a_bPlayReleaseAnimation);
    // A participant that did not leave is taken out all the same.
    if (m_Participants.Head() == pComponent) RemoveParticipant(pComponent);
  }
}

void AInteractionSequence::RememberEachOther()
{
  // Visits ordered pairs, so both sides remember each other: three participants make six calls.
  for (t_Participants::Iterator it = m_Participants.Begin(); it != m_Participants.End(); ++it)
    for (t_Participants::Iterator other = m_Participants.Begin(); other != m_Participants.End(); ++other)
      if (it != other) it->AddToIgnoreList(other->GetUnit());
}

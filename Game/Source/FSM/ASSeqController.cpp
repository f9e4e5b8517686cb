/*
 * Keeps the controller's two lists, actor names addressed by index and attached actors without
 * duplicates, and tests whether an animation ends within a time step. Both lists are searched
 * linearly.
 */
#include "FSM/ASSeqController.h"

#include "Render/TAnimation.h"
#include "Render/TSkeleton.h"

using namespace Vorlen;

TDEFINE_CLASS(ASSeqController, TTask, 0, 1)

TINT32 ASSeqController::FindActorIndex(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_aActorNames.Size(); i++)
    if (m_aActorNames[i] == a_rName) return i;
  return -1;
}

// Returns the new name's index, or -1 when the list is full. Duplicates are not checked: a name
// added twice takes two indices, and FindActorIndex returns the lower.
TINT32 ASSeqController::AddActorName(const TPString8& a_rName)
{
  if (m_aActorNames.Size() >= MAX_ACTOR_NAMES) return -1;
  m_aActorNames.Push(a_rName);
  return m_aActorNames.Size() - 1;
}

void ASSeqController::AddAttachedActor(AUnit* a_pActor)
{
  if (a_pActor && !IsActorAttached(a_pActor)) m_aAttachedActors.Push(a_pActor);
}

void ASSeqController::RemoveAttachedActor(AUnit* a_pActor)
{
  for (TINT32 i = 0; i < m_aAttachedActors.Size(); i++)
  {
    if (m_aAttachedActors[i] != a_pActor) continue;
    // The last actor fills the gap, so order is not kept: removing A from A, B, C leaves C, B. One
    // removal is enough because AddAttachedActor refuses duplicates.
    m_aAttachedActors[i] = m_aAttachedActors[m_aAttachedActors.Size() - 1];
    m_aAttachedActors.Pop();
    return;
  }
}

TBOOL ASSeqController::IsActorAttached(const AUnit* a_pActor) const
{
  for (TINT32 i = 0; i < m_aAttachedActors.Size(); i++)
    if (m_aAttachedActors[i] == a_pActor) return TTRUE;
  return TFALSE;
}

TBOOL ASSeqController::WillAnimationEnd(const TAnimation* a_pAnimation, TFLOAT a_fDeltaTime)
{
  const TSkeletonSequence* pSequence = a_pAnimation ? a_pAnimation->GetSequence() : TNULL;
  // No animation, no sequence or a looping one never counts as ending.
  if (!pSequence || pSequence->IsLooping()) return TFALSE;
  return a_pAnimation->GetSeqTime() + a_fDeltaTime >= pSequence->GetDuration();
}

/*
 * Holds the detach handler shared by all actors and predicts, without advancing the animation,
 * whether a time step reaches its end.
 */
#include "FSM/ASSeqActorInterface.h"

#include "Render/TAnimation.h"
#include "Render/TSkeleton.h"

using namespace Vorlen;

ASSeqActorInterface::DetachHandler ASSeqActorInterface::ms_pfnDetach = TNULL;

TBOOL ASSeqActorInterface::WillAnimationEnd(const TAnimation* a_pAnimation, TFLOAT a_fDeltaTime)
{
  const TSkeletonSequence* pSequence = a_pAnimation ? a_pAnimation->GetSequence() : TNULL;
  if (!pSequence || pSequence->IsLooping()) return TFALSE;
  // Landing exactly on the end counts: 1.5 plus 0.5 ends a sequence of 2.0.
  return a_pAnimation->GetSeqTime() + a_fDeltaTime >= pSequence->GetDuration();
}

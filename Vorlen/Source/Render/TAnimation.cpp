/*
 * Advances the clocks and the blend weight of one sequence on a skeleton instance. The total time
 * grows by the absolute step, while the sequence time follows the sign of the speed and is wrapped
 * or clamped to the duration. UpdateTime also moves the state from blending in to playing to
 * blending out, and has the owner remove the animation once its weight is used up.
 */
#include "Render/TAnimation.h"

#include "Math/TMath.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"

namespace Vorlen {

namespace {

// a_fTime - floor(a_fTime / a_fDuration) * a_fDuration; 0 for a sequence
// without duration.
TFLOAT WrapTime(TFLOAT a_fTime, TFLOAT a_fDuration)
{
  // The negated comparison also catches a NaN duration, and it keeps a zero one away from the
  // division.
  if (!(a_fDuration > 0.0f)) return 0.0f;
  // With a duration of 2, a time of 5 gives 5 - 2 * 2 = 1, and -0.5 gives -0.5 + 2 = 1.5 because
  // Floor rounds down.
  return a_fTime - TMath::Floor(a_fTime / a_fDuration) * a_fDuration;
}

}  // namespace

TAnimation::TAnimation()
    : m_pOwner(TNULL), m_uiSequence(0), m_uiFlags(0), m_eState(STATE_BlendingIn), m_fSpeed(1.0f), m_fWeight(0.0f), m_fDestWeight(0.0f),
      m_fTotalTime(0.0f), m_fSeqTime(0.0f), m_fBlendInTime(0.0f), m_fBlendOutTime(0.0f)
{
}

TSkeletonSequence* TAnimation::GetSequence() const
{
  return m_pOwner ? m_pOwner->GetSkeleton()->GetSequence(m_uiSequence) : TNULL;
}

// The hints lie directly behind this object, so its slot must have room for one 16-bit value per
// auto bone.
void TAnimation::ResetKeyHints()
{
  if (!m_pOwner) return;
  TUINT16* pHints = GetKeyHints();
  const TINT32 iBones = m_pOwner->GetSkeleton()->GetAutoBoneCount();
  for (TINT32 i = 0; i < iBones; i++) pHints[i] = 0;
}

TBOOL TAnimation::UpdateTime(TFLOAT a_fDeltaTime)
{
  const TSkeletonSequence* pSequence = GetSequence();
  if (!pSequence) return TFALSE;
  const TFLOAT fDuration = pSequence->GetDuration();

  m_fTotalTime += TMath::Abs(m_fSpeed * a_fDeltaTime);
  m_fSeqTime += m_fSpeed * a_fDeltaTime;

  if (pSequence->IsLooping() && !(m_uiFlags & FLAG_PlayOnce))
  {
    // A negative speed comes here too while the time is not yet below zero, so a time beyond the
    // end is wrapped in either direction.
    if (m_fSpeed >= 0.0f || m_fSeqTime >= 0.0f)
    {
      if (m_fSeqTime >= fDuration)
      {
        m_fSeqTime = WrapTime(m_fSeqTime, fDuration);
        ResetKeyHints();
      }
    }
    else
    {
      // Playing backwards past the start: on to the end.
      m_fSeqTime = fDuration;
    }
  }
  else
  {
    if (m_fSeqTime < 0.0f && m_fSpeed < 0.0f) m_fSeqTime = fDuration;
    if (m_fSeqTime < 0.0f) m_fSeqTime = 0.0f;
    if (m_fSeqTime > fDuration) m_fSeqTime = fDuration;
  }

  switch (m_eState)
  {
    case STATE_BlendingIn:
      if (m_fBlendInTime == 0.0f)
        m_fWeight = m_fDestWeight;
      else
        m_fWeight += a_fDeltaTime / m_fBlendInTime;
      // The weight gains 1 per blend-in time, so a target of 0.5 with a blend time of 2 is reached
      // after 1. The cut to the target removes any overshoot.
      if (m_fWeight >= m_fDestWeight)
      {
        m_fWeight = m_fDestWeight;
        m_eState = STATE_Playing;
      }
      break;

    case STATE_Playing:
      // SetPlayOnce set the total time to the position in the cycle, so played forwards this is
      // the end of that cycle.
      if ((m_uiFlags & FLAG_PlayOnce) && m_fTotalTime >= fDuration) m_eState = STATE_BlendingOut;
      break;

    case STATE_BlendingOut:
      if (m_fBlendOutTime == 0.0f)
        m_fWeight = -1.0f;
      else
        m_fWeight -= a_fDeltaTime / m_fBlendOutTime;
      if (m_fWeight <= 0.0f)
      {
        // No member is touched after the removal; a caller must take false as the end of this
        // animation.
        m_pOwner->RemoveAnimation(this, 0.0f);
        return TFALSE;
      }
      break;
  }
  return TTRUE;
}

void TAnimation::Remove(TFLOAT a_fBlendOutTime)
{
  if (m_pOwner) m_pOwner->RemoveAnimation(this, a_fBlendOutTime);
}

TFLOAT TAnimation::SetDestWeight(TFLOAT a_fWeight, TFLOAT a_fBlendInTime)
{
  const TFLOAT fOld = m_fDestWeight;
  m_fDestWeight = a_fWeight;
  m_fBlendInTime = a_fBlendInTime;
  if (a_fBlendInTime > 0.0f)
  {
    m_eState = STATE_BlendingIn;
  }
  else
  {
    m_fWeight = m_fDestWeight;
    m_eState = STATE_Playing;
  }
  return fOld;
}

void TAnimation::SetPlayOnce(TFLOAT a_fBlendOutTime)
{
  // A second call changes nothing: the first blend-out time stays.
  if (!IsActive() || (m_uiFlags & FLAG_PlayOnce)) return;
  const TSkeletonSequence* pSequence = GetSequence();
  if (!pSequence) return;
  m_uiFlags |= FLAG_PlayOnce;
  m_fBlendOutTime = a_fBlendOutTime;
  m_fSeqTime = WrapTime(m_fSeqTime, pSequence->GetDuration());
  // Both clocks restart from the same position. At 5 in a sequence of 2 both become 1, which
  // leaves 1 to play before UpdateTime starts the blend-out.
  m_fTotalTime = m_fSeqTime;
}

TBOOL TAnimation::IsFinishing(TFLOAT a_fDeltaTime) const
{
  if (!(m_uiFlags & FLAG_PlayOnce) || m_eState != STATE_BlendingOut) return TFALSE;
  // Makes the same subtraction as UpdateTime without storing it, to tell whether a step of this
  // length would end the blend-out.
  return m_fBlendOutTime == 0.0f || m_fWeight - a_fDeltaTime / m_fBlendOutTime <= 0.0f;
}

TFLOAT TAnimation::SetTime(TFLOAT a_fTime)
{
  const TFLOAT fOld = m_fTotalTime;
  m_fTotalTime = a_fTime;
  m_fSeqTime = a_fTime;
  const TSkeletonSequence* pSequence = GetSequence();
  if (!pSequence) return fOld;
  const TFLOAT fDuration = pSequence->GetDuration();
  if (!pSequence->IsLooping() || (m_uiFlags & FLAG_PlayOnce))
  {
    if (a_fTime < 0.0f)
      m_fSeqTime = 0.0f;
    else if (a_fTime > fDuration)
      m_fSeqTime = fDuration;
  }
  else
  {
    m_fSeqTime = WrapTime(a_fTime, fDuration);
  }
  return fOld;
}

}  // namespace Vorlen

// One sequence running on a skeleton instance. It lives in one of the
// instance's animation slots, followed there by one key hint per animated
// bone, and sits in exactly one of the instance's three lists (base,
// overlay, free).
#pragma once

#include "Core/Types.h"
#include "Vorlen/TQList.h"

namespace Vorlen {

class TSkeletonInstance;
class TSkeletonSequence;

class TAnimation : public TQList<TAnimation>::TNode
{
public:
  enum : TUINT16
  {
    FLAG_Active = 1,
    FLAG_PlayOnce = 2,
    FLAG_SoftStop = 8,
  };

  enum State : TINT32
  {
    STATE_BlendingIn = 0,
    STATE_Playing = 1,
    STATE_BlendingOut = 2,
  };

  TAnimation();

  TBOOL IsActive() const { return (m_uiFlags & FLAG_Active) != 0; }

  // Advances the clocks and the blend weight; false when the blend-out
  // ended in this step (the animation has been removed).
  TBOOL UpdateTime(TFLOAT a_fDeltaTime);
  // The owner's RemoveAnimation.
  void Remove(TFLOAT a_fBlendOutTime);
  // Returns the previous destination weight.
  TFLOAT SetDestWeight(TFLOAT a_fWeight, TFLOAT a_fBlendInTime);
  // Plays to the end of the current cycle, holds there and blends out.
  void SetPlayOnce(TFLOAT a_fBlendOutTime);
  TBOOL IsFinishing(TFLOAT a_fDeltaTime) const;
  // Returns the previous total time.
  TFLOAT SetTime(TFLOAT a_fTime);

  TSkeletonSequence* GetSequence() const;
  TUINT16 GetSequenceIndex() const { return m_uiSequence; }
  TSkeletonInstance* GetOwner() const { return m_pOwner; }
  TUINT16 GetFlags() const { return m_uiFlags; }
  State GetState() const { return m_eState; }
  TFLOAT GetWeight() const { return m_fWeight; }
  TFLOAT GetDestWeight() const { return m_fDestWeight; }
  // The sum of the absolute time steps since the (re)start.
  TFLOAT GetSeqTime() const { return m_fTotalTime; }
  // The position in the sequence.
  TFLOAT GetSequenceTime() const { return m_fSeqTime; }
  TFLOAT GetSpeed() const { return m_fSpeed; }
  // Returns the previous speed; a negative speed plays backwards.
  TFLOAT SetSpeed(TFLOAT a_fSpeed)
  {
    TFLOAT fOld = m_fSpeed;
    m_fSpeed = a_fSpeed;
    return fOld;
  }
  TFLOAT GetBlendInTime() const { return m_fBlendInTime; }
  TFLOAT GetBlendOutTime() const { return m_fBlendOutTime; }
  void SetBlendOutTime(TFLOAT a_fTime) { m_fBlendOutTime = a_fTime; }
  // Returns whether the flag was set.
  TBOOL SetSoftStop(TBOOL a_bSoftStop)
  {
    TBOOL bOld = (m_uiFlags & FLAG_SoftStop) != 0;
    if (a_bSoftStop)
      m_uiFlags |= FLAG_SoftStop;
    else
      m_uiFlags &= ~FLAG_SoftStop;
    return bOld;
  }

  // One per animated bone, right behind the record in its slot.
  TUINT16* GetKeyHints() { return reinterpret_cast<TUINT16*>(this + 1); }

private:
  friend class TSkeletonInstance;

  void ResetKeyHints();

  TSkeletonInstance* m_pOwner;
  TUINT16 m_uiSequence;
  TUINT16 m_uiFlags;
  State m_eState;
  TFLOAT m_fSpeed;
  TFLOAT m_fWeight;
  TFLOAT m_fDestWeight;
  TFLOAT m_fTotalTime;
  TFLOAT m_fSeqTime;
  TFLOAT m_fBlendInTime;
  TFLOAT m_fBlendOutTime;
};

}  // namespace Vorlen

// Plays a sound cue ("sfx", or "sfx3d" at a participant), stops or fades
// the cue it started ("stop", "fadeout", "fadein", "fadestop"), or plays a
// streamed voice-over at participant 0 ("streamedvo3d"). The first of
// these keys decides; a block without any is dropped. The handle it
// started is kept in the object, across runs.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class ASoundActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ASoundActivity, AInteractionActivity)

public:
  enum Action : Vorlen::TINT32
  {
    ACTION_SFX = 0,
    ACTION_SFX3D = 1,
    ACTION_STOP = 2,
    ACTION_FADEOUT = 3,
    ACTION_FADEIN = 4,
    ACTION_FADESTOP = 5,
    ACTION_STREAMEDVO3D = 6,
    NUM_ACTIONS = 7,
  };
  // A voice-over that is never queued gives up after this long.
  static constexpr Vorlen::TFLOAT VO_QUEUE_TIMEOUT = 5.0f;

  ASoundActivity() : m_eAction(ACTION_SFX), m_iCue(-1), m_iHandle(-1) {}
  ~ASoundActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TINT32 GetAction() const { return m_eAction; }
  Vorlen::TINT32 GetCue() const { return m_iCue; }
  Vorlen::TINT32 GetHandle() const { return m_iHandle; }

private:
  Vorlen::TINT32 UpdateStreamedVO(AInteractionSequence* a_pSequence);

  Vorlen::TINT32 m_eAction;
  Vorlen::TINT32 m_iCue;
  Vorlen::TINT32 m_iHandle;
};

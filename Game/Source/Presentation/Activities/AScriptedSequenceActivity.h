// The activity that plays a registered scripted sequence ("name", a file
// base name of the registry). With "pushstate" it pushes the sequence's
// state over the current one (time of day and gates set as the row says)
// and runs until that state is no longer current, then restores the gates;
// without it the game loader moves to the sequence and the activity
// finishes. Its run fields live in the object: one scene at a time.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class AGameState;

class AScriptedSequenceActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AScriptedSequenceActivity, AInteractionActivity)

public:
  enum Return : Vorlen::TINT32
  {
    RETURN_AUTO = 0,
    RETURN_BARN = 1,
    RETURN_SIM = 2,
  };

  AScriptedSequenceActivity();
  ~AScriptedSequenceActivity() override = default;

  // "name" (required), "return", "pushstate"; false (the activity is
  // dropped) when "name" matches no registry row.
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TINT32 GetSequenceRow() const { return m_iSequence; }
  Vorlen::TINT32 GetReturn() const { return m_eReturn; }
  Vorlen::TBOOL IsPushState() const { return m_bPushState; }
  AGameState* GetPushedState() const { return m_pPushedState; }

private:
  Vorlen::TINT32 PushSequenceState();

  Vorlen::TBOOL m_bPushState;
  Vorlen::TINT32 m_iSequence;
  Vorlen::TINT32 m_eReturn;
  AGameState* m_pPushedState;
  Vorlen::TINT32 m_iRestoreGateType;
  Vorlen::TBOOL m_bRestoreGateOpen;
};

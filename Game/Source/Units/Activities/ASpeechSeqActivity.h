// Stages a conversation around its speech activities: one instance does one
// action chosen by its data: switch to the speech camera with a rig, place
// the actors at the rig's stand points (around a locator, a goal or the
// quest giver's conversation point) with their faces turned to each other,
// open or fade out the speech bubbles, or give the actors back.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class ASpeechSeqActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ASpeechSeqActivity, AInteractionActivity)

public:
  enum Flags : Vorlen::TUINT16
  {
    SPEECHSEQ_CAMERA = 0x1,
    SPEECHSEQ_SETUP_ACTORS = 0x2,
    SPEECHSEQ_RESET_ACTORS = 0x8,
    SPEECHSEQ_BUBBLE_ON = 0x10,
    SPEECHSEQ_BUBBLE_OFF = 0x20,
    SPEECHSEQ_SKIP_POSITION = 0x40,
    SPEECHSEQ_UNSET_ACTORS = 0x100,
    SPEECHSEQ_FROM_LOCATOR = 0x200,
    // Set while a setup waits for the terrain.
    SPEECHSEQ_WAIT_TERRAIN = 0x400,
  };

  // Seconds a setup waits at least once the terrain was missing.
  static constexpr Vorlen::TFLOAT TERRAIN_WAIT = 0.5f;

  ASpeechSeqActivity();
  ~ASpeechSeqActivity() override = default;

  // "action" selects the action (an unknown one none), then its keys.
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // The camera, reset and unset actions.
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  // The bubble and setup actions.
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;
  // Places the actors; running while the terrain loads.
  Vorlen::TINT32 SetupActors(AInteractionSequence* a_pSequence);

  Vorlen::TUINT16 GetFlags() const { return m_ui16Flags; }
  const Vorlen::TPString8& GetGoal() const { return m_Goal; }
  const Vorlen::TPString8& GetModel() const { return m_Model; }

  // Seconds waited for the terrain, shared by every instance.
  static Vorlen::TFLOAT s_fTerrainWaitTime;

private:
  Vorlen::TBOOL WaitForTerrain(AInteractionSequence* a_pSequence);
  // The centre of the setup; false when nothing placed the rig itself.
  Vorlen::TBOOL PlaceSetup(AInteractionSequence* a_pSequence, Vorlen::TINT32& a_riArea);
  void PlaceActor(AUnit* a_pActor, Vorlen::TINT32 a_iSlot, Vorlen::TINT32 a_iArea);
  // Markers back and the player's control restored.
  void ReleaseUnits(AInteractionSequence* a_pSequence, Vorlen::TBOOL a_bIdle);

  Vorlen::TUINT16 m_ui16Flags;
  Vorlen::TPString8 m_Goal;
  Vorlen::TPString8 m_Model;
  // The idle animations it asks for.
  Vorlen::TPString8 m_IdleAux;
  Vorlen::TPString8 m_IdleLp;
};

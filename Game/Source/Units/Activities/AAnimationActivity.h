// Plays an animation on the participants ("animation", "rand_dance" picks
// one of six dances, never the last one again), optionally switching to a
// named animation set first; "block" waits while it plays, "breakpoint"
// waits for that unit action (or the animation's end), "run" false plays
// nothing and waits for a playing animation of that name to stop. Its
// waiting state lives in the object: one run at a time.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Units/Core/AUnitActionReceiver.h"
#include "Vorlen/TPString8.h"

class AAnimationActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AAnimationActivity, AInteractionActivity)

public:
  static constexpr Vorlen::TINT32 NUM_BREAKPOINTS = 9;
  // The breakpoint names, by index; NUM_BREAKPOINTS is none.
  static const char* const s_aBreakpointNames[NUM_BREAKPOINTS];

  AAnimationActivity() : m_bBlock(TFALSE), m_bRun(TTRUE), m_iBreakpoint(NUM_BREAKPOINTS) {}
  ~AAnimationActivity() override { m_oActionReceiver.Unlink(); }

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;
  // A unit action of the waited breakpoint ends the wait.
  virtual void OnUnitAction(const AUnitActionReceiver::Event& a_rEvent);

  const Vorlen::TPString8& GetCurrentAnimationName() const { return m_CurrentAnimationName; }
  Vorlen::TBOOL IsWaitingForAction() const { return m_oActionReceiver.IsLinked(); }
  // The next dance's name; the last dance chosen is kept.
  static const char* PickDance();
  // The dance buffer back to "dancemove1", last dance 1.
  static void ResetDances();

private:
  static void OnUnitActionCallback(void* a_pThis, AUnitActionReceiver::Event* a_pEvent);

  Vorlen::TPString8 m_AnimationName;
  Vorlen::TPString8 m_CurrentAnimationName;
  Vorlen::TPString8 m_NamedAnimationSetName;
  Vorlen::TBOOL m_bBlock;
  Vorlen::TBOOL m_bRun;
  Vorlen::TINT32 m_iBreakpoint;
  AUnitActionReceiver::Node m_oActionReceiver;

  // "dancemove" and its digit, with the terminator.
  static char ms_szDanceName[11];
  static Vorlen::TINT32 ms_iLastDance;
};

// The base of every activity kind: one step of an interaction (walk, face,
// speak, give, wait...). Activities are loaded once and shared: the same
// object runs in every sequence that plays an interaction naming it, so what
// it remembers while it runs lives in the sequence's scratch block or its
// cursor. RunActivities steps a list of activities for one sequence and
// raises AInteractionActivityEvent as each starts, finishes or fails.
#pragma once

#include "Vorlen/TArray.h"
#include "Vorlen/TObject.h"

class AInteraction;
class AInteractionSequence;
class AUnit;
class PBProperties;

// The run loop's position in a list of activities, kept per sequence.
struct AInteractionActivityCursor
{
  // Set once the current activity's Start has run.
  static constexpr Vorlen::TUINT32 FLAG_STARTED = 0x80000000u;

  // All four zero.
  void Reset();
  // The times 0, the next activity, flags clear.
  void Advance();

  Vorlen::TFLOAT m_fDeltaTime = 0.0f;
  Vorlen::TFLOAT m_fActivityTime = 0.0f;
  Vorlen::TINT32 m_iActivityIndex = 0;
  Vorlen::TUINT32 m_uiFlags = 0;
};

class AInteractionActivity : public Vorlen::TObject
{
  TDECLARE_CLASS(AInteractionActivity, Vorlen::TObject)

public:
  // The result of Start and Update: any value other than 0 and 2 counts as
  // running.
  enum Result : Vorlen::TINT32
  {
    RESULT_FINISHED = 0,
    RESULT_RUNNING = 1,
    RESULT_FAILED = 2,
  };

  // Category 9 (all participants).
  AInteractionActivity() : m_eCategory(9) {}
  ~AInteractionActivity() override = default;

  // "category"; true.
  virtual Vorlen::TBOOL Parse(const PBProperties* a_pBlock);
  // Bytes of the sequence's scratch block it uses while current.
  virtual Vorlen::TINT32 GetDataSize() { return 0; }
  // The text the conversation menu offers for it; false when none.
  virtual Vorlen::TBOOL GetText(const Vorlen::TWCHAR** a_pwszOut, Vorlen::TBOOL a_bRemember) { return TFALSE; }
  virtual Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) { return RESULT_FINISHED; }
  virtual Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) { return RESULT_FINISHED; }
  virtual Vorlen::TFLOAT GetFloatValue() { return 0.0f; }
  // The first participant of its category, null when there is none.
  virtual AUnit* GetUnit(AInteractionSequence* a_pSequence);
  virtual AUnit* GetTargetUnit(AInteractionSequence* a_pSequence) { return TNULL; }
  virtual Vorlen::TBOOL TestSequence(AInteractionSequence* a_pSequence) { return TFALSE; }
  virtual Vorlen::TBOOL IsBreakPoint() { return TFALSE; }
  // False makes its interactions not overrideable by default.
  virtual Vorlen::TBOOL AllowsOverride() { return TTRUE; }
  // True makes its interactions overrideable by default.
  virtual Vorlen::TBOOL WantsOverride() { return TFALSE; }

  Vorlen::TINT32 GetCategory() const { return m_eCategory; }

  // Runs the activities of the interaction (or, without one, of the list)
  // from the cursor on for the sequence: every activity that finishes at
  // once is followed by the next in the same call. RESULT_FINISHED when all
  // are done (or a break point finished with a_bStopAtBreakPoints),
  // RESULT_RUNNING while one runs, RESULT_FAILED when one failed.
  static Vorlen::TINT32 RunActivities(AInteraction* a_pInteraction, const Vorlen::TArray<AInteractionActivity*>* a_pList,
                                      AInteractionSequence* a_pSequence, AInteractionActivityCursor* a_pCursor, Vorlen::TFLOAT a_fDeltaTime,
                                      Vorlen::TBOOL a_bStopAtBreakPoints);

protected:
  Vorlen::TINT32 m_eCategory;
};

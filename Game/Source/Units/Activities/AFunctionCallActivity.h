// The activity that calls a script native from interaction data ("table",
// "function", "arguments"): once for each participant of its category, in
// participant order, one participant per frame. With "blockuntilmet" it
// calls a participant again every frame until the native returns "result".
// A call of the manager's "forcerequirementsatisfied" names the requirement
// in its first argument; once the interactions are loaded the name becomes
// the requirement's index. The position among the participants is kept in
// the sequence's scratch block, so sequences playing it at once do not meet.
#pragma once

#include "FSM/AFunctionRef.h"
#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TGlobalEvent.h"

class AInteractionManagerEvent;

class AFunctionCallActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AFunctionCallActivity, AInteractionActivity)

public:
  // The primary participant; no native, no arguments, an empty result.
  AFunctionCallActivity();
  ~AFunctionCallActivity() override;

  AFunctionCallActivity(const AFunctionCallActivity&) = delete;
  AFunctionCallActivity& operator=(const AFunctionCallActivity&) = delete;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // The participant position.
  Vorlen::TINT32 GetDataSize() override { return Vorlen::TINT32(sizeof(Vorlen::TINT32)); }
  // The position at the first participant of the category; finished, so
  // that Update runs in the same frame.
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  // One call for the participant at the position: it moves on unless the
  // call blocks and returned another value. Finished past the category's
  // last participant (at once when it has none).
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  const AFunctionRef& GetFunction() const { return m_oFunction; }
  const PProperties::PPropertyValueArray* GetArguments() const { return m_pArguments; }
  const PPropertyValue* GetResult() const { return m_pResult; }
  Vorlen::TBOOL IsBlockUntilMet() const { return m_bBlockUntilMet; }

private:
  static Vorlen::TBOOL OnManagerEvent(void* a_pReceiver, AInteractionManagerEvent* a_pEvent);
  // The first argument's requirement name into its index.
  void ResolveRequirementArgument();
  // The participants' range of the category as positions from the first.
  Vorlen::TINT32 GetBeginPosition(AInteractionSequence* a_pSequence) const;
  Vorlen::TINT32 GetEndPosition(AInteractionSequence* a_pSequence) const;

  AFunctionRef m_oFunction;
  PProperties::PPropertyValueArray* m_pArguments;
  PPropertyValue* m_pResult;
  Vorlen::TBOOL m_bBlockUntilMet;
  Vorlen::TGlobalListener<AInteractionManagerEvent> m_oLoadListener;
};

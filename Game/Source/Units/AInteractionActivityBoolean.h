// An activity whose subclass decides, when it runs, between two branches:
// "true" and "false", each a list of its own activities ("activities") and
// postconditions for the sequence's latches ("postconditions"). A branch is
// run within one call: an activity still running or failed ends the branch
// there; the postconditions are applied all the same.
#pragma once

#include "Units/AInteractionActivity.h"
#include "Units/AInteractionCondition.h"
#include "Vorlen/TArray.h"

class AInteractionActivityBoolean : public AInteractionActivity
{
  TDECLARE_CLASS(AInteractionActivityBoolean, AInteractionActivity)

public:
  AInteractionActivityBoolean();
  // The branch activities go with it.
  ~AInteractionActivityBoolean() override;

  // Both branches, then the base key.
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // The branch cursor restarts.
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  virtual void RunTrueBranch(AInteractionSequence* a_pSequence);
  virtual void RunFalseBranch(AInteractionSequence* a_pSequence);

  const Vorlen::TArray<AInteractionActivity*>& GetTrueActivities() const { return m_aTrueActivities; }
  const Vorlen::TArray<AInteractionActivity*>& GetFalseActivities() const { return m_aFalseActivities; }

private:
  static void ParseBranch(const PBProperties* a_pBranch, Vorlen::TArray<AInteractionActivity*>& a_rActivities,
                          Vorlen::TArray<AInteractionCondition>& a_rPostconditions);
  void RunBranch(AInteractionSequence* a_pSequence, const Vorlen::TArray<AInteractionActivity*>& a_rActivities,
                 const Vorlen::TArray<AInteractionCondition>& a_rPostconditions);

  Vorlen::TArray<AInteractionActivity*> m_aTrueActivities;
  Vorlen::TArray<AInteractionCondition> m_aTruePostconditions;
  Vorlen::TArray<AInteractionActivity*> m_aFalseActivities;
  Vorlen::TArray<AInteractionCondition> m_aFalsePostconditions;
  AInteractionActivityCursor m_Cursor;
};

// An activity whose subclass decides, when it runs, between two branches:
// each a list of activities of its own and postconditions for the
// sequence's latches. A branch runs to its end or its first running or
// failed activity within one call; its postconditions apply either way.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Units/Interaction/AInteractionCondition.h"
#include "Vorlen/TArray.h"

class AInteractionActivityBoolean : public AInteractionActivity
{
  TDECLARE_CLASS(AInteractionActivityBoolean, AInteractionActivity)

public:
  AInteractionActivityBoolean() = default;
  // Deletes the activities of both branches.
  ~AInteractionActivityBoolean() override;

  // "true" and "false" (each "activities" and "postconditions"), then the
  // base keys.
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // The largest scratch block of the branches' activities: they run on the
  // sequence's block too.
  Vorlen::TINT32 GetDataSize() override;
  // The branch cursor back to the start.
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;

  virtual void RunTrueBranch(AInteractionSequence* a_pSequence);
  virtual void RunFalseBranch(AInteractionSequence* a_pSequence);

  const Vorlen::TArray<AInteractionActivity*>& GetTrueActivities() const { return m_aTrueActivities; }
  const Vorlen::TArray<AInteractionActivity*>& GetFalseActivities() const { return m_aFalseActivities; }

protected:
  Vorlen::TArray<AInteractionActivity*> m_aTrueActivities;
  Vorlen::TArray<AInteractionCondition> m_aTruePostconditions;
  Vorlen::TArray<AInteractionActivity*> m_aFalseActivities;
  Vorlen::TArray<AInteractionCondition> m_aFalsePostconditions;
  AInteractionActivityCursor m_Cursor;

private:
  static void ParseBranch(const PBProperties* a_pBranch, Vorlen::TArray<AInteractionActivity*>& a_rActivities,
                          Vorlen::TArray<AInteractionCondition>& a_rPostconditions);
  void RunBranch(AInteractionSequence* a_pSequence, const Vorlen::TArray<AInteractionActivity*>& a_rActivities,
                 const Vorlen::TArray<AInteractionCondition>& a_rPostconditions);
};

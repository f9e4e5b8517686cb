// The base of every requirement kind: one test that units of a list must
// pass to take part in an interaction in a role. A requirement answers for a
// whole unit list at once, into its mask: which units may fill which role,
// and a weight. Requirements are loaded once and shared by every interaction
// that names them; the verdicts of a list are kept until another list comes.
#pragma once

#include "Units/Interaction/AInteractionUnitMask.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AInteractionSequence;
class AInteractionUnitList;
class PBProperties;

class AInteractionRequirement : public Vorlen::TObject
{
  TDECLARE_CLASS(AInteractionRequirement, Vorlen::TObject)

public:
  enum Override : Vorlen::TINT32
  {
    OVERRIDE_SATISFIED = 0,
    OVERRIDE_UNSATISFIED = 1,
    OVERRIDE_NONE = 2,
  };

  enum Comparison : Vorlen::TUINT8
  {
    COMPARE_ALL = 0,
    COMPARE_LESSTHAN = 1,
    COMPARE_LESSTHANEQUAL = 2,
    COMPARE_EQUAL = 3,
    COMPARE_NOTEQUAL = 4,
    COMPARE_GREATERTHAN = 5,
    COMPARE_GREATERTHANEQUAL = 6,
  };

  // Weight 1 and all bits set, no list evaluated, category 9 (all roles).
  AInteractionRequirement();
  ~AInteractionRequirement() override;

  // The base keys "category", "invert" and "name"; true.
  virtual Vorlen::TBOOL Parse(const PBProperties* a_pBlock);
  // A sequence starts (stops) playing an interaction that names it.
  virtual void OnSequenceStart(const AInteractionUnitList& a_rUnits, AInteractionSequence* a_pSequence) {}
  virtual void OnSequenceEnd(AInteractionSequence* a_pSequence) {}
  // The unit types it wants, by role; nothing in the base.
  virtual void GetUnitTypes(Vorlen::TPString8 a_aTypes[3]) {}
  // Clears the bits of units that fail (SetUnitResult) and may lower the
  // weight; the caller has set the mask to all.
  virtual void Evaluate(const AInteractionUnitList& a_rUnits) = 0;

  // The verdicts for the list: evaluated once per list id, then the
  // override applied.
  const AInteractionUnitMask& EvaluateForList(const AInteractionUnitList& a_rUnits);

  // One verdict (negated when inverted) into the mask of the role: 0, 1 or
  // 2 that mask, 9 all three; other categories record nothing.
  void SetUnitResult(Vorlen::TINT32 a_iCategory, Vorlen::TINT32 a_iUnitIndex, Vorlen::TBOOL a_bPasses);

  const AInteractionUnitMask& GetMask() const { return m_oMask; }
  AInteractionUnitMask& GetMask() { return m_oMask; }
  Vorlen::TINT32 GetEvaluationId() const { return m_iEvaluationId; }
  const Vorlen::TPString8& GetName() const { return m_Name; }
  void SetName(const Vorlen::TPString8& a_rName) { m_Name = a_rName; }
  Vorlen::TINT32 GetCategory() const { return m_eCategory; }
  Vorlen::TBOOL IsInverted() const { return m_bInvert; }
  Vorlen::TINT32 GetOverride() const { return m_eOverride; }
  void SetOverride(Vorlen::TINT32 a_eOverride) { m_eOverride = a_eOverride; }

  // The code of one of the seven operator names (exact); false and the
  // output unchanged for another name.
  static Vorlen::TBOOL ParseComparison(const Vorlen::TPString8& a_rName, Vorlen::TUINT8& a_ruiOutCode);
  // Codes above 6 give false.
  static Vorlen::TBOOL Compare(Vorlen::TUINT8 a_uiCode, Vorlen::TINT32 a_iLhs, Vorlen::TINT32 a_iRhs);
  static Vorlen::TBOOL Compare(Vorlen::TUINT8 a_uiCode, Vorlen::TFLOAT a_fLhs, Vorlen::TFLOAT a_fRhs);
  // Category 9 writes all three entries, 0 to 2 their own; others nothing.
  static void SetUnitType(Vorlen::TPString8 a_aTypes[3], Vorlen::TINT32 a_iCategory, const Vorlen::TPString8& a_rType);

protected:
  AInteractionUnitMask m_oMask;
  Vorlen::TINT32 m_iEvaluationId;
  Vorlen::TPString8 m_Name;
  Vorlen::TINT32 m_eCategory;
  Vorlen::TBOOL m_bInvert;
  Vorlen::TINT32 m_eOverride;
};

// A comparison of two values by the operators of PPropertyValue, or with
// OPERATOR_NONE the left value alone read as bool; yields a bool.
#pragma once

#include "FSM/AFSMInstruction.h"

class AFSMInstructionComparison : public AFSMInstruction
{
public:
  // In the parser's order.
  enum Operator : Vorlen::TINT32
  {
    OPERATOR_EQUAL = 0,
    OPERATOR_NOT_EQUAL = 1,
    OPERATOR_LESS_OR_EQUAL = 2,
    OPERATOR_LESS = 3,
    OPERATOR_GREATER_OR_EQUAL = 4,
    OPERATOR_GREATER = 5,
    OPERATOR_NONE = 6,
  };

  AFSMInstructionComparison() : m_pLeft(TNULL), m_pRight(TNULL), m_eOperator(OPERATOR_NONE) {}
  ~AFSMInstructionComparison() override;

  // Each takes ownership.
  void SetLeft(AFSMInstruction* a_pLeft) { m_pLeft = a_pLeft; }
  void SetRight(AFSMInstruction* a_pRight) { m_pRight = a_pRight; }
  void SetOperator(Operator a_eOperator) { m_eOperator = a_eOperator; }

  void Execute(AFSMContext& a_rContext) override;
  Vorlen::TClass* GetType(Vorlen::TClass* const*) const override { return &PPropertyValue::TYPE_BOOL; }
  // Equal types pass; a constant 0 (or null) against an object turns into a
  // null pointer of the object's class.
  Vorlen::TBOOL Validate(AFSM* a_pFSM, Vorlen::TClass** a_ppLocalTypes) override;

  static Vorlen::TBOOL Compare(const PPropertyValue& a_rLeft, const PPropertyValue& a_rRight, Operator a_eOperator);

private:
  // The constant becomes a null pointer typed with the other side's class
  // when it reads as integer 0 and that class is an object class.
  static Vorlen::TBOOL MatchNullConstant(AFSMInstruction* a_pConstant, Vorlen::TClass* a_pOtherType);

  AFSMInstruction* m_pLeft;
  AFSMInstruction* m_pRight;
  Operator m_eOperator;
};

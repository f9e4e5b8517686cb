/*
 * Evaluates one or two owned operands and leaves a bool in the context's result. Validation
 * compares the operands' types and, for a constant zero against an object, rewrites the constant
 * itself, so the instruction that later runs already holds the typed null.
 */
#include "FSM/AFSMInstructionComparison.h"

#include "FSM/AFSMContext.h"

using namespace Vorlen;

AFSMInstructionComparison::~AFSMInstructionComparison()
{
  Delete(m_pLeft);
  Delete(m_pRight);
}

TBOOL AFSMInstructionComparison::Compare(const PPropertyValue& a_rLeft, const PPropertyValue& a_rRight, Operator a_eOperator)
{
  switch (a_eOperator)
  {
    case OPERATOR_EQUAL: return a_rLeft == a_rRight;
    case OPERATOR_NOT_EQUAL: return a_rLeft != a_rRight;
    case OPERATOR_LESS_OR_EQUAL: return a_rLeft <= a_rRight;
    case OPERATOR_LESS: return a_rLeft < a_rRight;
    case OPERATOR_GREATER_OR_EQUAL: return a_rLeft >= a_rRight;
    case OPERATOR_GREATER: return a_rLeft > a_rRight;
    default: return a_rLeft.GetBoolean();
  }
}

void AFSMInstructionComparison::Execute(AFSMContext& a_rContext)
{
  TBOOL bOutcome = TFALSE;
  if (m_pLeft)
  {
    m_pLeft->Execute(a_rContext);
    // The right operand writes into the same m_oResult, so the left value has to be copied out
    // first.
    const PPropertyValue oLeft(a_rContext.m_oResult);
    if (m_eOperator == OPERATOR_NONE || !m_pRight)
      bOutcome = oLeft.GetBoolean();
    else
    {
      m_pRight->Execute(a_rContext);
      bOutcome = Compare(oLeft, a_rContext.m_oResult, m_eOperator);
    }
  }
  // Without a left operand the result is false.
  a_rContext.m_oResult.SetBoolean(bOutcome);
}

TBOOL AFSMInstructionComparison::MatchNullConstant(AFSMInstruction* a_pConstant, TClass* a_pOtherType)
{
  PPropertyValue oValue;
  a_pConstant->GetConstantValue(oValue);
  // Only zero can stand for null: a constant 7 against an object fails validation.
  if (oValue.GetInteger() != 0 || !DerivesFrom(a_pOtherType, &TGetClass(TObject))) return TFALSE;
  oValue.SetTypeAndPayload(a_pOtherType, 0);
  a_pConstant->SetConstantValue(oValue);
  return TTRUE;
}

TBOOL AFSMInstructionComparison::Validate(AFSM* a_pFSM, TClass** a_ppLocalTypes)
{
  if (!m_pLeft || !m_pLeft->Validate(a_pFSM, a_ppLocalTypes)) return TFALSE;
  TClass* pLeft = m_pLeft->GetType(a_ppLocalTypes);
  // A value tested alone must be bool, int or uint32; a float is rejected.
  if (m_eOperator == OPERATOR_NONE)
    return pLeft == &PPropertyValue::TYPE_BOOL || pLeft == &PPropertyValue::TYPE_INT || pLeft == &PPropertyValue::TYPE_UINT32;

  if (!m_pRight || !m_pRight->Validate(a_pFSM, a_ppLocalTypes)) return TFALSE;
  TClass* pRight = m_pRight->GetType(a_ppLocalTypes);
  if (pLeft == pRight) return TTRUE;
  // The right constant is tried first and its answer is final, even when the left one is constant
  // too.
  if (m_pRight->IsConstant()) return MatchNullConstant(m_pRight, pLeft);
  if (m_pLeft->IsConstant()) return MatchNullConstant(m_pLeft, pRight);
  return TFALSE;
}

/*
 * Calls a bound native function as one script instruction. SetArguments splits the arguments into
 * stored constants and instructions kept for later. Execute computes the latter into the same
 * value array, resolves the target and invokes the function, leaving its return value in the
 * context's result. Validate applies the load-time type test to the same parts.
 */
#include "FSM/AFSMInstructionAction.h"

#include "FSM/AFSMContext.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

AFSMInstructionAction::~AFSMInstructionAction()
{
  Delete(m_pTarget);
  // Entries for constant arguments are null, which Delete accepts.
  for (TINT32 i = 0; i < m_iNumDynamicArguments; i++) Delete(m_ppDynamicArguments[i]);
  delete[] m_ppDynamicArguments;
}

TBOOL AFSMInstructionAction::SetArguments(AFSMInstruction** a_ppArguments, TINT32 a_iNumArguments)
{
  TBOOL bDynamic = TFALSE;
  for (TINT32 i = 0; i < a_iNumArguments; i++) bDynamic = bDynamic || !a_ppArguments[i]->IsConstant();
  if (bDynamic)
  {
    // The array spans all the arguments and starts zeroed, so that indexes match: for constant,
    // variable, constant it holds null, the variable, null.
    m_ppDynamicArguments = new AFSMInstruction*[a_iNumArguments]();
    m_iNumDynamicArguments = a_iNumArguments;
  }
  m_oArguments.Resize(a_iNumArguments);
  for (TINT32 i = 0; i < a_iNumArguments; i++)
  {
    if (a_ppArguments[i]->IsConstant())
    {
      a_ppArguments[i]->GetConstantValue(*m_oArguments.GetValue(i));
      Delete(a_ppArguments[i]);
    }
    else
    {
      m_ppDynamicArguments[i] = a_ppArguments[i];
      a_ppArguments[i] = TNULL;
    }
  }
  return TTRUE;
}

void AFSMInstructionAction::MakeCallContext(AFSMContext& a_rContext, ATaggedObjectRef& a_rOut)
{
  if (!m_pTarget)
  {
    a_rOut = a_rContext.m_oUnit;
    return;
  }
  m_pTarget->Execute(a_rContext);
  const TClass* pType = a_rContext.m_oResult.GetType();
  TObject* pObject = static_cast<TObject*>(a_rContext.m_oResult.GetPointer());
  // The unit class is tested first, since a unit that is also a TObject would otherwise be tagged
  // as a plain object.
  if (DerivesFrom(pType, &TGetClass(AUnit)))
    a_rOut = ATaggedObjectRef(ATaggedObjectRef::Tag_Unit, pObject);
  else if (DerivesFrom(pType, &TGetClass(TObject)))
    a_rOut = ATaggedObjectRef(ATaggedObjectRef::Tag_Object, pObject);
  else
    a_rOut = ATaggedObjectRef();
}

void AFSMInstructionAction::Execute(AFSMContext& a_rContext)
{
  for (TINT32 i = 0; i < m_iNumDynamicArguments && i < m_oArguments.GetSize(); i++)
  {
    if (!m_ppDynamicArguments[i]) continue;
    // Each instruction leaves its value in the one shared result, so it is copied out before the
    // next one overwrites it.
    m_ppDynamicArguments[i]->Execute(a_rContext);
    *m_oArguments.GetValue(i) = a_rContext.m_oResult;
  }
  ATaggedObjectRef oCallContext;
  MakeCallContext(a_rContext, oCallContext);
  // A fresh value keeps the last argument or the target from passing as the return value when the
  // native writes none.
  PPropertyValue oResult;
  m_oFunction.Invoke(&oCallContext, &oResult, m_oArguments);
  a_rContext.m_oResult = oResult;
}

TClass* AFSMInstructionAction::GetType(TClass* const*) const
{
  AFunction* pFunction = m_oFunction.GetFunction();
  if (!pFunction) return TNULL;
  TClass* pReturnType = TNULL;
  TArray<TClass*> aArgTypes;
  pFunction->GetSignature(pReturnType, aArgTypes);
  return pReturnType;
}

TClass* AFSMInstructionAction::GetArgumentType(TINT32 a_iIndex, TClass* const* a_ppLocalTypes) const
{
  if (a_iIndex < m_iNumDynamicArguments && m_ppDynamicArguments[a_iIndex]) return m_ppDynamicArguments[a_iIndex]->GetType(a_ppLocalTypes);
  return m_oArguments.GetValue(a_iIndex)->GetType();
}

TBOOL AFSMInstructionAction::Validate(AFSM* a_pFSM, TClass** a_ppLocalTypes)
{
  if (m_pTarget && (!m_pTarget->Validate(a_pFSM, a_ppLocalTypes) || !DerivesFrom(m_pTarget->GetType(a_ppLocalTypes), &TGetClass(TObject))))
    return TFALSE;
  // Arguments are validated before their types are read below, because Validate may record local
  // types that GetType is given.
  for (TINT32 i = 0; i < m_iNumDynamicArguments; i++)
    if (m_ppDynamicArguments[i] && !m_ppDynamicArguments[i]->Validate(a_pFSM, a_ppLocalTypes)) return TFALSE;

  AFunction* pFunction = m_oFunction.GetFunction();
  if (!pFunction) return TTRUE;
  TClass* pReturnType = TNULL;
  TArray<TClass*> aParameters;
  pFunction->GetSignature(pReturnType, aParameters);
  // Equal counts also keep the loop's index within the argument values.
  if (aParameters.Size() != m_oArguments.GetSize()) return TFALSE;
  for (TINT32 i = 0; i < aParameters.Size(); i++)
  {
    TClass* pArgument = GetArgumentType(i, a_ppLocalTypes);
    TClass* pParameter = aParameters[i];
    // An empty type on either side passes; an int is let through for a float, but a float for an
    // int gets no such allowance.
    const TBOOL bFits = pArgument == pParameter || !pArgument || !pParameter ||
                        (pParameter == &PPropertyValue::TYPE_FLOAT && pArgument == &PPropertyValue::TYPE_INT) || DerivesFrom(pArgument, pParameter);
    if (!bFits) return TFALSE;
  }
  return TTRUE;
}

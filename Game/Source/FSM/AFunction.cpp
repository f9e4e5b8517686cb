/*
 * Holds the lower-cased name of a native function, supplies empty values for missing arguments,
 * and implements the stub for functions without a body. The stub keeps its declared types in a
 * fixed array, reports them through GetSignature and uses the return type in Call to choose an
 * empty result. Each object allocates its own name, so a clone and its source can be destroyed in
 * either order.
 */
#include "FSM/AFunction.h"

#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

AFunction::AFunction(const char* a_szName)
{
  TString8 oName(a_szName);
  oName.MakeLower();
  m_pName = new TPString8(oName.GetString());
}

AFunction::AFunction(const AFunction& a_rOther) : m_pName(new TPString8(*a_rOther.m_pName)) {}

AFunction::~AFunction()
{
  delete m_pName;
}

const PPropertyValue& AFunction::Arg(const PProperties::PPropertyValueArray& a_rArgs, TINT32 a_iIndex)
{
  static const PPropertyValue s_oEmpty;
  // The empty value is static, so the returned reference outlives this call.
  return a_iIndex < a_rArgs.GetSize() ? *a_rArgs.GetValue(a_iIndex) : s_oEmpty;
}

// AFunctionStub

AFunctionStub::AFunctionStub(const char* a_szName, const char* a_szClassName, TClass* a_pReturnType, std::initializer_list<TClass*> a_lstArgTypes)
    : AFunction(a_szName), m_szClassName(a_szClassName), m_pReturnType(a_pReturnType), m_apArgTypes(), m_iNumArgs(0), m_bWarned(TFALSE)
{
  TASSERT(a_lstArgTypes.size() <= MAX_NUM_ARGS);
  for (TClass* pType : a_lstArgTypes)
  {
    // A seventh type is dropped here, which keeps the write inside the array even where TASSERT
    // does nothing.
    if (m_iNumArgs == MAX_NUM_ARGS) break;
    m_apArgTypes[m_iNumArgs++] = pType;
  }
}

// The copy starts with m_bWarned cleared, so it gives its own warning.
AFunctionStub::AFunctionStub(const AFunctionStub& a_rOther)
    : AFunction(a_rOther),
      m_szClassName(a_rOther.m_szClassName),
      m_pReturnType(a_rOther.m_pReturnType),
      m_apArgTypes(),
      m_iNumArgs(a_rOther.m_iNumArgs),
      m_bWarned(TFALSE)
{
  for (TINT32 i = 0; i < m_iNumArgs; i++) m_apArgTypes[i] = a_rOther.m_apArgTypes[i];
}

void AFunctionStub::Call(void*, PPropertyValue* a_pResult, const PProperties::PPropertyValueArray&)
{
  if (!m_bWarned)
  {
    TUtil::Log(TUtil::LogType_Warning, "FSM native %s::%s isn't implemented\n", m_szClassName ? m_szClassName : "", GetName().GetCString());
    m_bWarned = TTRUE;
  }
  if (!a_pResult) return;

  // Types outside the five tested get their tag with a payload of 0; a null return type leaves the
  // result untouched.
  TClass* pType = m_pReturnType;
  if (pType == &PPropertyValue::TYPE_BOOL)
    a_pResult->SetBoolean(TFALSE);
  else if (pType == &PPropertyValue::TYPE_INT)
    a_pResult->SetInteger(0);
  else if (pType == &PPropertyValue::TYPE_UINT32)
    a_pResult->SetUINT32(0);
  else if (pType == &PPropertyValue::TYPE_FLOAT)
    a_pResult->SetFloat(0.0f);
  else if (pType == &PPropertyValue::TYPE_TPSTRING8)
    a_pResult->SetTPString8(TPString8());
  else if (pType)
    a_pResult->SetTypeAndPayload(pType, 0);
}

void AFunctionStub::GetSignature(TClass*& a_rpReturnType, TArray<TClass*>& a_rArgTypes) const
{
  a_rpReturnType = m_pReturnType;
  for (TINT32 i = 0; i < m_iNumArgs; i++) a_rArgTypes.Push(m_apArgTypes[i]);
}

/*
 * Blends a need and an availability into one number, passes it through an optional filter and
 * returns it paired with the drive. Parse creates the functions and lets each reserve its slot in
 * the per-unit state block, InitState fills those slots, and Evaluate reads them through the same
 * block. The drive itself holds no per-unit data.
 */
#include "Units/Drives/ADrive.h"

#include <initializer_list>

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Drives/ADriveFunction.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ADrive, TObject, 0, 1)

ADrive::ADrive() : m_fNeedFactor(1.0f), m_fAvailFactor(0.0f), m_pNeed(TNULL), m_pAvail(TNULL), m_pFilter(TNULL) {}

ADrive::~ADrive()
{
  for (ADriveFunction* pFunction : {m_pNeed, m_pAvail, m_pFilter})
    if (pFunction) pFunction->Delete();
}

TBOOL ADrive::Parse(const PBProperties* a_pProperties, TINT32& a_riStateSize)
{
  if (!a_pProperties) return TTRUE;
  a_pProperties->GetOptionalPString("name", m_strName);
  a_pProperties->GetOptionalFloat("needfactor", m_fNeedFactor);
  a_pProperties->GetOptionalFloat("availfactor", m_fAvailFactor);
  ADriveFunction** apFunctions[3] = {&m_pNeed, &m_pAvail, &m_pFilter};
  const char* aszKeys[3] = {"need", "avail", "filter"};
  for (TINT32 i = 0; i < 3; i++)
  {
    const PBProperties* pBlock = a_pProperties->GetOptionalProperties(aszKeys[i]);
    if (!pBlock) continue;
    // A block seen in a repeated parse replaces the earlier function, which must be deleted first
    // because the drive owns it.
    if (*apFunctions[i]) (*apFunctions[i])->Delete();
    *apFunctions[i] = ADriveFunction::Create(pBlock, a_riStateSize);
  }
  return TTRUE;
}

void ADrive::InitState(AUnit* a_pUnit, TUINT8* a_pState)
{
  for (ADriveFunction* pFunction : {m_pNeed, m_pAvail, m_pFilter})
    if (pFunction) pFunction->InitState(a_pUnit, a_pState);
}

ADriveChoice ADrive::Evaluate(AUnit* a_pUnit, TUINT8* a_pState)
{
  TFLOAT fNeed = 0.0f;
  if (m_pNeed) m_pNeed->Evaluate(a_pUnit, a_pState, fNeed);
  TFLOAT fAvail = 0.0f;
  if (m_pAvail) m_pAvail->Evaluate(a_pUnit, a_pState, fAvail);
  // In single precision and in this order.
  const TFLOAT fBlend = 1.0f - m_fNeedFactor - m_fAvailFactor;
  // With both factors 0.25, need 0.8 and avail 0.5, the blend is 0.5, the outer term 0.65 and the
  // value 0.65 * 0.5 + 0.8 * 0.25 = 0.525. The default factors 1 and 0 leave just the need.
  const TFLOAT fOuter = fBlend * fNeed + m_fAvailFactor;
  TFLOAT fValue = fOuter * fAvail + fNeed * m_fNeedFactor;
  if (m_pFilter) m_pFilter->Evaluate(a_pUnit, a_pState, fValue);
  ADriveChoice oChoice;
  oChoice.m_pDrive = this;
  oChoice.m_fValue = fValue;
  return oChoice;
}

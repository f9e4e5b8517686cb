/*
 * Holds the shared half of requirement handling: reading the base keys, caching verdicts per unit
 * list, and recording and comparing values. EvaluateForList resets the mask, has the derived
 * Evaluate fill it through SetUnitResult, and then lays the override on top. The result lives in
 * m_oMask, so the reference handed out changes when the next list is evaluated. Derived Parse
 * methods read their own keys and then call the Parse here.
 */
#include "Units/Requirements/AInteractionRequirement.h"

#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AInteractionUnitList.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionRequirement, TObject, 0, 1)

AInteractionRequirement::AInteractionRequirement()
    : m_iEvaluationId(-1), m_eCategory(AInteractionSequence::CATEGORY_ALL), m_bInvert(TFALSE), m_eOverride(OVERRIDE_NONE)
{
  m_oMask.SetAll();
}

AInteractionRequirement::~AInteractionRequirement() = default;

TBOOL AInteractionRequirement::Parse(const PBProperties* a_pBlock)
{
  // Without a block the constructor's defaults stand, and that counts as success.
  if (!a_pBlock) return TTRUE;
  for (const PBProperties::PBProperty* pProperty = a_pBlock->Begin(); pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szOwner = GetClass()->GetName();
    if (AInteractionData::IsKey(szName, "category"))
    {
      const char* szCategory = TNULL;
      if (AInteractionData::ReadString(pValue, szCategory, szOwner, szName)) m_eCategory = AInteractionSequence::GetCategoryFromName(szCategory);
    }
    else if (AInteractionData::IsKey(szName, "invert"))
      AInteractionData::ReadBool(pValue, m_bInvert, szOwner, szName);
    else if (AInteractionData::IsKey(szName, "name"))
      AInteractionData::ReadPString(pValue, m_Name, szOwner, szName);
  }
  return TTRUE;
}

const AInteractionUnitMask& AInteractionRequirement::EvaluateForList(const AInteractionUnitList& a_rUnits)
{
  if (m_iEvaluationId != a_rUnits.m_iId)
  {
    // Evaluate may skip units or leave the weight alone, so results of the previous list must be
    // wiped first. Storing the id before the call makes a nested request for the same list return
    // the mask as it stands instead of recursing.
    m_oMask.SetAll();
    m_iEvaluationId = a_rUnits.m_iId;
    Evaluate(a_rUnits);
  }
  if (m_eOverride == OVERRIDE_SATISFIED)
    m_oMask.SetAll();
  else if (m_eOverride == OVERRIDE_UNSATISFIED)
  {
    // Both parts are zeroed because some requirements answer by weight alone and others by unit
    // bits.
    m_oMask.Clear();
    m_oMask.m_fWeight = 0.0f;
  }
  return m_oMask;
}

void AInteractionRequirement::SetUnitResult(TINT32 a_iCategory, TINT32 a_iUnitIndex, TBOOL a_bPasses)
{
  // Inversion happens here, per recorded verdict, so a unit that Evaluate never records keeps its
  // set bit even when inverted.
  if (m_bInvert) a_bPasses = !a_bPasses;
  if (a_iCategory >= 0 && a_iCategory <= 2)
    m_oMask.Set(a_iCategory, a_iUnitIndex, a_bPasses);
  else if (a_iCategory == AInteractionSequence::CATEGORY_ALL)
    for (TINT32 k = 0; k < AInteractionUnitMask::NUM_MASKS; k++) m_oMask.Set(k, a_iUnitIndex, a_bPasses);
}

TBOOL AInteractionRequirement::ParseComparison(const TPString8& a_rName, TUINT8& a_ruiOutCode)
{
  // The position in this table is the code stored, so the order must match the Comparison enum:
  // "notequal" sits at index 4, which is COMPARE_NOTEQUAL.
  static const char* const s_aszNames[] = {"all", "lessthan", "lessthanequal", "equal", "notequal", "greaterthan", "greaterthanequal"};
  for (TUINT8 i = 0; i < 7; i++)
    if (a_rName == TPString8(s_aszNames[i]))
    {
      a_ruiOutCode = i;
      return TTRUE;
    }
  return TFALSE;
}

namespace {

template <typename T>
TBOOL RequirementCompare(TUINT8 a_uiCode, T a_Lhs, T a_Rhs)
{
  switch (a_uiCode)
  {
    case AInteractionRequirement::COMPARE_ALL: return TTRUE;
    case AInteractionRequirement::COMPARE_LESSTHAN: return a_Lhs < a_Rhs;
    case AInteractionRequirement::COMPARE_LESSTHANEQUAL: return a_Lhs <= a_Rhs;
    // For floats this is exact equality, with no tolerance.
    case AInteractionRequirement::COMPARE_EQUAL: return a_Lhs == a_Rhs;
    case AInteractionRequirement::COMPARE_NOTEQUAL: return a_Lhs != a_Rhs;
    case AInteractionRequirement::COMPARE_GREATERTHAN: return a_Lhs > a_Rhs;
    case AInteractionRequirement::COMPARE_GREATERTHANEQUAL: return a_Lhs >= a_Rhs;
    default: return TFALSE;
  }
}

}  // namespace

TBOOL AInteractionRequirement::Compare(TUINT8 a_uiCode, TINT32 a_iLhs, TINT32 a_iRhs)
{
  return RequirementCompare(a_uiCode, a_iLhs, a_iRhs);
}

TBOOL AInteractionRequirement::Compare(TUINT8 a_uiCode, TFLOAT a_fLhs, TFLOAT a_fRhs)
{
  return RequirementCompare(a_uiCode, a_fLhs, a_fRhs);
}

void AInteractionRequirement::SetUnitType(TPString8 a_aTypes[3], TINT32 a_iCategory, const TPString8& a_rType)
{
  if (a_iCategory == AInteractionSequence::CATEGORY_ALL)
    for (TINT32 i = 0; i < 3; i++) a_aTypes[i] = a_rType;
  else if (a_iCategory >= 0 && a_iCategory <= 2)
    a_aTypes[a_iCategory] = a_rType;
}

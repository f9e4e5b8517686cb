/*
 * Judges units by things that have happened, and combines other requirements. The latch test
 * compares one stored value and sets only the weight. The fear and insult tests look up events,
 * the first in the shared event manager and the second in each unit's own component, and set both
 * unit results and weight. The group keeps indices into the interaction manager's requirements,
 * evaluates those members on the same unit list and merges their masks into its own. Each Parse
 * here reads its own properties first and then hands the block to the base class.
 */
#include <cstring>

#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionCategoryUnits.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionFearEvent.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionPlayerInsultEvent.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Interaction/AUnitGameEventComponent.h"
#include "Units/Requirements/AEventRequirement.h"
#include "Units/Requirements/AFearRequirement.h"
#include "Units/Requirements/AGroupRequirement.h"
#include "Units/Requirements/APlayerInsultRequirement.h"
#include "Units/Requirements/ASpecificUnitRequirement.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AEventRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AFearRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(APlayerInsultRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AGroupRequirement, AInteractionRequirement, 0, 1)

// Latch values

AEventRequirement::AEventRequirement() : m_iKeyValue(0)
{
  memset(m_szKey, 0, sizeof(m_szKey));
}

TBOOL AEventRequirement::Parse(const PBProperties* a_pBlock)
{
  // With a null block the loop ends before End() is called, and the base Parse still runs.
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = TNULL;
    if (AInteractionData::IsKey(szName, "key"))
    {
      if (!AInteractionData::ReadString(pProperty->GetValue(), szText, "AEventRequirement", szName)) continue;
      if (strlen(szText) >= sizeof(m_szKey))
        TUtil::Log(TUtil::LogType_Warning, "AEventRequirement: the key \"%s\" is longer than %d characters; cut\n", szText, KEY_SIZE - 1);
      // strncpy writes no terminator when the text fills the space, so the last byte is set by
      // hand. A key of 20 characters keeps its first 15, and the latch is then looked up under
      // that shortened name.
      strncpy(m_szKey, szText, sizeof(m_szKey) - 1);
      m_szKey[sizeof(m_szKey) - 1] = '\0';
    }
    else if (AInteractionData::IsKey(szName, "keyval") && AInteractionData::IsInt(pProperty->GetValue()))
      m_iKeyValue = pProperty->GetValue()->GetInteger();
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void AEventRequirement::Evaluate(const AInteractionUnitList&)
{
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  // Without a manager or a key the value counts as 0, so an unset key matches the default key
  // value of 0.
  const TINT32 iValue = pManager && m_szKey[0] ? pManager->GetPersistentLatch(m_szKey) : 0;
  // Comparing with m_bInvert flips the answer: a latch of 2 against a key value of 2 gives 1, or 0
  // when inverted.
  m_oMask.m_fWeight = (iValue == m_iKeyValue) != m_bInvert ? 1.0f : 0.0f;
}

// Fear

AFearRequirement::AFearRequirement() : m_pUnitType(TNULL), m_bFear(TFALSE)
{
  m_eCategory = 0;
}

TBOOL AFearRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = TNULL;
    if (AInteractionData::IsKey(szName, "unittype"))
    {
      if (AInteractionData::ReadString(pProperty->GetValue(), szText, "AFearRequirement", szName)) m_pUnitType = ASpecificUnitRequirement::FindUnitType(szText);
    }
    else if (AInteractionData::IsKey(szName, "fear"))
      m_bFear = InteractionIsTrue(pProperty->GetValue());
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

// The weight and the unit results follow different rules. With m_bFear set, the weight becomes 1
// as soon as an event of the type exists, even if no listed unit knows of it, while only units
// that know of it are passed. Without m_bFear the weight starts at 1 and stays there, and units
// that know of an event are failed.
void AFearRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  TFLOAT fWeight = 0.0f;
  if (!m_bFear)
  {
    fWeight = 1.0f;
    // Everyone passes at first; this must come before the event loop, which overwrites the result
    // of units that know of a matching event.
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++) SetUnitResult(m_eCategory, i, TTRUE);
  }
  if (AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton())
  {
    AInteractionEventManager::Cursor oCursor;
    for (AInteractionEvent* pEvent = pEvents->FirstEvent(&TGetClass(AInteractionFearEvent), oCursor); pEvent;
         pEvent = pEvents->NextEvent(&TGetClass(AInteractionFearEvent), oCursor))
    {
      if (static_cast<AInteractionFearEvent*>(pEvent)->GetUnitType() != m_pUnitType) continue;
      // Writes m_bFear itself as the result, so one line serves both ways: it passes a knowing
      // unit when fear is wanted and fails it when not.
      for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
        if (pEvent->IsKnownBy(a_rUnits.m_apUnits[i])) SetUnitResult(m_eCategory, i, m_bFear);
      if (m_bFear) fWeight = 1.0f;
    }
  }
  m_oMask.m_fWeight = m_bInvert ? 1.0f - fWeight : fWeight;
}

// Insults

APlayerInsultRequirement::APlayerInsultRequirement()
{
  m_eCategory = 0;
}

// Each unit is judged by the event in its own store; one without the component or without such an
// event fails. A single recent insult among the units is enough for a weight of 1, which inversion
// turns into 0.
void APlayerInsultRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  TFLOAT fWeight = 0.0f;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnit* pUnit = a_rUnits.m_apUnits[i];
    AUnitGameEventComponent* pStore = pUnit ? pUnit->GetComponent<AUnitGameEventComponent>() : TNULL;
    AInteractionEvent* pEvent = pStore ? pStore->FindEventOfClass(&TGetClass(AInteractionPlayerInsultEvent)) : TNULL;
    const TBOOL bRecent = pEvent && static_cast<AInteractionPlayerInsultEvent*>(pEvent)->IsRecent();
    if (bRecent) fWeight = 1.0f;
    SetUnitResult(m_eCategory, i, bRecent);
  }
  m_oMask.m_fWeight = m_bInvert ? 1.0f - fWeight : fWeight;
}

// Groups

AGroupRequirement::AGroupRequirement() : m_aRequirements(8, 8), m_eMode(MODE_AND) {}

// Stores the index and not a pointer, so the member is fetched from the manager at each
// evaluation. A null name, such as an array entry that is not a string, adds nothing.
void AGroupRequirement::AddRequirement(const char* a_szName)
{
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  if (pManager && a_szName) m_aRequirements.Push(pManager->GetRequirementIndex(TPString8(a_szName)));
}

TBOOL AGroupRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (AInteractionData::IsKey(szName, "boolean"))
    {
      const char* szMode = AInteractionData::AsString(pValue);
      // Only the first two characters are compared, in lower case; other text, or a value that is
      // no string, means MODE_AND.
      m_eMode = szMode && szMode[0] == 'o' && szMode[1] == 'r' ? MODE_OR : MODE_AND;
    }
    else if (AInteractionData::IsKey(szName, "requirements"))
    {
      if (const char* szOne = AInteractionData::AsString(pValue))
        AddRequirement(szOne);
      else if (const PBPropertyValueArray* pArray = AInteractionData::ReadArray(pValue, "AGroupRequirement", szName))
        for (TUINT32 i = 0; i < pArray->GetSize(); i++) AddRequirement(AInteractionData::AsString(pArray->GetValue(i)));
    }
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void AGroupRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  // A union has to start from an empty mask. In MODE_AND the mask is kept instead, as each member
  // can only narrow what it holds on entry.
  if (m_eMode == MODE_OR) m_oMask.Clear();
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  for (TINT32 i = 0; pManager && i < m_aRequirements.Size(); i++)
  {
    const TINT32 iIndex = m_aRequirements[i];
    // Indices outside the manager's range give no member and are skipped, so they neither pass nor
    // fail a unit.
    AInteractionRequirement* pMember = iIndex >= 0 && iIndex < pManager->GetNumRequirements() ? pManager->GetRequirement(iIndex) : TNULL;
    // A group never evaluates itself.
    if (!pMember || pMember == this) continue;
    const AInteractionUnitMask& rMask = pMember->EvaluateForList(a_rUnits);
    if (m_eMode == MODE_OR)
      m_oMask.Union(rMask);
    else
      m_oMask.Intersect(rMask);
  }
  // Inversion comes last, on the merged bits: with two members giving 1 and 0 for a unit, MODE_AND
  // yields 0 and the inverted group 1.
  if (!m_bInvert) return;
  for (TINT32 m = 0; m < AInteractionUnitMask::NUM_MASKS; m++)
    for (TINT32 w = 0; w < AInteractionUnitMask::NUM_WORDS; w++) m_oMask.m_aMasks[m][w] = ~m_oMask.m_aMasks[m][w];
}

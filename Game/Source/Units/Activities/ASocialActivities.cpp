/*
 * Tests and changes the social flag words held in a unit's AUnitProfileComponent, and starts
 * suggestions on a unit's behaviour. The Parse methods turn flag names into bit masks through the
 * sets of AUnitFlagSetsManager. Update of an activity then applies its mask to the units of its
 * category, while Evaluate of a requirement compares its mask with each listed unit and stores one
 * result per unit. Parse has to run first, since the mask and action it leaves in the object are
 * what the later calls work from.
 */
#include <cstring>
#include <strings.h>

#include "Plugins/PPropertyParser/PProperties.h"
#include "Units/Activities/AInterestActivity.h"
#include "Units/Activities/ARelationshipActivity.h"
#include "Units/Activities/AReputationActivity.h"
#include "Units/Activities/ASuggestionActivity.h"
#include "Units/Components/AUnitProfileComponent.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitFlagSetsManager.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Interaction/AInteractionCategoryUnits.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Population/AAnimalAttributes.h"
#include "Units/Requirements/AInterestRequirement.h"
#include "Units/Requirements/ARelationshipRequirement.h"
#include "Units/Requirements/AReputationRequirement.h"

using namespace Vorlen;

TDEFINE_CLASS(ARelationshipActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AReputationActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AInterestActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(ARelationshipRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AReputationRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AInterestRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(ASuggestionActivity, AInteractionActivityBoolean, 0, 1)

namespace {

// Null when there is no manager. The callers pass that null on, and the index lookup below accepts
// it.
AUnitFlagSet* SocialFlagSet(TINT32 a_iSet)
{
  AUnitFlagSetsManager* pSets = AUnitFlagSetsManager::GetSingleton();
  return pSets ? pSets->GetFlagSet(a_iSet) : TNULL;
}

// The flag's index in the set (-1 when it has none).
TINT32 SocialFlagIndex(const AUnitFlagSet* a_pSet, const char* a_szName)
{
  return a_pSet && a_szName ? a_pSet->GetFlagIndex(TPString8(a_szName)) : -1;
}

// Index -1 gives bit 31.
TUINT32 SocialFlagBit(TINT32 a_iIndex)
{
  // Masking with 31 keeps the shift within the word, because shifting a 32-bit value by 32 or more
  // is undefined. Index 5 gives 0x20, and index 33 wraps to 0x2.
  return 1u << (TUINT32(a_iIndex) & 31u);
}

// "flags" (any case) values, one by one.
template <typename Fn>
void SocialForEachFlag(const PBProperties* a_pBlock, const char* a_szOwner, Fn a_fnFlag)
{
  // With a null block the condition stops at its first half, so End is not called through a null
  // pointer.
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szFlag = TNULL;
    // The key may appear several times: each readable value reaches the callback in block order,
    // and an unreadable one is skipped.
    if (strcasecmp(szName, "flags") == 0 && AInteractionData::ReadString(pProperty->GetValue(), szFlag, a_szOwner, szName)) a_fnFlag(szFlag);
  }
}

// "action" ("add" 0x1, "remove" 0x2, compared exactly) and the boolean key
// that sets 0x4, when given.
TUINT8 SocialReadAction(const PBProperties* a_pBlock, const char* a_szOwner, const char* a_szPlayerKey)
{
  // The bits add up over the block, so one that names both actions yields 0x3, which SocialChange
  // treats as an add.
  TUINT8 uiAction = 0;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = TNULL;
    TBOOL bPlayer = TFALSE;
    // A null a_szPlayerKey switches the 0x4 bit off, for callers whose data has no separate player
    // word.
    if (AInteractionData::IsKey(szName, "action") && AInteractionData::ReadString(pProperty->GetValue(), szText, a_szOwner, szName))
    {
      if (strcmp(szText, "add") == 0) uiAction |= 0x1;
      if (strcmp(szText, "remove") == 0) uiAction |= 0x2;
    }
    else if (a_szPlayerKey && AInteractionData::IsKey(szName, a_szPlayerKey) && AInteractionData::ReadBool(pProperty->GetValue(), bPlayer, a_szOwner, szName) &&
             bPlayer)
      uiAction |= 0x4;
  }
  return uiAction;
}

// The OR of the bits of every flag named.
TUINT32 SocialReadMask(const PBProperties* a_pBlock, TINT32 a_iSet, const char* a_szOwner)
{
  const AUnitFlagSet* pSet = SocialFlagSet(a_iSet);
  TUINT32 uiMask = 0;
  // Because the bits are ORed, the order of the names does not matter and a repeated name changes
  // nothing.
  SocialForEachFlag(a_pBlock, a_szOwner, [&](const char* a_szFlag) { uiMask |= SocialFlagBit(SocialFlagIndex(pSet, a_szFlag)); });
  return uiMask;
}

AUnitProfileComponent* SocialProfile(const AUnit* a_pUnit)
{
  return a_pUnit ? a_pUnit->GetComponent<AUnitProfileComponent>() : TNULL;
}

// With word 0x6 and mask 0x3, add gives 0x7 and remove gives 0x4. An action without 0x1 counts as
// remove, even 0, so callers must first make sure that an action was given.
TUINT32 SocialChange(TUINT32 a_uiWord, TUINT32 a_uiMask, TUINT8 a_uiAction)
{
  return (a_uiAction & 0x1) ? (a_uiWord | a_uiMask) : (a_uiWord & ~a_uiMask);
}

// A word pair of the profile (own 0, the player's 1 with 0x4): add ORs the
// mask in, remove clears it; nothing without either.
void SocialChangeWords(AInteractionSequence* a_pSequence, TINT32 a_iCategory, TUINT32 a_uiMask, TUINT8 a_uiAction,
                       TUINT32 (AUnitProfileComponent::*a_pfnGet)(TINT32) const, void (AUnitProfileComponent::*a_pfnSet)(TINT32, TUINT32))
{
  // Without this test an action of 0 or 0x4 alone would fall into the remove path of SocialChange
  // and clear flags.
  if (!(a_uiAction & 0x3)) return;
  const TINT32 iWord = (a_uiAction & 0x4) ? 1 : 0;
  InteractionForEachCategoryUnit(a_pSequence, a_iCategory, [&](AUnit* a_pUnit) {
    // The getter and setter arrive as member pointers, so reputations and interests share this
    // read, change and write back. Units without a profile are skipped.
    if (AUnitProfileComponent* pProfile = SocialProfile(a_pUnit))
      (pProfile->*a_pfnSet)(iWord, SocialChange((pProfile->*a_pfnGet)(iWord), a_uiMask, a_uiAction));
  });
}

}  // namespace

// Relationships

TBOOL ARelationshipActivity::Parse(const PBProperties* a_pBlock)
{
  const AUnitFlagSet* pSet = SocialFlagSet(AUnitFlagSetsManager::FLAGSET_RELATIONSHIPS);
  SocialForEachFlag(a_pBlock, "ARelationshipActivity", [&](const char* a_szFlag) {
    const TINT32 iIndex = SocialFlagIndex(pSet, a_szFlag);
    // The check sees the flags accepted so far, so the order in the block can decide which flags
    // are kept. A refused flag adds neither its bit nor its group.
    if (pSet && !pSet->CanSetFlag(m_uiSetMask, iIndex)) return;
    m_uiSetMask |= SocialFlagBit(iIndex);
    // The group goes into a separate mask that Update clears before it applies the set mask, so a
    // flag being added survives even when its own group contains it.
    if (pSet) pSet->AddGroupMask(m_uiClearMask, iIndex);
  });
  // This has to come before the next line, which depends on the action. Relationships have no
  // player word, hence the null key.
  m_ui8Action = SocialReadAction(a_pBlock, "ARelationshipActivity", TNULL);
  // This flag joins after the others and skips both the CanSetFlag check and the group mask.
  if (m_ui8Action & ACTION_ADD) m_uiSetMask |= SocialFlagBit(SocialFlagIndex(pSet, "know"));
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 ARelationshipActivity::Update(AInteractionSequence* a_pSequence)
{
  // Neither action means no change at all. Going on would clear the groups and then remove the
  // named flags.
  if (!(m_ui8Action & (ACTION_ADD | ACTION_REMOVE))) return RESULT_FINISHED;
  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pUnit) {
    // The groups are cleared first, whatever the action. With word 0x5, clear mask 0x7 and set
    // mask 0x2, add leaves 0x2 and remove leaves 0.
    if (AUnitProfileComponent* pProfile = SocialProfile(a_pUnit))
      pProfile->SetRelationships(SocialChange(pProfile->GetRelationships() & ~m_uiClearMask, m_uiSetMask, m_ui8Action));
  });
  return RESULT_FINISHED;
}

TBOOL ARelationshipRequirement::Parse(const PBProperties* a_pBlock)
{
  const AUnitFlagSet* pSet = SocialFlagSet(AUnitFlagSetsManager::FLAGSET_RELATIONSHIPS);
  SocialForEachFlag(a_pBlock, "ARelationshipRequirement", [&](const char* a_szFlag) {
    const TINT32 iIndex = SocialFlagIndex(pSet, a_szFlag);
    // Uses the same compatibility check as the activity, but gathers no group mask, since a
    // requirement changes nothing.
    if (!pSet || pSet->CanSetFlag(m_uiMask, iIndex)) m_uiMask |= SocialFlagBit(iIndex);
  });
  return AInteractionRequirement::Parse(a_pBlock);
}

void ARelationshipRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnitProfileComponent* pProfile = SocialProfile(a_rUnits.m_apUnits[i]);
    const TUINT32 uiFlags = pProfile ? pProfile->GetRelationships() : 0;
    // An empty mask asks for a unit with no relationships at all, not for just any unit. Otherwise
    // all named bits must be present: mask 0x6 accepts 0x7 and refuses 0x2. A unit without a
    // profile fails either way.
    SetUnitResult(m_eCategory, i, pProfile && (m_uiMask ? (uiFlags & m_uiMask) == m_uiMask : uiFlags == 0));
  }
}

// Reputations

TBOOL AReputationActivity::Parse(const PBProperties* a_pBlock)
{
  // Mask and action are assigned, not added to, so parsing again replaces the earlier values.
  m_uiMask = SocialReadMask(a_pBlock, AUnitFlagSetsManager::FLAGSET_REPUTATIONS, "AReputationActivity");
  m_ui8Action = SocialReadAction(a_pBlock, "AReputationActivity", "playerreputation");
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AReputationActivity::Update(AInteractionSequence* a_pSequence)
{
  SocialChangeWords(a_pSequence, m_eCategory, m_uiMask, m_ui8Action, &AUnitProfileComponent::GetReputations, &AUnitProfileComponent::SetReputations);
  return RESULT_FINISHED;
}

TBOOL AReputationRequirement::Parse(const PBProperties* a_pBlock)
{
  m_uiMask = SocialReadMask(a_pBlock, AUnitFlagSetsManager::FLAGSET_REPUTATIONS, "AReputationRequirement");
  // The helper is used for its 0x4 bit alone; an "action" key in the block has no effect here.
  m_bPlayerReputation = (SocialReadAction(a_pBlock, "AReputationRequirement", "playerreputation") & 0x4) ? 1 : 0;
  return AInteractionRequirement::Parse(a_pBlock);
}

void AReputationRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnitProfileComponent* pProfile = SocialProfile(a_rUnits.m_apUnits[i]);
    // With an empty mask each unit that has a profile passes, unlike the relationship requirement,
    // which then demands an empty word. The profile test comes first and guards the call.
    SetUnitResult(m_eCategory, i, pProfile && (pProfile->GetReputations(m_bPlayerReputation & 1) & m_uiMask) == m_uiMask);
  }
}

// Interests

TBOOL AInterestActivity::Parse(const PBProperties* a_pBlock)
{
  m_uiMask = SocialReadMask(a_pBlock, AUnitFlagSetsManager::FLAGSET_INTERESTS, "AInterestActivity");
  m_ui8Action = SocialReadAction(a_pBlock, "AInterestActivity", "playerinterest");
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AInterestActivity::Update(AInteractionSequence* a_pSequence)
{
  // Works on the unit's own word, or on word 1 when "playerinterest" was true.
  SocialChangeWords(a_pSequence, m_eCategory, m_uiMask, m_ui8Action, &AUnitProfileComponent::GetInterests, &AUnitProfileComponent::SetInterests);
  return RESULT_FINISHED;
}

TBOOL AInterestRequirement::Parse(const PBProperties* a_pBlock)
{
  m_uiMask = SocialReadMask(a_pBlock, AUnitFlagSetsManager::FLAGSET_INTERESTS, "AInterestRequirement");
  return AInteractionRequirement::Parse(a_pBlock);
}

void AInterestRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnitProfileComponent* pProfile = SocialProfile(a_rUnits.m_apUnits[i]);
    // Reads word 0, the unit's own interests; this requirement parses no player key. An empty mask
    // accepts any unit with a profile.
    SetUnitResult(m_eCategory, i, pProfile && (pProfile->GetInterests(0) & m_uiMask) == m_uiMask);
  }
}

// Suggestions

ASuggestionActivity::~ASuggestionActivity()
{
  // The parameter array belongs to this object; deleting null is harmless when the block had none.
  delete m_pFSMParams;
}

TBOOL ASuggestionActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (AInteractionData::IsKey(szName, "fsm"))
      AInteractionData::ReadPString(pValue, m_FSM, "ASuggestionActivity", szName);
    else if (AInteractionData::IsKey(szName, "fsmparams"))
    {
      if (const PBPropertyValueArray* pArray = AInteractionData::ReadArray(pValue, "ASuggestionActivity", szName))
      {
        // A second "fsmparams" key would otherwise leak the array made for the first. An
        // unreadable value leaves the earlier array in place.
        delete m_pFSMParams;
        m_pFSMParams = pArray->ToPPropertyValueArray();
      }
    }
    else if (AInteractionData::IsKey(szName, "drivestrength"))
      AInteractionData::ReadNumber(pValue, m_fDriveStrength, "ASuggestionActivity", szName);
  }
  return AInteractionActivityBoolean::Parse(a_pBlock);
}

TINT32 ASuggestionActivity::Update(AInteractionSequence* a_pSequence)
{
  AUnit* pUnit = GetUnit(a_pSequence);
  // Without a unit neither branch runs.
  if (!pUnit) return RESULT_FINISHED;
  // The strength is written before the behaviour is asked to start, and it stays written when the
  // suggestion is refused. A unit without these attributes can still take the suggestion.
  if (AAnimalAttributes* pAttributes = static_cast<AAnimalAttributes*>(pUnit->GetComponentExact(&TGetClass(AAnimalAttributes))))
    pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_SUGGESTION, m_fDriveStrength);
  AUnitBehaviour* pBehaviour = static_cast<AUnitBehaviour*>(pUnit->GetComponentExact(&TGetClass(AUnitBehaviour)));
  // A unit with no behaviour component counts as a refusal and takes the false branch. The
  // parameters stay owned by this activity, which deletes them in its destructor.
  const TBOOL bTaken = pBehaviour && pBehaviour->StartSuggestion(m_FSM, m_pFSMParams, TFALSE);
  if (bTaken)
    RunTrueBranch(a_pSequence);
  else
    RunFalseBranch(a_pSequence);
  return RESULT_FINISHED;
}

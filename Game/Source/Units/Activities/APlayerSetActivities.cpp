/*
 * Implements activities that rebuild a player set from the participants, add to the player's
 * profile or clear its squirted units, and requirements that test the profile, quests, game mode,
 * launcher or treasure. Where a class has a Parse, it fills the members that Update or Evaluate
 * later reads; the game state itself is looked up through singletons at the time of the call.
 * Shared helpers do much of that lookup and give null, false or 0 when a manager is absent.
 * Requirements answer either with one weight for the whole mask, inverted here, or with the same
 * verdict for each unit.
 */
#include <cstring>

#include "Helpers/AGameTimeManager.h"
#include "Helpers/AHintManager.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/ATreasureManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameMode.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Requirements/ABarnOpenRequirement.h"
#include "Units/Requirements/AGopherOpenRequirement.h"
#include "Units/Interaction/AInteractionCategoryUnits.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Requirements/ALauncherRequirement.h"
#include "Units/Activities/APlayerSetActivity.h"
#include "Units/Activities/APlayerSimProfileActivity.h"
#include "Units/Activities/ASquirtActivity.h"
#include "Units/Requirements/ASquirtRequirement.h"
#include "Units/Requirements/ATreasureRequirement.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AUnitType.h"
#include "Units/Requirements/ASpecialEventRequirement.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"

using namespace Vorlen;

TDEFINE_CLASS(APlayerSetActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(APlayerSimProfileActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(ASquirtActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(ASquirtRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(ASpecialEventRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(ABarnOpenRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AGopherOpenRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(ALauncherRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(ATreasureRequirement, AInteractionRequirement, 0, 1)

namespace {

APlayerSimProfile* PlayerSetActivitiesProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

APlayerSet* PlayerSetActivitiesCurrentSet()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
}

// The weight of a requirement that answers as a whole.
void PlayerSetActivitiesWeigh(AInteractionUnitMask& a_rMask, TBOOL a_bSatisfied, TBOOL a_bInvert)
{
  // The inequality applies the inversion: satisfied and inverted gives 0.0, unsatisfied and
  // inverted gives 1.0.
  a_rMask.m_fWeight = a_bSatisfied != a_bInvert ? 1.0f : 0.0f;
}

// Gives each unit in the list the same answer, so an empty list records no result. The
// requirement's m_bInvert is not applied here, unlike in the weighing helper.
void PlayerSetActivitiesVerdict(AInteractionRequirement& a_rRequirement, const AInteractionUnitList& a_rUnits, TBOOL a_bSatisfied)
{
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++) a_rRequirement.SetUnitResult(9, i, a_bSatisfied);
}

TBOOL PlayerSetActivitiesInCoinPickup()
{
  return AGameMode::IsCurrent(AGameMode::MODE_COIN_PICKUP);
}

// The absolute tier of the named quest; false when the story has no such
// quest (then no tier test of it holds).
TBOOL PlayerSetActivitiesQuestTier(const char* a_szName, TINT32& a_riAbsTier)
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  TINT32 iAct = -1, iTier = -1;
  // Both indices start at -1, so a quest whose act or tier was not filled in is refused even if
  // the search reports success. On false the caller's a_riAbsTier stays untouched, so it may be
  // used only after a true result.
  if (!pQuests || !pQuests->FindQuestTier(a_szName, &iAct, &iTier) || iAct < 0 || iTier < 0) return TFALSE;
  a_riAbsTier = pQuests->GetAbsQuestTier(iAct, iTier);
  return TTRUE;
}

TINT32 PlayerSetActivitiesCurrentTier()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  return pQuests ? pQuests->GetCurAbsQuestTier() : 0;
}

TINT32 PlayerSetActivitiesPhase()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  return pTime ? pTime->GetCurrentDayPhase() : 0;
}

}  // namespace

// Player sets

TBOOL APlayerSetActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = AInteractionData::AsString(pValue);
    if (strcmp(szName, "playerset") == 0 && szText)
      m_iPlayerSet = APlayerManager::GetPlayerSetIndex(TPString8(szText));
    else if (strcmp(szName, "additionalaiplayers") == 0 && AInteractionData::IsInt(pValue))
      m_iAdditionalAIPlayers = TINT32(pValue->GetPayload());
  }
  m_uiFlags = FLAG_FILL | FLAG_RESET;
  return AInteractionActivity::Parse(a_pBlock);
}

// Adds 1 for each unit of the category other than the human. Update adds that many AI slots and
// then fills them in a second walk, so both must use the same category and the same test for the
// human.
TINT32 APlayerSetActivity::CountOtherParticipants(AInteractionSequence* a_pSequence, AUnit* a_pHuman) const
{
  TINT32 iCount = 0;
  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pUnit) { iCount += a_pUnit != a_pHuman; });
  return iCount;
}

TINT32 APlayerSetActivity::Update(AInteractionSequence* a_pSequence)
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pCurrent = PlayerSetActivitiesCurrentSet();
  if (!pPlayers || !pCurrent) return RESULT_FINISHED;
  // A negative index stands for the set in play.
  APlayerSet* pSet = m_iPlayerSet < 0 ? pCurrent : pPlayers->GetPlayerSet(m_iPlayerSet);
  if (!pSet) return RESULT_FINISHED;
  // Has to be read before the reset below: the set being rebuilt may be the current one, and the
  // human is needed to tell him from the other participants.
  AUnit* pHuman = pCurrent->GetHumanPlayerUnit(0);
  pSet->Reset();
  // The human gets a slot only if he takes part in this category; otherwise the rebuilt set has no
  // human from here.
  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pUnit) {
    if (a_pUnit != pHuman) return;
    APlayerSlot* pSlot = pSet->AddHumanPlayer(AGameMode::GetMainController(), -1);
    if (pSlot && a_pUnit->GetUnitType()) pSlot->m_strName = a_pUnit->GetUnitType()->GetName();
  });
  // Index of the first AI slot to be added, taken before adding. With no AI players yet and three
  // other participants, the names go into slots 0, 1 and 2.
  const TINT32 iFirstAI = pSet->GetNumAIPlayers();
  const TINT32 iOthers = CountOtherParticipants(a_pSequence, pHuman);
  for (TINT32 i = 0; i < iOthers; i++) pSet->AddAIPlayer();
  pSet->FinishUpAddingAIs();
  TINT32 iSlot = iFirstAI;
  // Slots are fetched only after the batch of AI players has been finished. Each takes the name of
  // its participant's unit type; iSlot advances even when a slot is null or the unit has no type,
  // which keeps units and slots in step.
  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pUnit) {
    if (a_pUnit == pHuman) return;
    APlayerSlot* pSlot = pSet->GetAIPlayerSlot(iSlot++);
    if (pSlot && a_pUnit->GetUnitType()) pSlot->m_strName = a_pUnit->GetUnitType()->GetName();
  });
  // The extra AI players come after the participants' slots and get no name here. A count of zero
  // or less adds none.
  for (TINT32 i = 0; i < m_iAdditionalAIPlayers; i++) pSet->AddAIPlayer();
  pSet->FinishUpAddingAIs();
  return RESULT_FINISHED;
}

// The sim profile

const APlayerSimProfileActivity::t_FloatAdder APlayerSimProfileActivity::ms_apfnFloatAdders[2] = {&APlayerSimProfile::AddStamina,
                                                                                                  &APlayerSimProfile::AddMaxStamina};
// Update picks adders by position: float 0 for "energy", float 1 for "energylimit", integer 0 for
// "money". Reordering these tables would send values to the wrong adder.
const APlayerSimProfileActivity::t_IntAdder APlayerSimProfileActivity::ms_apfnIntAdders[1] = {&APlayerSimProfile::AddPickups};

TBOOL APlayerSimProfileActivity::Parse(const PBProperties* a_pBlock)
{
  const PBProperties::PBProperty* pEnd = a_pBlock ? a_pBlock->End() : TNULL;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = AInteractionData::AsString(pProperty->GetValue());
    // Only "add" gives mode 0, the one mode Update acts on; other text gives 1, and Update then
    // finishes without a change.
    if (strcmp(szName, "mode") == 0 && szText) m_iMode = strcmp(szText, "add") == 0 ? 0 : 1;
    if (strcmp(szName, "type") == 0 && szText) m_Type = TPString8(szText);
  }
  // The type decides whether "value" is read as a float or as an integer, so it must be known
  // first. Reading the values in a second pass lets "value" stand before "type" in the data; for a
  // type not listed here it is not read at all.
  const char* szType = m_Type.GetCString();
  const TBOOL bFloat = strcmp(szType, "energy") == 0 || strcmp(szType, "energylimit") == 0 || strcmp(szType, "powerup_full_milk") == 0;
  const TBOOL bInt = strcmp(szType, "money") == 0;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    if (strcmp(AInteractionData::GetName(*pProperty), "value") != 0) continue;
    if (bFloat) AInteractionData::ReadNumber(pProperty->GetValue(), m_Value.m_fValue, "APlayerSimProfileActivity", "value");
    if (bInt) AInteractionData::ReadInt(pProperty->GetValue(), m_Value.m_iValue, "APlayerSimProfileActivity", "value");
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 APlayerSimProfileActivity::Update(AInteractionSequence*)
{
  // Reached again while the reward screen is up. Returning here keeps the money from being added a
  // second time. The test looks only at the current state, so the activity also finishes once
  // another state has become current in its place.
  if (m_pPushedState)
  {
    if (AStateStackService::Get().GetCurrentState() == m_pPushedState) return RESULT_RUNNING;
    m_pPushedState = TNULL;
    return RESULT_FINISHED;
  }
  APlayerSimProfile* pProfile = PlayerSetActivitiesProfile();
  if (m_iMode != 0 || !pProfile) return RESULT_FINISHED;
  const char* szType = m_Type.GetCString();
  if (strcmp(szType, "energy") == 0) (pProfile->*ms_apfnFloatAdders[0])(m_Value.m_fValue);
  if (strcmp(szType, "energylimit") == 0) (pProfile->*ms_apfnFloatAdders[1])(m_Value.m_fValue);
  if (strcmp(szType, "money") == 0) (pProfile->*ms_apfnIntAdders[0])(m_Value.m_iValue);
  if (strcmp(szType, "powerup_full_milk") == 0)
  {
    FillLauncher();
    return RESULT_FINISHED;
  }
  // Only a positive amount of money brings up the reward screen. A zero or negative amount has
  // already gone to AddPickups above and finishes here, as the energy types do.
  if (strcmp(szType, "money") != 0 || m_Value.m_iValue <= 0) return RESULT_FINISHED;
  AScreenRequest oReward(AScreenRequest::KIND_BARN_REWARD);
  oReward.iValue = 2;
  oReward.iFlag = m_Value.m_iValue;
  AStateStackService::Get().Request(oReward);
  // Read after the request, since the state is what the next Update waits on; with no state there
  // is nothing to wait for and the activity finishes at once.
  m_pPushedState = oReward.pState;
  return m_pPushedState ? RESULT_RUNNING : RESULT_FINISHED;
}

void APlayerSimProfileActivity::FillLauncher()
{
  // Without a player or a launcher nothing is filled and nothing plays.
  APlayerSet* pSet = PlayerSetActivitiesCurrentSet();
  AUnit* pUnit = pSet ? pSet->GetPlayerUnit(0) : TNULL;
  // The type check must come before the cast, as only AUnitPlayer offers the active launcher.
  if (!pUnit || !pUnit->IsA(&TGetClass(AUnitPlayer))) return;
  AProjectileLauncher* pLauncher = static_cast<AUnitPlayer*>(pUnit)->GetActiveLauncher();
  ALaunchAmmo* pAmmo = pLauncher ? pLauncher->GetAmmo() : TNULL;
  if (!pAmmo) return;
  pAmmo->SetAmount(pAmmo->GetMaxAmount());
  // Without steering the cue plays at the origin.
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (pUnit->GetSteer()) pUnit->GetSteer()->GetPosition(vPosition);
  ASoundService::Get().PlayCueAtPosition(179, vPosition);
}

// Squirting

TINT32 ASquirtActivity::Update(AInteractionSequence*)
{
  // Empties the list whose size ASquirtRequirement compares, so counting starts over from here.
  if (APlayerSimProfile* pProfile = PlayerSetActivitiesProfile()) pProfile->ClearSquirtedUnits();
  return RESULT_FINISHED;
}

TBOOL ASquirtRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
    if (strcmp(AInteractionData::GetName(*pProperty), "numsquirted") == 0 && AInteractionData::IsInt(pProperty->GetValue()))
      m_iNumSquirted = TINT32(pProperty->GetValue()->GetPayload());
  return AInteractionRequirement::Parse(a_pBlock);
}

void ASquirtRequirement::Evaluate(const AInteractionUnitList&)
{
  APlayerSimProfile* pProfile = PlayerSetActivitiesProfile();
  // Reaching the number is enough: three squirted units satisfy "numsquirted" 3. Without a profile
  // the requirement is unsatisfied, which means its inverted form holds.
  PlayerSetActivitiesWeigh(m_oMask, pProfile && pProfile->GetNumSquirtedUnits() >= m_iNumSquirted, m_bInvert);
}

// Special events

TBOOL ASpecialEventRequirement::Parse(const PBProperties* a_pBlock)
{
  static const struct
  {
    const char* szName;
    TINT32 eType;
  } s_aTypes[] = {{"radio_groundfloor_on", TYPE_RADIO_GROUNDFLOOR_ON},
                  {"radio_basement_on", TYPE_RADIO_BASEMENT_ON},
                  {"player_in_barn", TYPE_PLAYER_IN_BARN},
                  {"got_apple_pie_rock", TYPE_GOT_APPLE_PIE_ROCK},
                  {"can_enter_kitchen", TYPE_CAN_ENTER_KITCHEN},
                  {"super_squirt_available", TYPE_SUPER_SQUIRT_AVAILABLE},
                  {"player_is_champion", TYPE_PLAYER_IS_CHAMPION},
                  {"player_is_hero", TYPE_PLAYER_IS_HERO}};
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szText = AInteractionData::AsString(pProperty->GetValue());
    if (strcmp(AInteractionData::GetName(*pProperty), "type") != 0 || !szText) continue;
    // An unknown name leaves m_eType as it was, and of several "type" properties the last known
    // one counts.
    for (const auto& rType : s_aTypes)
      if (strcmp(szText, rType.szName) == 0) m_eType = rType.eType;
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

// Maps the parsed type to one live query. Where a type needs a manager, a missing one reads as not
// satisfied, and so does a type outside the list.
TBOOL ASpecialEventRequirement::IsSatisfied() const
{
  switch (m_eType)
  {
    case TYPE_RADIO_GROUNDFLOOR_ON: return AGameMode::IsGroundFloorRadioOn();
    case TYPE_RADIO_BASEMENT_ON: return AGameMode::IsBasementRadioOn();
    case TYPE_PLAYER_IN_BARN: return AGameMode::IsBarnExploreMiniGame();
    case TYPE_GOT_APPLE_PIE_ROCK: return AHintManager::GetSingleton() && AHintManager::GetSingleton()->GetRecipes()[0];
    case TYPE_CAN_ENTER_KITCHEN: return CanEnterKitchen();
    case TYPE_SUPER_SQUIRT_AVAILABLE: return IsSuperSquirtAvailable();
    // Only rank 1 counts as champion.
    case TYPE_PLAYER_IS_CHAMPION: return ASimPersistData::GetSingleton() && ASimPersistData::GetSingleton()->GetChampionRank() == 1;
    case TYPE_PLAYER_IS_HERO: return APlayerProgress::GetSingleton() && APlayerProgress::GetSingleton()->IsHero();
    default: return TFALSE;
  }
}

void ASpecialEventRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  PlayerSetActivitiesVerdict(*this, a_rUnits, IsSatisfied());
}

TBOOL ASpecialEventRequirement::CanEnterKitchen()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // Coin pickup and night keep the kitchen shut whatever the quests say, so they are tested first.
  if (PlayerSetActivitiesInCoinPickup() || (pTime && pTime->IsItNight())) return TFALSE;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests) return TFALSE;
  if (pQuests->IsQuestComplete("Pig Apple Pie")) return TTRUE;
  TINT32 iAct = -1, iTier = -1;
  pQuests->FindQuestTier("Pig Apple Pie", &iAct, &iTier);
  // While the story is at or before the quest's tier, its first three elements must be complete.
  // For a quest in act 1, tier 2, the story at act 1, tier 2 still checks them, while act 1, tier
  // 3 or act 2 lets the player in without the check.
  if (pQuests->GetAct() < iAct || (pQuests->GetAct() == iAct && iTier >= pQuests->GetTier()))
  {
    AQuestInstance* pInstance = pQuests->FindAssignedQuest(TPString8("Pig Apple Pie"), 1);
    return pInstance && pInstance->IsElementComplete(0) && pInstance->IsElementComplete(1) && pInstance->IsElementComplete(2);
  }
  return TTRUE;
}

TBOOL ASpecialEventRequirement::IsSuperSquirtAvailable()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests) return TFALSE;
  // Available as soon as the quest is assigned, and for good once the story is past act 2, tier 3;
  // being exactly on that tier is not enough without the quest.
  return pQuests->FindAssignedQuest(TPString8("Marek Super Squirt"), 1) || pQuests->GetCurAbsQuestTier() > pQuests->GetAbsQuestTier(2, 3);
}

// The barn and the gopher

TBOOL ABarnOpenRequirement::IsBarnOpen(TINT32 a_iAbsTier)
{
  // Inside the barn mini-game neither the time of day nor the quests are asked; only coin pickup
  // closes the barn.
  if (AGameMode::IsBarnExploreMiniGame()) return !PlayerSetActivitiesInCoinPickup();
  if (PlayerSetActivitiesInCoinPickup()) return TFALSE;
  // The story matters only at night; in the other phases the barn is open.
  if (PlayerSetActivitiesPhase() == AGameTimeManager::DAY_PHASE_NIGHT) return IsNightBarnTier(a_iAbsTier);
  return TTRUE;
}

TBOOL ABarnOpenRequirement::IsNightBarnTier(TINT32 a_iAbsTier)
{
  // -1 means the tier the story is at now; another value tests that tier instead.
  const TINT32 iTier = a_iAbsTier == -1 ? PlayerSetActivitiesCurrentTier() : a_iAbsTier;
  TINT32 iDetailing = 0, iFlowers = 0, iChicks = 0, iCoyote = 0;
  // The barn is shut up to and including the detailing tier, from the flowers tier through the
  // chicks tier, and on the coyote tier. With these at 5, 8, 10 and 12 it is open at 6, 7, 11 and
  // from 13 on. A quest the story lacks drops its test, and lacking either flowers or chicks drops
  // that whole range.
  if (PlayerSetActivitiesQuestTier(AQuestManager::GetBarnDetailingQuest(), iDetailing) && iTier <= iDetailing) return TFALSE;
  if (PlayerSetActivitiesQuestTier(AQuestManager::GetFlowersForTovinQuest(), iFlowers) && iTier >= iFlowers &&
      PlayerSetActivitiesQuestTier(AQuestManager::GetRoundUpChicksQuest(), iChicks) && iTier <= iChicks)
    return TFALSE;
  return !(PlayerSetActivitiesQuestTier(AQuestManager::GetCoyoteTippingQuest(), iCoyote) && iTier == iCoyote);
}

void ABarnOpenRequirement::Evaluate(const AInteractionUnitList&)
{
  PlayerSetActivitiesWeigh(m_oMask, IsBarnOpen(-1), m_bInvert);
}

TBOOL AGopherOpenRequirement::IsGopherOpen()
{
  // The gopher is open only at night, and never during coin pickup.
  if (PlayerSetActivitiesInCoinPickup() || PlayerSetActivitiesPhase() != AGameTimeManager::DAY_PHASE_NIGHT) return TFALSE;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests) return TFALSE;
  AQuestInstance* pInstance = pQuests->FindAssignedQuest(TPString8(AQuestManager::GetBarnDetailingQuest()), 1);
  // While the detailing quest is assigned, its first element alone decides, whatever the tier.
  if (pInstance) return pInstance->IsElementComplete(0);
  TINT32 iDetailing = 0;
  // Not assigned, the quest must lie behind the story: with its tier at 5 the gopher opens at 6,
  // not at 5.
  return PlayerSetActivitiesQuestTier(AQuestManager::GetBarnDetailingQuest(), iDetailing) && iDetailing < pQuests->GetCurAbsQuestTier();
}

void AGopherOpenRequirement::Evaluate(const AInteractionUnitList&)
{
  PlayerSetActivitiesWeigh(m_oMask, IsGopherOpen(), m_bInvert);
}

// Launchers and treasure

TBOOL ALauncherRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szText = AInteractionData::AsString(pProperty->GetValue());
    if (strcmp(AInteractionData::GetName(*pProperty), "launcher") == 0 && szText) m_Launcher = TPString8(szText);
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void ALauncherRequirement::Evaluate(const AInteractionUnitList&)
{
  const TClass* pWanted = TNULL;
  if (strcmp(m_Launcher.GetCString(), "normal") == 0) pWanted = &TGetClass(AMilkSquirtProjectileLauncher);
  if (strcmp(m_Launcher.GetCString(), "aimed") == 0) pWanted = &TGetClass(AAimedSquirtProjectileLauncher);
  // An unknown launcher name leaves the mask's weight as it was, inverted or not.
  if (!pWanted) return;
  // Without a player or a launcher no kind matches.
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  // The current set is checked before the player is asked for.
  AUnit* pUnit = pPlayers && pPlayers->GetCurrentPlayerSet() ? pPlayers->GetPlayer(0) : TNULL;
  AProjectileLauncher* pLauncher = pUnit && pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pUnit)->GetActiveLauncher() : TNULL;
  // Compares the exact class, so a launcher derived from the wanted one does not match. Having no
  // launcher counts as unsatisfied, and inversion turns that into a full weight.
  PlayerSetActivitiesWeigh(m_oMask, pLauncher && pLauncher->GetClass() == pWanted, m_bInvert);
}

TBOOL ATreasureRequirement::Parse(const PBProperties* a_pBlock)
{
  // The passes run in order of precedence: "totalcreated", then "currentamount", then "egg", each
  // later one only while no mode is set. Data with "currentamount" 5 followed by "totalcreated" 3
  // therefore asks for 3 created in total.
  const PBProperties::PBProperty* pEnd = a_pBlock ? a_pBlock->End() : TNULL;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const TBOOL bInt = AInteractionData::IsInt(pValue);
    // Amounts of zero or less are ignored, which leaves the mode open for the next pass.
    if (strcmp(szName, "totalcreated") == 0 && bInt && TINT32(pValue->GetPayload()) > 0)
    {
      m_iAmount = TINT32(pValue->GetPayload());
      m_eMode = MODE_TOTAL_CREATED;
    }
  }
  for (const PBProperties::PBProperty* pProperty = m_eMode == MODE_NONE && a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (strcmp(AInteractionData::GetName(*pProperty), "currentamount") == 0 && AInteractionData::IsInt(pValue) && TINT32(pValue->GetPayload()) > 0)
    {
      m_iAmount = TINT32(pValue->GetPayload());
      m_eMode = MODE_CURRENT_AMOUNT;
    }
  }
  for (const PBProperties::PBProperty* pProperty = m_eMode == MODE_NONE && a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (strcmp(AInteractionData::GetName(*pProperty), "egg") == 0 && pValue && pValue->GetType() == PBPropertyValue::Type::Bool && pValue->GetPayload())
      m_eMode = MODE_EGG;
  }
  // The egg mode compares no amounts, so "compare" is read only for the others.
  for (const PBProperties::PBProperty* pProperty = m_eMode != MODE_EGG && a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    const char* szText = AInteractionData::AsString(pProperty->GetValue());
    if (strcmp(AInteractionData::GetName(*pProperty), "compare") == 0 && szText) ParseComparison(TPString8(szText), m_uiCompare);
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

TBOOL ATreasureRequirement::IsSatisfied() const
{
  ATreasureManager* pTreasure = ATreasureManager::GetSingleton();
  switch (m_eMode)
  {
    // The actual count goes first and the required amount second. Without a treasure manager the
    // count is 0, so a comparison that 0 passes still holds.
    case MODE_TOTAL_CREATED: return Compare(m_uiCompare, pTreasure ? pTreasure->GetTotalCreated(0) : 0, m_iAmount);
    case MODE_CURRENT_AMOUNT: return Compare(m_uiCompare, pTreasure ? pTreasure->CountTreasures(0) : 0, m_iAmount);
    case MODE_EGG: return ARegrowthManager::GetSingleton() && ARegrowthManager::GetSingleton()->HasRespawned();
    // Without a mode nothing is asked of the treasure: never satisfied.
    default: return TFALSE;
  }
}

void ATreasureRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  PlayerSetActivitiesVerdict(*this, a_rUnits, IsSatisfied());
}

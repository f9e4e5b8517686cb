/*
 * Keeps the player's state between frames and moves it to and from the quick save. The twelve
 * message nodes are members of the profile and circulate between a free, a used and a pending
 * list; Update turns pending messages into used ones once their delay is over and the game is in a
 * state to show them. Pickups are a pair, the real amount and the displayed one, which Update
 * brings together while the HUD has a counter. Save, CheckRecord and Load walk the same sequence
 * of fields, so a change to the record has to be made in all three.
 */
#include "Player/APlayerSimProfile.h"

#include <cmath>

#include "AMemory.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Player/APhoneSenders.h"
#include "Player/APlayerManager.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameMode.h"
#include "Services/AHudService.h"
#include "Services/ALoadScreenService.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitNameManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(APlayerSimProfile, TObject, 0, 1)

const char* const APlayerSimProfile::ms_apHideTextureNames[2][NUM_COSTUMES] = {
    {"Hide_American", "Hide_Angus", "Hide_Beefmaster", "Hide_Spaniard", "Hide_Longhorn", "Hide_Brahman", "Hide_Holsien"},
    {"Hide_Girl_American", "Hide_Girl_Angus", "Hide_Girl_Beefmaster", "Hide_Girl_Spaniard", "Hide_Girl_Longhorn", "Hide_Girl_Brahman",
     "Hide_Girl_Holsien"}};

// One buffer serves every profile, and messages point straight into it, so filling it again
// changes the text of a message that already uses it.
TWCHAR APlayerSimProfile::ms_awcNameMessage[NAME_MESSAGE_SIZE];

namespace {

const char* const kCarryBone = "c_l_clavicle";
// The record says only that something was carried, not what; Load attaches the unit of this name.
const char* const kCarriedUnit = "tamsin";
const char* const kChicks[] = {"chick_01", "chick_02", "chick_03", "chick_04", "chick_05", "chick_06", "chick_07"};

TINT32 ClampPickups(TINT32 a_iValue)
{
  return a_iValue < 0 ? 0 : (a_iValue > APlayerSimProfile::MAX_PICKUPS ? APlayerSimProfile::MAX_PICKUPS : a_iValue);
}

void PlayCue(TINT32 a_iCue)
{
  // The cue's handle is dropped here, so this suits sounds that end by themselves. The counting
  // sound is started through the service directly, because it has to be stopped later.
  ASoundService::Get().PlayCue(a_iCue);
}

AUnit* PlayerSimProfileGetHumanPlayerUnit()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  return pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
}

AAnimatableObject* GetAnimatableObject(AUnit* a_pUnit)
{
  // The type test has to come before the cast, since a player's unit need not be an animated one.
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
}

// Reads the saved pairs through (text id, phone character index).
const char* CheckPairs(AHackedQuickSave::Buffer* a_pBuffer, TINT32 a_iCount)
{
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    // The text id is read only to move the cursor; any value passes. A sender may be -1 or a valid
    // index, the same range that Load accepts.
    a_pBuffer->ReadInt32();
    const TINT32 iCharacter = a_pBuffer->ReadInt32();
    if (iCharacter < -1 || iCharacter >= APhoneSenders::NUM_SENDERS) return "a message's sender is not on the phone";
  }
  return TNULL;
}

}  // namespace

APlayerSimProfile::APlayerSimProfile()
    : m_iMiniGamePickups(0),
      m_iDisplayedPickups(0),
      m_iPickups(0),
      m_fCountUpTime(0.0f),
      m_fStamina(5.0f),
      m_fMaxStamina(5.0f),
      m_fStaminaRaiseSpeed(0.25f),
      m_fStaminaWasteSpeed(0.8f),
      m_bUpdateStamina(TTRUE),
      m_oName(AMemory::GetAllocator(AMemory::POOL_StringPool)),
      m_iCostume(0),
      m_fPendingItemDelay(0.0f),
      m_iCountingCue(-1),
      m_bEnableUpdates(TTRUE),
      m_iNumHoneycombs(0),
      m_bRoyalJelly(TFALSE),
      m_aiHoneyReplays(),
      m_iSavedAct(0),
      m_iSavedTier(-1)
{
  // Every node starts in the free list, and from then on it is in one list at a time. FillFreeItem
  // can hand out nothing that was not put here first.
  for (Item& rItem : m_aItems) m_oFreeItems.PushBack(&rItem);
  Reset();
}

APlayerSimProfile::~APlayerSimProfile()
{
  while (!m_oFreeItems.IsEmpty()) m_oFreeItems.PopFront();
  while (!m_oUsedItems.IsEmpty()) m_oUsedItems.PopFront();
  while (!m_oPendingItems.IsEmpty()) m_oPendingItems.PopFront();
}

void APlayerSimProfile::Reset()
{
  // The name, the three message lists, the mini-game pickups and the honey replays are left as
  // they are; ReleaseAllItems is the call that empties the messages.
  m_fStamina = 5.0f;
  m_fMaxStamina = 5.0f;
  m_iDisplayedPickups = 0;
  m_iPickups = 0;
  m_fCountUpTime = 0.0f;
  m_fStaminaRaiseSpeed = 0.25f;
  m_fStaminaWasteSpeed = 0.8f;
  m_bUpdateStamina = TTRUE;
  m_iCostume = 0;
  m_iSavedAct = 0;
  m_iSavedTier = -1;
  ClearSquirtedUnits();
  m_strInventoryItem = TPString8();
  m_iNumHoneycombs = 0;
  m_bRoyalJelly = TFALSE;
}

// Stamina

void APlayerSimProfile::AddStamina(TFLOAT a_fAmount)
{
  // The switch blocks losses as well as gains, and with them the regeneration in Update.
  // SetStamina does not look at it.
  if (!m_bUpdateStamina) return;
  const TFLOAT fStamina = m_fStamina + a_fAmount;
  m_fStamina = fStamina > m_fMaxStamina ? m_fMaxStamina : (fStamina < 0.0f ? 0.0f : fStamina);
}

void APlayerSimProfile::SetStamina(TFLOAT a_fStamina)
{
  m_fStamina = a_fStamina > m_fMaxStamina ? m_fMaxStamina : (a_fStamina < 0.0f ? 0.0f : a_fStamina);
}

void APlayerSimProfile::SetMaxStamina(TFLOAT a_fMaxStamina)
{
  if (a_fMaxStamina < MIN_MAX_STAMINA) a_fMaxStamina = MIN_MAX_STAMINA;
  if (a_fMaxStamina > MAX_MAX_STAMINA) a_fMaxStamina = MAX_MAX_STAMINA;
  m_fMaxStamina = a_fMaxStamina;
  // Lowering the maximum pulls the stamina down, but raising it does not refill anything: with 4.6
  // of 5, a new maximum of 4 leaves 4, and going back to 5 still leaves 4.
  if (m_fStamina > m_fMaxStamina) m_fStamina = m_fMaxStamina;
}

TBOOL APlayerSimProfile::OnDateChanged(const AGameTimeManager::DateChangeEvent* a_pEvent)
{
  // Other kinds of event, and a null one, change nothing. SetMaxStamina stops the daily loss at 1.
  if (a_pEvent && a_pEvent->m_iKind == 2) SetMaxStamina(m_fMaxStamina - 1.0f);
  return TTRUE;
}

// Pickups

void APlayerSimProfile::ApplyPickupChange(TINT32 a_iValue)
{
  if (AHudService::Get().HasPickUpCounter())
  {
    // Only the target moves here; Update brings the displayed amount after it. Without a counter
    // Update does no counting, which is why both amounts are set at once below.
    m_iPickups = a_iValue;
    m_fCountUpTime = COUNT_UP_TIME;
    return;
  }
  m_iDisplayedPickups = m_iPickups = a_iValue;
  m_fCountUpTime = 0.0f;
  PlayCue(PICKUP_SOUND_CUE);
}

void APlayerSimProfile::AddPickups(TINT32 a_iCount)
{
  // This adds to the amount on display, whereas AddPickupsToTarget adds to the real one. If 14 is
  // shown on the way to 20, adding 5 here makes the target 19, and there it makes it 25.
  ApplyPickupChange(ClampPickups(m_iDisplayedPickups + a_iCount));
}

void APlayerSimProfile::AddPickupsToTarget(TINT32 a_iCount)
{
  ApplyPickupChange(ClampPickups(m_iPickups + a_iCount));
}

void APlayerSimProfile::SetPickups(TINT32 a_iCount, TBOOL a_bAnimate, TBOOL a_bUseHud)
{
  const TINT32 iValue = ClampPickups(a_iCount);
  AHudService& rHud = AHudService::Get();
  const TBOOL bCounter = rHud.HasPickUpCounter();
  // Counting needs the counter and both flags. In the other cases the amount jumps and the sound
  // plays at once, and the HUD is told only if the caller asked for it.
  if (bCounter && a_bUseHud && a_bAnimate)
  {
    m_iPickups = iValue;
    m_fCountUpTime = COUNT_UP_TIME;
    return;
  }
  m_iDisplayedPickups = m_iPickups = iValue;
  m_fCountUpTime = 0.0f;
  if (bCounter && a_bUseHud) rHud.SetPickUpValue(iValue);
  PlayCue(PICKUP_SOUND_CUE);
}

void APlayerSimProfile::AddMiniGamePickups(TINT32 a_iCount)
{
  // This total is separate from the profile's pickups and is not clamped, though it appears on the
  // same counter.
  m_iMiniGamePickups += a_iCount;
  AHudService& rHud = AHudService::Get();
  if (rHud.HasPickUpCounter())
  {
    rHud.SetPickUpCounterHidden(TFALSE);
    rHud.SetPickUpValue(m_iMiniGamePickups);
  }
}

// The frame

TBOOL APlayerSimProfile::CanDeliverPendingItems()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  // Messages wait while the player has no unit or cannot interact, during the sleep cycle, a
  // sequence or a load screen, and outside the main game. They stay pending and are tried again on
  // the next update.
  if (!pPlayer || !pPlayer->CanInteract()) return TFALSE;
  if (AGameMode::IsOnStack(AGameMode::MODE_SLEEP_CYCLE)) return TFALSE;
  return AGameMode::IsMainGameLoaded() && !AGameMode::IsSequenceActive() && !ALoadScreenService::Get().IsLoadScreenShown();
}

TBOOL APlayerSimProfile::Update(TFLOAT a_fDeltaTime)
{
  // Switching updates off freezes regeneration, counting and the message delay together.
  if (!m_bEnableUpdates) return TFALSE;
  AddStamina(a_fDeltaTime * m_fStaminaRaiseSpeed);

  AHudService& rHud = AHudService::Get();
  if (rHud.HasPickUpCounter())
  {
    if (m_iDisplayedPickups != m_iPickups)
    {
      const TINT32 iDistance = m_iPickups > m_iDisplayedPickups ? m_iPickups - m_iDisplayedPickups : m_iDisplayedPickups - m_iPickups;
      // A time already run out counts the rest at once.
      const TFLOAT fShare = m_fCountUpTime > 0.0f ? a_fDeltaTime / m_fCountUpTime : 1.0f;
      // The step is the frame's share of the time left. For 100 pickups, one second and frames of
      // 0.25, the first step is 25; then 75 remain over 0.75 seconds, which gives 25 again.
      // Rounding up moves a short distance by at least one: 3 pickups give 0.75, so 1.
      const TFLOAT fStep = std::ceil(fShare * TFLOAT(iDistance));
      // Taking the whole distance when the step reaches it prevents overshooting. The comparison
      // of the step with itself catches NaN, which must not be converted to an integer.
      const TINT32 iStep = fStep >= TFLOAT(iDistance) || !(fStep == fStep) ? iDistance : TINT32(fStep);
      m_fCountUpTime -= a_fDeltaTime;
      m_iDisplayedPickups += m_iPickups > m_iDisplayedPickups ? iStep : -iStep;
      rHud.SetPickUpValue(m_iDisplayedPickups);
      // The handle is kept so that the sound starts once per count; -1 means that none is running.
      if (m_iCountingCue == -1)
        m_iCountingCue = ASoundService::Get().PlayCue(COUNTING_SOUND_CUE);
    }
    else if (m_iCountingCue != -1)
    {
      // The amounts became equal in an earlier update, so the loop ends and the closing sound
      // plays one update after the last step.
      ASoundService::Get().StopCue(m_iCountingCue);
      m_iCountingCue = -1;
      PlayCue(PICKUP_SOUND_CUE);
    }
  }

  // The delay runs down even with nothing pending; AddPendingItem sets it anew for the first
  // message of a batch.
  m_fPendingItemDelay -= a_fDeltaTime;
  if (!m_oPendingItems.IsEmpty() && m_fPendingItemDelay < 0.0f && CanDeliverPendingItems())
  {
    TBOOL bNotify = TTRUE;
    while (Item* pItem = m_oPendingItems.Head())
    {
      // The values are copied out because ReleaseItem returns the node to the free list, and
      // AddUsedItem takes the last one freed and overwrites it. ReleaseItem also drops the
      // sender's older used message, so the new one replaces it. The release shortens the pending
      // list on each pass, which ends the loop.
      const TWCHAR* wszText = pItem->m_wszText;
      const TINT32 iTextId = pItem->m_iTextId;
      const TPString8 oCharacter = pItem->m_strCharacter;
      ReleaseItem(oCharacter);
      AddUsedItem(wszText, oCharacter, iTextId, bNotify);
      // A batch shows the indicator once, however many messages it delivers.
      bNotify = TFALSE;
    }
  }
  return TTRUE;
}

// Messages

APlayerSimProfile::Item* APlayerSimProfile::NthItem(const T2DList<Item>& a_rList, TINT32 a_iN)
{
  if (a_iN < 1) return TNULL;
  TINT32 i = 1;
  for (T2DList<Item>::Iterator it = a_rList.Begin(); it != a_rList.End(); ++it, i++)
    if (i == a_iN) return &*it;
  return TNULL;
}

APlayerSimProfile::Item* APlayerSimProfile::GetUsedItem(TINT32 a_iN) const
{
  return NthItem(m_oUsedItems, a_iN);
}

APlayerSimProfile::Item* APlayerSimProfile::GetPendingItem(TINT32 a_iN) const
{
  return NthItem(m_oPendingItems, a_iN);
}

void APlayerSimProfile::GetUsedItemInfo(TINT32 a_iN, const TWCHAR*& a_rwszText, TPString8& a_rCharacter) const
{
  if (Item* pItem = GetUsedItem(a_iN))
  {
    a_rwszText = pItem->m_wszText;
    a_rCharacter = pItem->m_strCharacter;
  }
}

TBOOL APlayerSimProfile::FillFreeItem(T2DList<Item>& a_rList, const TWCHAR* a_wszText, const TPString8& a_rCharacter, TINT32 a_iTextId)
{
  // Without a free node the message is dropped, and no older one makes room for it. Only the
  // pointer to the text is stored, so the text has to outlive the message.
  Item* pItem = m_oFreeItems.IsEmpty() ? TNULL : m_oFreeItems.PopBack();
  if (!pItem)
  {
    TUtil::Log(TUtil::LogType_Warning, "APlayerSimProfile: no free items left\n");
    return TFALSE;
  }
  pItem->m_wszText = a_wszText;
  pItem->m_iTextId = a_iTextId;
  pItem->m_strCharacter = a_rCharacter;
  a_rList.PushBack(pItem);
  return TTRUE;
}

void APlayerSimProfile::AddUsedItem(const TWCHAR* a_wszText, TPString8 a_strCharacter, TINT32 a_iTextId, TBOOL a_bNotify)
{
  // A message that found no node must not raise the indicator.
  if (!FillFreeItem(m_oUsedItems, a_wszText, a_strCharacter, a_iTextId)) return;
  if (!a_bNotify) return;
  AHudService::Get().ShowNewMessageIndicator();
}

void APlayerSimProfile::AddPendingItem(const TWCHAR* a_wszText, TPString8 a_strCharacter, TINT32 a_iTextId)
{
  if (!a_wszText || a_strCharacter.IsEmpty()) return;
  // A sender has at most one pending message, and the newest wins. The release comes first so that
  // its node is available again for the new message.
  ReleaseItemFromList(m_oPendingItems, a_strCharacter);
  // Later messages join the wait already running: one added 4 seconds after the first is due 6
  // seconds later, together with it. Replacing the only pending message empties the list first and
  // so starts the full 10 seconds again.
  if (m_oPendingItems.IsEmpty()) m_fPendingItemDelay = PENDING_DELAY;
  FillFreeItem(m_oPendingItems, a_wszText, a_strCharacter, a_iTextId);
}

void APlayerSimProfile::ReleaseItemFromList(T2DList<Item>& a_rList, TPString8 a_strCharacter)
{
  for (T2DList<Item>::Iterator it = a_rList.Begin(); it != a_rList.End(); ++it)
  {
    if (it->m_strCharacter != a_strCharacter) continue;
    Item* pItem = &*it;
    // The node has to leave its list before it can join the free one. The loop returns right
    // after, because the iterator no longer stands in the list being searched.
    pItem->Remove();
    m_oFreeItems.PushBack(pItem);
    return;
  }
}

void APlayerSimProfile::ReleaseItem(TPString8 a_strCharacter)
{
  ReleaseItemFromList(m_oUsedItems, a_strCharacter);
  ReleaseItemFromList(m_oPendingItems, a_strCharacter);
}

// The nodes keep their old text and sender until FillFreeItem overwrites them.
void APlayerSimProfile::ReleaseAllItems()
{
  while (!m_oUsedItems.IsEmpty()) m_oFreeItems.PushBack(m_oUsedItems.PopBack());
  while (!m_oPendingItems.IsEmpty()) m_oFreeItems.PushBack(m_oPendingItems.PopBack());
}

const TWCHAR* APlayerSimProfile::GetItemText(TINT32 a_iTextId)
{
  const TWCHAR* wszText = ALocaleManager::FindString(a_iTextId);
  if (a_iTextId != NAME_MESSAGE_STRING || !wszText) return wszText;
  const PPropertyValue oName(m_oName.GetString());
  ALocale::FormatTags(ms_awcNameMessage, NAME_MESSAGE_SIZE, wszText, oName);
  // The last element is always the terminator, so a long name leaves at most 127 characters of the
  // message.
  ms_awcNameMessage[NAME_MESSAGE_SIZE - 1] = 0;
  return ms_awcNameMessage;
}

// Squirted units

void APlayerSimProfile::AddSquirtedUnit(TPString8 a_strName)
{
  const TINT32 iCount = GetNumSquirtedUnits();
  // The number of names doubles as the index of the next free entry. That holds because names are
  // added without gaps and are cleared all together, never one by one.
  if (iCount >= NUM_SQUIRTED_UNITS - 1 || a_strName.IsEmpty() || HasSquirtedUnit(a_strName)) return;
  for (const char* szChick : kChicks)
    if (strcmp(a_strName.GetCString(), szChick) == 0) return;
  m_astrSquirtedUnits[iCount] = a_strName;
}

TBOOL APlayerSimProfile::HasSquirtedUnit(TPString8 a_strName) const
{
  for (const TPString8& rName : m_astrSquirtedUnits)
    if (rName == a_strName) return TTRUE;
  return TFALSE;
}

TINT32 APlayerSimProfile::GetNumSquirtedUnits() const
{
  TINT32 iCount = 0;
  for (const TPString8& rName : m_astrSquirtedUnits) iCount += rName.IsEmpty() ? 0 : 1;
  return iCount;
}

void APlayerSimProfile::ClearSquirtedUnits()
{
  for (TPString8& rName : m_astrSquirtedUnits) rName = TPString8();
}

// The rest

const char* APlayerSimProfile::GetHideTextureName(TINT32 a_iCostume, TINT32 a_iGender) const
{
  // The profile's own gender may itself be not chosen; everything other than 0 then uses the
  // second row of names.
  if (a_iGender == GENDER_NOT_CHOSEN) a_iGender = GetGender();
  if (a_iCostume == -1) a_iCostume = m_iCostume;
  if (a_iCostume < 0 || a_iCostume >= NUM_COSTUMES) return TNULL;
  return ms_apHideTextureNames[a_iGender == 0 ? 0 : 1][a_iCostume];
}

void APlayerSimProfile::StoreQuestTier()
{
  // Without a quest manager the act and tier kept earlier remain.
  if (AQuestManager* pQuests = AQuestManager::GetSingleton())
  {
    m_iSavedAct = pQuests->GetAct();
    m_iSavedTier = pQuests->GetTier();
  }
}

void APlayerSimProfile::SetName(const TString16& a_rName)
{
  SetName(a_rName.GetString());
}

void APlayerSimProfile::SetName(const TWCHAR* a_wszName)
{
  m_oName = a_wszName ? a_wszName : u"";
}

TINT32 APlayerSimProfile::GetHoneyReplay(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < NUM_HONEY_REPLAYS ? m_aiHoneyReplays[a_iIndex] : 0;
}

void APlayerSimProfile::SetHoneyReplay(TINT32 a_iIndex, TINT32 a_iValue)
{
  if (a_iIndex >= 0 && a_iIndex < NUM_HONEY_REPLAYS) m_aiHoneyReplays[a_iIndex] = a_iValue;
}

// The record

TBOOL APlayerSimProfile::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!TVERIFY(a_pBuffer != TNULL)) return TTRUE;
  // The record has room for one amount, so a count still running is finished first and the display
  // jumps to the target.
  m_iDisplayedPickups = m_iPickups;
  m_fCountUpTime = 0.0f;

  a_pBuffer->WriteInt32(GetGender());
  a_pBuffer->WriteInt32(m_iCostume);
  a_pBuffer->WriteTString16(m_oName);
  a_pBuffer->WriteInt32(m_iPickups);
  a_pBuffer->WriteFloat(m_fStamina);
  a_pBuffer->WriteFloat(m_fStaminaRaiseSpeed);
  a_pBuffer->WriteUInt8(m_bUpdateStamina ? 1 : 0);
  a_pBuffer->WriteFloat(m_fMaxStamina);

  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pPlayerObject = GetAnimatableObject(PlayerSimProfileGetHumanPlayerUnit());
  static const TPString8 s_oCarryBone(kCarryBone);
  const TBOOL bCarrying = pObjects && pPlayerObject && pObjects->GetAttachedObjectAtBone(pPlayerObject, s_oCarryBone, 0);
  // The byte is written even without a player unit, as 0, because the readers expect it at this
  // position.
  a_pBuffer->WriteUInt8(bCarrying ? 1 : 0);

  // All twenty entries are written, empty ones included, so the record needs no count for them.
  for (const TPString8& rName : m_astrSquirtedUnits) a_pBuffer->WritePString(rName);

  TINT32 iUsed = 0;
  // The count precedes the pairs, so it is worked out in a pass of its own. A message without a
  // text id is left out, as Load finds the text again by that id; at most the first ten others are
  // kept.
  for (T2DList<Item>::Iterator it = m_oUsedItems.Begin(); it != m_oUsedItems.End() && iUsed < MAX_SAVED_USED_ITEMS; ++it)
    iUsed += it->m_iTextId != -1 ? 1 : 0;
  // The mark is always added, since a pending count follows even when it is 0. Three used messages
  // are written as 203, and a reader takes 200 off again.
  a_pBuffer->WriteInt32(PENDING_BLOCK_MARK + iUsed);
  TINT32 iWritten = 0;
  for (T2DList<Item>::Iterator it = m_oUsedItems.Begin(); it != m_oUsedItems.End() && iWritten < iUsed; ++it)
  {
    if (it->m_iTextId == -1) continue;
    a_pBuffer->WriteInt32(it->m_iTextId);
    a_pBuffer->WriteInt32(APhoneSenders::Find(it->m_strCharacter));
    iWritten++;
  }

  TINT32 iPending = 0;
  for (T2DList<Item>::Iterator it = m_oPendingItems.Begin(); it != m_oPendingItems.End(); ++it) iPending += it->m_iTextId != -1 ? 1 : 0;
  a_pBuffer->WriteInt32(iPending);
  for (T2DList<Item>::Iterator it = m_oPendingItems.Begin(); it != m_oPendingItems.End(); ++it)
  {
    if (it->m_iTextId == -1) continue;
    a_pBuffer->WriteInt32(it->m_iTextId);
    a_pBuffer->WriteInt32(APhoneSenders::Find(it->m_strCharacter));
  }
  return TTRUE;
}

const char* APlayerSimProfile::CheckRecord(AHackedQuickSave::Buffer* a_pBuffer)
{
  // The cursor moves through the record just as in Load, but no profile is changed. A caller that
  // loads afterwards has to bring the cursor back to the start of the record.
  const TINT32 iGender = a_pBuffer->ReadInt32();
  const TINT32 iCostume = a_pBuffer->ReadInt32();
  if (iGender < GENDER_MALE || iGender > GENDER_NOT_CHOSEN) return "the gender is unknown";
  if (iCostume < 0 || iCostume >= NUM_COSTUMES) return "the costume is unknown";
  TString16 oName;
  a_pBuffer->ReadTString16(oName);
  // Pickups, stamina, raise speed, the update byte, max stamina, the
  // attachment byte.
  a_pBuffer->ReadInt32();
  a_pBuffer->ReadFloat();
  a_pBuffer->ReadFloat();
  a_pBuffer->ReadUInt8();
  a_pBuffer->ReadFloat();
  a_pBuffer->ReadUInt8();
  char szName[8];
  for (TINT32 i = 0; i < NUM_SQUIRTED_UNITS; i++) a_pBuffer->ReadString(szName, sizeof(szName));
  TINT32 iUsed = a_pBuffer->ReadInt32();
  // A count below 200 stands for a record that ends after its used messages.
  const TBOOL bPending = iUsed >= PENDING_BLOCK_MARK;
  if (bPending) iUsed -= PENDING_BLOCK_MARK;
  if (iUsed < 0 || iUsed > NUM_ITEMS) return "the count of messages is out of range";
  if (const char* szProblem = CheckPairs(a_pBuffer, iUsed)) return szProblem;
  if (bPending)
  {
    const TINT32 iPending = a_pBuffer->ReadInt32();
    if (iPending < 0 || iPending > NUM_ITEMS) return "the count of pending messages is out of range";
    if (const char* szProblem = CheckPairs(a_pBuffer, iPending)) return szProblem;
  }
  // This catches a record that is too short although the values read from it passed the tests
  // above.
  if (a_pBuffer->HasOverrun()) return "the record runs past its buffer";
  return TNULL;
}

TBOOL APlayerSimProfile::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!TVERIFY(a_pBuffer != TNULL)) return TTRUE;
  TINT32 iGender = -1;
  iGender = a_pBuffer->ReadInt32();
  m_iCostume = a_pBuffer->ReadInt32();
  TString16 oName;
  a_pBuffer->ReadTString16(oName);
  // The name has to be in place before the messages are read, because GetItemText puts it into one
  // of them.
  SetName(oName);
  m_iDisplayedPickups = a_pBuffer->ReadInt32();
  m_fStamina = a_pBuffer->ReadFloat();
  m_fStaminaRaiseSpeed = a_pBuffer->ReadFloat();
  m_bUpdateStamina = a_pBuffer->ReadUInt8() != 0;
  m_fMaxStamina = a_pBuffer->ReadFloat();
  m_iPickups = m_iDisplayedPickups;
  m_fCountUpTime = 0.0f;
  SetGender(iGender);

  // The byte is read before anything is known about the player's unit, so that the cursor stays in
  // step without one.
  const TBOOL bCarrying = a_pBuffer->ReadUInt8() != 0;
  for (TPString8& rName : m_astrSquirtedUnits) a_pBuffer->ReadPString(rName);

  if (AUnit* pPlayer = PlayerSimProfileGetHumanPlayerUnit(); pPlayer && pPlayer->IsA(&TGetClass(AAnimatedUnit)))
  {
    AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(pPlayer);
    // Costume and carried unit are applied only to an animated unit that exists now; the profile's
    // fields are loaded in either case.
    pAnimated->ApplyTextureSwap(m_iCostume, TTRUE);
    AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
    AUnit* pCarried = bCarrying && pNames ? pNames->FindUnit(TPString8(kCarriedUnit)) : TNULL;
    if (pCarried) pAnimated->AttachUnit(pCarried, TPString8(kCarryBone));
  }

  // An amount in range leaves target and display equal, so nothing is counted. A saved 12000 gives
  // a target of 9999, and with a counter the display counts down to it.
  const TINT32 iValue = ClampPickups(m_iDisplayedPickups);
  if (AHudService::Get().HasPickUpCounter())
  {
    m_iPickups = iValue;
    m_fCountUpTime = COUNT_UP_TIME;
  }
  else
  {
    m_iDisplayedPickups = m_iPickups = iValue;
    m_fCountUpTime = 0.0f;
    PlayCue(PICKUP_SOUND_CUE);
  }

  auto ReadPairs = [&](TINT32 a_iCount, TBOOL a_bPending) -> TBOOL {
    for (TINT32 i = 0; i < a_iCount; i++)
    {
      const TINT32 iTextId = a_pBuffer->ReadInt32();
      const TINT32 iCharacter = a_pBuffer->ReadInt32();
      // Pairs read before a bad one stay in the lists. Returning false also keeps the caller from
      // reading a pending block at a doubtful position.
      if (iCharacter < -1 || iCharacter >= APhoneSenders::NUM_SENDERS || a_pBuffer->HasOverrun())
      {
        TUtil::Log(TUtil::LogType_Warning, "APlayerSimProfile: a saved message names no sender of the phone; the rest is not loaded\n");
        return TFALSE;
      }
      const TPString8 oCharacter = APhoneSenders::GetName(iCharacter);
      // The text is looked up again by its id. A pending message without text is ignored by
      // AddPendingItem, and the first one accepted into an empty list starts the full delay.
      // Loaded used messages raise no indicator.
      if (a_bPending)
        AddPendingItem(GetItemText(iTextId), oCharacter, iTextId);
      else
        AddUsedItem(GetItemText(iTextId), oCharacter, iTextId, TFALSE);
    }
    return TTRUE;
  };

  TINT32 iUsed = a_pBuffer->ReadInt32();
  const TBOOL bPending = iUsed >= PENDING_BLOCK_MARK;
  if (bPending) iUsed -= PENDING_BLOCK_MARK;
  // Everything read up to here stays in effect, and the result is still true; only the log tells
  // of the messages left out.
  if (iUsed < 0 || iUsed > NUM_ITEMS)
  {
    TUtil::Log(TUtil::LogType_Warning, "APlayerSimProfile: the saved count of messages %d is out of range; the rest is not loaded\n", iUsed);
    return TTRUE;
  }
  if (!ReadPairs(iUsed, TFALSE) || !bPending) return TTRUE;
  const TINT32 iPending = a_pBuffer->ReadInt32();
  if (iPending < 0 || iPending > NUM_ITEMS)
  {
    TUtil::Log(TUtil::LogType_Warning, "APlayerSimProfile: the saved count of pending messages %d is out of range\n", iPending);
    return TTRUE;
  }
  ReadPairs(iPending, TTRUE);
  return TTRUE;
}

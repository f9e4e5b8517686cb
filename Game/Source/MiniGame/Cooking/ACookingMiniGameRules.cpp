// The cooking scene's rules: the lists from the cooking data, the held
// ingredients, the mix, cooking (the first recipe that matches for the
// mode), the cookbook in quick-save buffer 4 and what leaving writes back.
#include "MiniGame/Cooking/ACookingMiniGame.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Assets/AAssetLoader.h"
#include "MiniGame/Cooking/ACookingBoard.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuestManager.h"
#include "Services/ASoundService.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"
#include "World/ACookingData.h"

using namespace Vorlen;

namespace {

// Follows player set 0 to its first human unit and that unit's inventory. Any missing link gives
// null, so callers test the result before they touch items.
AInventoryGroupComponent* CookingInventory()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  AUnit* pUnit = pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
  return pUnit ? pUnit->GetComponent<AInventoryGroupComponent>() : TNULL;
}

// Without a random singleton this returns 0.0, which in Cook always falls on the "<= 0.5" side and
// so picks cue 506.
TFLOAT CookingRandomFloat()
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetFloat() : 0.0f;
}

}  // namespace

// Data

void ACookingMiniGame::LoadCookingData()
{
  // The read is capped at 39 recipes because the overload below needs the fortieth slot for the
  // failure recipe. When the library is missing or the read fails, the cleared data still goes
  // through that overload, so a failure dish exists either way.
  ACookingData oData;
  const TKVZ* pFile = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  if (!pFile || !oData.Read(*pFile, "cooking", MAX_RECIPES - 1)) oData.Clear();
  LoadCookingData(oData);
}

// Fills the ingredients first, since recipes refer to them by index, then the recipes, then the
// failure recipe. The mode is read here for the failure dish, so SetCocktailMode has to be called
// before loading.
void ACookingMiniGame::LoadCookingData(const ACookingData& a_rData)
{
  m_iNumIngredients = 0;
  m_iNumRecipes = 0;
  for (TINT32 i = 0; i < a_rData.GetNumIngredients() && i < MAX_INGREDIENTS; i++)
  {
    const ACookingData::Ingredient& rRecord = a_rData.GetIngredient(i);
    ACookingIngredient& rIngredient = m_aoIngredients[m_iNumIngredients++];
    // Resetting the slot before filling it keeps a held count or display name from an earlier load
    // from leaking into the new ingredient.
    rIngredient = ACookingIngredient();
    rIngredient.Initialise(rRecord.m_szName, rRecord.m_fScale, rRecord.m_bCentre);
    rIngredient.SetExtra(rRecord.m_iExtra);
    // The mix consumes clones, not the list entries. Three per ingredient cover a mix of three
    // equal ones, and 32 ingredients times 3 is exactly the 96 of POOL_SIZE.
    for (TINT32 n = 0; n < 3 && m_iPoolSize < POOL_SIZE; n++) m_apPool[m_iPoolSize++] = rIngredient.Clone();
  }
  for (TINT32 i = 0; i < a_rData.GetNumRecipes() && m_iNumRecipes < MAX_RECIPES - 1; i++)
  {
    const ACookingData::Recipe& rRecord = a_rData.GetRecipe(i);
    ACookingRecipe& rRecipe = m_aoRecipes[m_iNumRecipes++];
    rRecipe = ACookingRecipe();
    rRecipe.SetNameAndUnitType(rRecord.m_iNameId, rRecord.m_szDish);
    rRecipe.SetValue(rRecord.m_iValue);
    rRecipe.SetQuestName(rRecord.m_szQuest);
    rRecipe.SetKindMask(rRecord.m_iKind);
    for (TINT32 j = 0; j < rRecord.m_iNumIngredients; j++)
    {
      const TINT32 iIngredient = rRecord.m_aiIngredients[j];
      // The index is checked against the ingredients really loaded, not the number in the data,
      // because the first loop may have stopped at 32.
      rRecipe.AddIngredient(iIngredient >= 0 && iIngredient < m_iNumIngredients ? &m_aoIngredients[iIngredient] : TNULL);
    }
  }
  // The failure recipe has no ingredients, and that is how Cook recognises it. The recipe loop
  // stops at 39, so this slot is always free.
  ACookingRecipe& rFailure = m_aoRecipes[m_iNumRecipes++];
  rFailure = ACookingRecipe();
  rFailure.SetNameAndUnitType(FAILURE_NAME, IsCocktailMode() ? "swill" : "slop");
  rFailure.SetKindMask(IsCocktailMode() ? ACookingRecipe::KIND_COCKTAIL : ACookingRecipe::KIND_KITCHEN);
  rFailure.SetValue(1);
}

// Returns the first entry with that name, as a pointer into the scene's own array that the caller
// must not delete. A null name is looked up as an empty one.
ACookingIngredient* ACookingMiniGame::FindIngredient(const char* a_szName)
{
  const TPString8 oName(a_szName ? a_szName : "");
  for (TINT32 i = 0; i < m_iNumIngredients; i++)
    if (m_aoIngredients[i].GetName() == oName) return &m_aoIngredients[i];
  return TNULL;
}

void ACookingMiniGame::TakeAnimationNames(const char* const* a_pszNames, TINT32 a_iCount)
{
  if (a_iCount > NUM_ANIMATIONS)
  {
    TUtil::Log(TUtil::LogType_Warning, "ACookingMiniGame: \"cookingstrings\" holds %d names, only the first %d are read\n", a_iCount, NUM_ANIMATIONS);
    a_iCount = NUM_ANIMATIONS;
  }
  // A null name is stored as an empty string. When fewer than ten names are given, the remaining
  // entries keep what they had.
  for (TINT32 i = 0; i < a_iCount; i++) m_astrAnimations[i] = TPString8(a_pszNames[i] ? a_pszNames[i] : "");
}

// Held ingredients and the mix

void ACookingMiniGame::GatherHeldIngredients()
{
  // Slots are emptied first because AddHeldIngredient takes the first free one. Its result is
  // ignored here: carried kinds past the eighteenth are not offered, and WriteBackResults then
  // leaves their inventory counts alone.
  for (ACookingIngredient*& rpHeld : m_apHeld) rpHeld = TNULL;
  AInventoryGroupComponent* pInventory = CookingInventory();
  for (TINT32 i = 0; i < m_iNumIngredients && pInventory; i++)
    if (AInventoryItem* pItem = pInventory->FindItemByTypeName(m_aoIngredients[i].GetName()))
      AddHeldIngredient(&m_aoIngredients[i], pItem->GetCount(), pItem->GetDisplayName());
}

TBOOL ACookingMiniGame::AddHeldIngredient(ACookingIngredient* a_pIngredient, TINT32 a_iCount, const TWCHAR* a_wszName)
{
  // Taking the first free slot keeps the held list free of gaps, which FindHeldIngredientIndex and
  // WriteBackResults rely on when they stop at the first null.
  TINT32 iSlot = 0;
  while (iSlot < MAX_HELD && m_apHeld[iSlot]) iSlot++;
  if (iSlot >= MAX_HELD || !a_pIngredient) return TFALSE;
  m_apHeld[iSlot] = a_pIngredient;
  a_pIngredient->SetHeldCount(a_iCount);
  a_pIngredient->SetDisplayName(a_wszName);
  if (m_pBoard) m_pBoard->AddIngredient(a_pIngredient);
  return TTRUE;
}

// The scene owns the board, so the previous one is deleted here. Null leaves the scene without a
// board, which the rules below allow for by testing m_pBoard before each use.
void ACookingMiniGame::AttachBoard(ACookingBoard* a_pBoard)
{
  delete m_pBoard;
  m_pBoard = a_pBoard;
}

TINT32 ACookingMiniGame::FindHeldIngredientIndex(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < MAX_HELD && m_apHeld[i]; i++)
    if (m_apHeld[i]->GetName() == a_rName) return i;
  return -1;
}

// Moves one clone from the pool into the mix and lowers the held count of the ingredient passed
// in. Once three are in, a further call cooks instead, whichever ingredient it names and even if
// none of it is left.
void ACookingMiniGame::AddIngredientToMix(ACookingIngredient* a_pIngredient)
{
  if (!a_pIngredient) return;
  if (m_oMix.GetNumIngredients() >= MIX_SIZE || a_pIngredient->GetHeldCount() <= 0)
  {
    if (m_oMix.GetNumIngredients() == MIX_SIZE) Cook();
    return;
  }
  TINT32 iCopy = -1;
  for (TINT32 i = 0; i < m_iPoolSize && iCopy < 0; i++)
    if (m_apPool[i]->GetName() == a_pIngredient->GetName()) iCopy = i;
  // Checked before the held count is lowered, so the player loses nothing when the pool has no
  // clone to give.
  if (iCopy < 0) return;
  a_pIngredient->SetHeldCount(a_pIngredient->GetHeldCount() - 1);
  if (m_pBoard) m_pBoard->ShowIngredientText(a_pIngredient->GetDisplayName(), a_pIngredient->GetHeldCount());
  ACookingIngredient* pCopy = m_apPool[iCopy];
  // Closes the gap so that the pool stays packed in 0 to m_iPoolSize - 1, the range that the
  // search above scans without null checks.
  for (TINT32 i = iCopy + 1; i < m_iPoolSize; i++) m_apPool[i - 1] = m_apPool[i];
  m_apPool[--m_iPoolSize] = TNULL;
  m_oMix.AddIngredient(pCopy);
  TUtil::Log(TUtil::LogType_Info, "[cooking] %s into the mix (%d)\n", pCopy->GetName().GetString(), m_oMix.GetNumIngredients());
  if (m_pBoard) m_pBoard->AddToMix(pCopy);
  const TBOOL bFull = m_oMix.GetNumIngredients() == MIX_SIZE;
  ShowPrompts(bFull ? (IsCocktailMode() ? 854 : 857) : 855, 856, TTRUE);
}

// Undoes the latest AddIngredientToMix: the clone goes back to the pool and its unit back to the
// held count. An empty mix changes nothing.
void ACookingMiniGame::RemoveLastIngredient()
{
  ACookingIngredient* pCopy = m_oMix.PopIngredient();
  if (!pCopy) return;
  if (m_pBoard) m_pBoard->RemoveLastFromMix();
  // The popped clone is a different object from the held entry, so the two are matched by name.
  const TINT32 iHeld = FindHeldIngredientIndex(pCopy->GetName());
  if (iHeld >= 0)
  {
    m_apHeld[iHeld]->IncreaseHeldCount();
    if (m_pBoard && m_pBoard->GetSelectedIngredient() == m_apHeld[iHeld])
      m_pBoard->ShowIngredientText(m_apHeld[iHeld]->GetDisplayName(), m_apHeld[iHeld]->GetHeldCount());
  }
  if (m_iPoolSize < POOL_SIZE) m_apPool[m_iPoolSize++] = pCopy;
  ShowPrompts(855, m_oMix.GetNumIngredients() > 0 ? 856 : 858, TTRUE);
}

// Unlike RemoveLastIngredient, this does not raise the held counts, so ingredients returned this
// way still count as used when the results are written back.
void ACookingMiniGame::ReturnMixToPool()
{
  while (ACookingIngredient* pCopy = m_oMix.PopIngredient())
    if (m_iPoolSize < POOL_SIZE) m_apPool[m_iPoolSize++] = pCopy;
}

// Cooking

TINT32 ACookingMiniGame::FindMatchingRecipe() const
{
  // Recipes without ingredients are skipped so that the failure recipe can never match, not even
  // an empty mix. If several recipes fit, the earliest in the data wins.
  for (TINT32 i = 0; i < m_iNumRecipes; i++)
    if (m_aoRecipes[i].GetNumIngredients() > 0 && m_aoRecipes[i].HasSameIngredients(m_oMix) && m_aoRecipes[i].AllowsMode(IsCocktailMode())) return i;
  return -1;
}

// Compares absolute tiers, not quests, so a recipe counts when its quest lies in the same tier the
// player is in now. An empty quest name never counts.
TBOOL ACookingMiniGame::IsCurrentQuest(const TPString8& a_rQuest) const
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (a_rQuest.IsEmpty() || !pQuests) return TFALSE;
  TINT32 iAct = 0;
  TINT32 iTier = 0;
  return pQuests->FindQuestTier(a_rQuest.GetCString(), &iAct, &iTier) && pQuests->GetAbsQuestTier(iAct, iTier) == pQuests->GetCurAbsQuestTier();
}

// Settles the result at once: the dish, the quest flags, the cookbook and the earnings are all
// updated before the cooking animation starts. A failure touches neither cookbook nor earnings,
// although its recipe has a value of 1.
void ACookingMiniGame::Cook()
{
  m_pResult = TNULL;
  m_iResultIndex = FindMatchingRecipe();
  m_bFailure = m_iResultIndex < 0;
  if (m_bFailure)
    for (TINT32 i = 0; i < m_iNumRecipes && m_iResultIndex < 0; i++)
      if (m_aoRecipes[i].GetNumIngredients() == 0) m_iResultIndex = i;
  // Reached only when there is no failure recipe either, as before any data is loaded. The phase
  // then stays as it was.
  if (m_iResultIndex < 0) return;
  ACookingRecipe& rResult = m_aoRecipes[m_iResultIndex];
  m_pResult = &rResult;
  if (m_pBoard) m_pBoard->SetHeadline(!m_bFailure);
  if (!m_bFailure)
  {
    // The pending flag is cleared by the first fitting dish and is stored with the cookbook, so a
    // later visit that loads it does not report the quest as done again.
    if (m_bQuestPending && IsCurrentQuest(rResult.GetQuestName()))
    {
      m_bQuestPending = TFALSE;
      m_bQuestDone = TTRUE;
    }
    TBOOL bBooked = TFALSE;
    for (TINT32 i = 0; i < m_iNumCookbook && !bBooked; i++)
    {
      ACookingRecipe& rEntry = m_aoCookbook[i];
      // Entries are keyed by name id, so recipes sharing one would be counted together. Cooking a
      // dish twice gives one entry with a made count of 2, not two entries.
      if (rEntry.GetNameId() != rResult.GetNameId()) continue;
      rEntry.SetMadeCount(TUINT8(rEntry.GetMadeCount() + 1));
      rEntry.SetTotalCount(TUINT8(rEntry.GetTotalCount() + 1));
      bBooked = TTRUE;
    }
    if (!bBooked && m_iNumCookbook < MAX_RECIPES)
    {
      ACookingRecipe& rEntry = m_aoCookbook[m_iNumCookbook++];
      rEntry = rResult;
      rEntry.SetMadeCount(1);
      rEntry.SetTotalCount(1);
    }
    m_iEarnings += rResult.GetValue();
  }
  TUtil::Log(TUtil::LogType_Info, "[cooking] %s cooked, earnings %d, %d in the cookbook\n", m_bFailure ? "a failure" : rResult.GetUnitType().GetString(),
             m_iEarnings, m_iNumCookbook);
  if (IsCocktailMode())
    m_iCookingCue = PlayCue(CookingRandomFloat() <= 0.5f ? 506 : 499);
  else
    m_iCookingCue = PlayCue(500);
  ASoundService::Get().FadeOutCue(m_iVoiceCue, 1.0f, TTRUE, 0.0f);
  if (m_pCook) m_pCook->KillAllAnimations();
  m_iPhase = PHASE_COOKING;
  SetPromptsHidden(TTRUE);
  PlayAnimation(5);
}

// The cookbook and leaving

void ACookingMiniGame::SaveCookbook(AHackedQuickSave::Buffer& a_rBuffer) const
{
  // Layout: one byte for the pending flag, four for the count, then six per entry (name id 4, kind
  // 1, total 1). Three entries take 5 + 18 = 23 bytes. LoadCookbook depends on this order and
  // these sizes; the made count is not stored.
  a_rBuffer.SetCursor(0);
  a_rBuffer.WriteUInt8(m_bQuestPending ? 1 : 0);
  a_rBuffer.WriteUInt32(TUINT32(m_iNumCookbook));
  for (TINT32 i = 0; i < m_iNumCookbook; i++)
  {
    a_rBuffer.WriteInt32(m_aoCookbook[i].GetNameId());
    a_rBuffer.WriteUInt8(TUINT8(m_aoCookbook[i].GetKindMask()));
    a_rBuffer.WriteUInt8(m_aoCookbook[i].GetTotalCount());
  }
  a_rBuffer.SetFull(TTRUE);
}

// Needs the recipes to be loaded already, because entries are rebuilt from them by name id. A
// buffer not marked full leaves the scene unchanged.
void ACookingMiniGame::LoadCookbook(AHackedQuickSave::Buffer& a_rBuffer)
{
  if (!a_rBuffer.IsFull()) return;
  a_rBuffer.SetCursor(0);
  m_bQuestPending = a_rBuffer.ReadUInt8() != 0;
  TUINT32 uiCount = a_rBuffer.ReadUInt32();
  // Whole entries that fit behind the 5-byte header: a 64-byte buffer has room for (64 - 5) / 6 =
  // 9. The stored count is cut to this and to 40, which bounds both the reads and the writes into
  // m_aoCookbook.
  const TUINT32 uiRoom = a_rBuffer.GetSize() > 5 ? (a_rBuffer.GetSize() - 5) / 6 : 0;
  if (uiCount > uiRoom || uiCount > TUINT32(MAX_RECIPES))
  {
    TUtil::Log(TUtil::LogType_Warning, "ACookingMiniGame: the cookbook holds %u entries, only %u are read\n", uiCount,
               uiRoom < TUINT32(MAX_RECIPES) ? uiRoom : TUINT32(MAX_RECIPES));
    uiCount = uiRoom < TUINT32(MAX_RECIPES) ? uiRoom : TUINT32(MAX_RECIPES);
  }
  m_iNumCookbook = 0;
  for (TUINT32 n = 0; n < uiCount; n++)
  {
    const TINT32 iNameId = a_rBuffer.ReadInt32();
    // The kind is read only to move the cursor on to the total; the recipe's own mask is used. An
    // id that no recipe has is dropped, with its bytes already consumed.
    a_rBuffer.ReadUInt8();
    const TUINT8 uiTotal = a_rBuffer.ReadUInt8();
    for (TINT32 i = 0; i < m_iNumRecipes; i++)
    {
      if (m_aoRecipes[i].GetNameId() != iNameId) continue;
      m_aoRecipes[i].SetTotalCount(uiTotal);
      m_aoCookbook[m_iNumCookbook++] = m_aoRecipes[i];
      break;
    }
  }
  // Marks the buffer as consumed, so a second load does nothing until SaveCookbook fills it again.
  a_rBuffer.SetFull(TFALSE);
}

// Held counts are what remains, not what was used, so they replace the inventory's counts: 5
// carried and 2 mixed sets 3. At zero the whole stack is removed.
void ACookingMiniGame::WriteBackResults()
{
  AInventoryGroupComponent* pInventory = CookingInventory();
  for (TINT32 i = 0; i < MAX_HELD && m_apHeld[i] && pInventory; i++)
  {
    AInventoryItem* pItem = pInventory->FindItemByTypeName(m_apHeld[i]->GetName());
    if (!pItem) continue;
    if (m_apHeld[i]->GetHeldCount() > 0)
      pItem->SetCount(m_apHeld[i]->GetHeldCount() > MAX_COUNT ? MAX_COUNT : m_apHeld[i]->GetHeldCount());
    else
      pInventory->RemoveItems(m_apHeld[i]->GetName(), pItem->GetCount(), TTRUE);
  }
  for (TINT32 i = 0; i < m_iNumCookbook && pInventory; i++)
  {
    const ACookingRecipe& rEntry = m_aoCookbook[i];
    // Only dishes for the current quest tier go into the inventory. For a stack already there the
    // made count is added and capped: 19 held plus 3 made gives 20.
    if (!IsCurrentQuest(rEntry.GetQuestName())) continue;
    if (AInventoryItem* pItem = pInventory->FindItemByTypeName(rEntry.GetUnitType()))
    {
      const TINT32 iCount = pItem->GetCount() + rEntry.GetMadeCount();
      pItem->SetCount(iCount > MAX_COUNT ? MAX_COUNT : iCount);
    }
    else
      pInventory->AddItemByName(rEntry.GetUnitType(), 1);
  }
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (pProfiles) pProfiles->GetMainProfile()->SetMiniGamePickups(m_iEarnings);
  AHackedQuickSave* pSave = AHackedQuickSave::GetSingleton();
  // The save is independent of the inventory: without a player unit both loops above are skipped,
  // but the cookbook is still stored if the buffer exists.
  if (AHackedQuickSave::Buffer* pBuffer = pSave ? pSave->GetBuffer(COOKBOOK_BUFFER) : TNULL) SaveCookbook(*pBuffer);
}

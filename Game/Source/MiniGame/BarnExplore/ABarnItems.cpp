/*
 * Builds the table of barn decorations from the fixed furniture, the price list and the purchase
 * counts, then turns each item's counts into model names and loads or frees those models. Build
 * runs its steps in a fixed order, since each works on what the earlier ones left in the table.
 * Items are appended before they have models; afterwards each item holds raw pointers to its
 * models and meshes until Unload, which Clear calls for every item. LoadModels does not look at
 * m_bShown, so its caller has to.
 */
#include "MiniGame/BarnExplore/ABarnItems.h"

#include <cstring>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Animation/ANamedAnimationSet.h"
#include "Assets/AModelInstance.h"
#include "MiniGame/AMiniGameDataFile.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"
#include "World/AGopherShopPurchases.h"

using namespace Vorlen;

namespace {

const TVector4 kBarnItemFacing(0.0f, 0.0f, -1.0f, 0.0f);

const char* BarnItemText(const char* a_szText) { return a_szText ? a_szText : ""; }

}  // namespace

// BarnItem

TINT32 BarnItem::GetModelNames(TPString8* a_pNames, TINT32 a_iMax) const
{
  // A single owned copy uses the add name unchanged, and a single place not bought uses the sub
  // name unchanged. Otherwise places are numbered, owned ones first: 2 owned of 4 give add names
  // for places 1 and 2, then sub names for 3 and 4.
  TINT32 iCount = 0;
  if (m_iOwned == 1)
  {
    if (a_iMax > 0) a_pNames[iCount++] = m_strAddModel;
    return iCount;
  }
  if (m_iOwned == 0 && m_iMaxCount == 1)
  {
    if (m_bHasSubModel && a_iMax > 0) a_pNames[iCount++] = m_strSubModel;
    return iCount;
  }
  // The places stop at the list's end, however many the counts say.
  TINT32 i = 0;
  for (; i < m_iOwned && iCount < a_iMax; i++) a_pNames[iCount++] = ABarnItemTable::MakeIndexedName(m_strAddModel, i);
  // The loop stopped early only if the list filled up; in that case no sub models are tried
  // either.
  TBOOL bLeftOut = i < m_iOwned;
  for (i = m_iOwned; m_bHasSubModel && i < m_iMaxCount && !bLeftOut; i++)
  {
    const TPString8 strSub = ABarnItemTable::MakeIndexedName(m_strSubModel, i);
    // This one place stays empty when not bought, and it does not count as left out.
    if (strSub == TPString8("bn_table_6_sub")) continue;
    if (iCount < a_iMax)
      a_pNames[iCount++] = strSub;
    else
      bLeftOut = TTRUE;
  }
  if (bLeftOut)
    TUtil::Log(TUtil::LogType_Warning, "ABarnExploreMinigameState: item %d shows %d models at most; the rest are left out\n", m_iKey, a_iMax);
  return iCount;
}

void BarnItem::LoadModels()
{
  TPString8 aNames[MAX_MODELS];
  const TINT32 iCount = GetModelNames(aNames, MAX_MODELS);
  for (TINT32 i = 0; i < iCount; i++) LoadModel(aNames[i], TTRUE);
}

AAnimatableObject* BarnItem::LoadModel(const TPString8& a_rType, TBOOL a_bWithCollision)
{
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  // Checked before anything is created, so a model is never made without a slot to keep it in for
  // Unload.
  if (!pManager || m_oModels.IsFull()) return TNULL;
  AAnimatableObjectType* pType = pManager->FindAnimatableObjectTypeIfAny(a_rType);
  // The type is loaded only when the manager does not have it yet, so several items can show the
  // same type.
  if (!pType)
  {
    pManager->LoadAnimatableObjectType(a_rType, TNULL, TFALSE);
    pType = pManager->FindAnimatableObjectType(a_rType);
  }
  AAnimatableObject* pObject = pType ? pManager->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  if (!pInstance)
  {
    TUtil::Log(TUtil::LogType_Warning, "ABarnExploreMinigameState: no model \"%s\"\n", a_rType.GetCString());
    // An object without a model instance is destroyed here, because it never enters m_oModels and
    // Unload would not reach it.
    if (pObject) pManager->DestroyAnimatableObject(pObject);
    return TNULL;
  }
  pObject->SetVisible(TTRUE, TTRUE);
  pObject->SetModelInstanceFlag1(TTRUE);
  pInstance->SetPositionAndDirection(TVector4(0.0f, 0.0f, 0.0f, 1.0f), kBarnItemFacing);
  TObjectRef<ANamedAnimationSet> pSet = pType->GetFirstAnimationSet();
  const TBOOL bAnimated = pSet.Get() && pSet->GetBaseAnimationCount() > 0;
  // With no base animations there is nothing to advance, so the object is taken out of automatic
  // updates.
  if (!bAnimated) pObject->SetFlags(AAnimatableObject::FLAG_NO_AUTO_UPDATE);
  m_oModels.PushBack(pObject);
  // Collision is optional: if the mesh cannot be made, the model still stays. The mesh is not
  // enabled here; Unload checks for that because it may have been enabled since.
  if (a_bWithCollision && pInstance->GetSceneObject() && !m_oCollisionMeshes.IsFull())
  {
    ACollisionObjectMesh* pMesh = new ACollisionObjectMesh;
    if (pMesh->CreateFromSceneObject(pInstance->GetSceneObject()))
      m_oCollisionMeshes.PushBack(pMesh);
    else
      delete pMesh;
  }
  if (bAnimated)
  {
    // "idle" is preferred and "idle_lp" is the fallback; with neither, nothing is queued.
    if (pObject->HasNamedAnimation(TPString8("idle")))
      pObject->QueueAnimation(TPString8("idle"));
    else if (pObject->HasNamedAnimation(TPString8("idle_lp")))
      pObject->QueueAnimation(TPString8("idle_lp"));
  }
  return pObject;
}

void BarnItem::Unload()
{
  // The meshes were made from the models' scene objects, so they go before the models do.
  for (TINT32 i = 0; i < m_oCollisionMeshes.Size(); i++)
  {
    ACollisionObjectMesh* pMesh = m_oCollisionMeshes[i];
    if (pMesh->IsMeshEnabled()) pMesh->Disable();
    delete pMesh;
  }
  m_oCollisionMeshes.Clear();
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  for (TINT32 i = 0; pManager && i < m_oModels.Size(); i++)
  {
    AAnimatableObject* pObject = m_oModels[i];
    // The type name is fetched before the object is destroyed, since it is reached through the
    // object, and the type is unloaded only after its object is gone.
    const TPString8 strType = pObject->GetType() ? pObject->GetType()->GetName() : TPString8();
    pManager->DestroyAnimatableObject(pObject);
    if (!strType.IsEmpty()) pManager->UnloadAnimatableObjectType(strType);
  }
  m_oModels.Clear();
}

// ABarnItemTable

ABarnItemTable::ABarnItemTable() : m_fnNumBought(&AGopherShopPurchases::GetNumBought) {}

TPString8 ABarnItemTable::MakeIndexedName(const TPString8& a_rName, TINT32 a_iIndex)
{
  // Works on a local copy, so the item's own name stays as it was. Index 2 turns "bn_table_1_add"
  // into "bn_table_3_add"; indices 0 to 8 give the digits 1 to 9.
  char szName[128];
  T2String8::CopySafe(szName, BarnItemText(a_rName.GetCString()), TUINT32(sizeof(szName)));
  char* pDigit = szName;
  for (char* p = szName; *p; p++)
    if (*p >= '0' && *p <= '9')
    {
      pDigit = p;
      break;
    }
  // An empty name leaves the pointer on the terminator, which must not be overwritten.
  if (*pDigit) *pDigit = char('1' + a_iIndex);
  return TPString8(szName);
}

TBOOL ABarnItemTable::Append(const BarnItem& a_rItem)
{
  if (m_iNumItems >= MAX_ITEMS)
  {
    TUtil::Log(TUtil::LogType_Warning, "ABarnExploreMinigameState: the barn holds %d items; \"%s\" is left out\n", MAX_ITEMS,
               BarnItemText(a_rItem.m_strAddModel.GetCString()));
    return TFALSE;
  }
  // The item is copied along with its pointer lists, so it should be appended before it has loaded
  // models; otherwise two items would hold the same ones.
  m_aItems[m_iNumItems++] = a_rItem;
  return TTRUE;
}

void ABarnItemTable::AddFixedItem(TINT32 a_iKey, const char* a_szArea, const char* a_szAdd, const char* a_szSub, TINT32 a_iOwned, TINT32 a_iMax)
{
  BarnItem oItem;
  oItem.m_iKey = a_iKey;
  oItem.m_strArea = TPString8(a_szArea);
  oItem.m_strAddModel = TPString8(a_szAdd);
  if (a_szSub)
  {
    oItem.m_strSubModel = TPString8(a_szSub);
    oItem.m_bHasSubModel = TTRUE;
  }
  oItem.m_iOwned = a_iOwned;
  oItem.m_iMaxCount = a_iMax;
  Append(oItem);
}

void ABarnItemTable::BuildFixedItems()
{
  AddFixedItem(KEY_SALOON_BAR, "in_saloon_bar", "bn_saloon_bar_add", "bn_saloon_bar_sub", 1, 1);
  AddFixedItem(933, "in_mirror", "bn_mirror_add", "bn_mirror_sub", 1, 1);
  AddFixedItem(924, "in_cows_milk", "bn_cows_milk", TNULL, 1, 1);
  AddFixedItem(941, "in_drop_lights", "bn_drop_lights", TNULL, 1, 1);
  AddFixedItem(944, "in_crocodile", "bn_crocodile", TNULL, 1, 1);
  // The stage starts as not owned, showing its sub model, until the dance floor below gives it to
  // the player.
  AddFixedItem(KEY_STAGE, "in_stage", "bn_stage_add", "bn_stage_sub", 0, 1);
  // The dance floor is not looked up as a purchase here: buying the jukebox or the band brings it,
  // and the stage with it. The purchase function must therefore be set before the build.
  m_bDanceFloor = m_fnNumBought(KEY_JUKEBOX) > 0 || m_fnNumBought(KEY_BAND) > 0;
  if (m_bDanceFloor)
  {
    AddFixedItem(KEY_DANCE_FLOOR, "in_dance_1", "bn_dance_1", TNULL, 1, 1);
    if (BarnItem* pStage = FindItem(KEY_STAGE)) pStage->m_iOwned = 1;
  }
  // Three tables come with the barn, numbered 1 to 3 by GetModelNames. They have no shop key and
  // use -1.
  AddFixedItem(-1, "in_table", "bn_table_1_add", "bn_table_1_sub", 3, 3);
}

void ABarnItemTable::AddBooths(TINT32 a_iKey, const char* const* a_pszBases)
{
  // One purchase covers four booths, each an item with its own area but the same key.
  // CountOwnedItems thus gives all four the same count, while FindItem on that key returns just
  // the first.
  for (TINT32 i = 0; i < 4; i++)
  {
    BarnItem oItem;
    oItem.m_iKey = a_iKey;
    oItem.m_strArea = TPString8(a_pszBases[i]);
    char szName[64];
    T2String8::Format(szName, TINT32(sizeof(szName)), "%s_add", a_pszBases[i]);
    oItem.m_strAddModel = TPString8(szName);
    T2String8::Format(szName, TINT32(sizeof(szName)), "%s_sub", a_pszBases[i]);
    oItem.m_strSubModel = TPString8(szName);
    oItem.m_bHasSubModel = TTRUE;
    Append(oItem);
  }
}

void ABarnItemTable::AddShopItems(const ABarnPriceRecord* a_pRecords, TINT32 a_iNumRecords)
{
  static const char* const s_aszBoothsA[4] = {"bn_booth_1", "bn_booth_2", "bn_booth_5", "bn_booth_7"};
  static const char* const s_aszBoothsB[4] = {"bn_booth_8", "bn_booth_3", "bn_booth_4", "bn_booth_6"};
  for (TINT32 i = 0; a_pRecords && i < a_iNumRecords; i++)
  {
    const ABarnPriceRecord& rRecord = a_pRecords[i];
    // Only category 0 records become barn items.
    if (rRecord.m_iCategory != 0) continue;
    if (rRecord.m_iKey == KEY_BOOTHS_A)
      AddBooths(KEY_BOOTHS_A, s_aszBoothsA);
    else if (rRecord.m_iKey == KEY_BOOTHS_B)
      AddBooths(KEY_BOOTHS_B, s_aszBoothsB);
    else if (!FindItem(rRecord.m_iKey))
    {
      BarnItem oItem;
      oItem.m_iKey = rRecord.m_iKey;
      oItem.m_strArea = TPString8(BarnItemText(rRecord.m_pszArea.Get()));
      oItem.m_strAddModel = TPString8(BarnItemText(rRecord.m_pszAddModel.Get()));
      if (rRecord.m_pszReplacedArea.Get()) oItem.m_strReplacedArea = TPString8(rRecord.m_pszReplacedArea.Get());
      if (rRecord.m_pszSubModel.Get())
      {
        oItem.m_strSubModel = TPString8(rRecord.m_pszSubModel.Get());
        oItem.m_bHasSubModel = TTRUE;
      }
      oItem.m_iMaxCount = rRecord.m_iMaxCount;
      Append(oItem);
    }
  }
}

void ABarnItemTable::CountOwnedItems()
{
  for (TINT32 i = 0; i < m_iNumItems; i++)
  {
    BarnItem& rItem = m_aItems[i];
    // Purchases are added to the counts the fixed items start with. Run this once per build, as a
    // second run would add them again.
    rItem.m_iOwned += m_fnNumBought(rItem.m_iKey);
    // An item not owned is still shown if it has a sub model to put in its place. The vase gets no
    // display of its own; ApplyItemRules records it as a flag instead.
    rItem.m_bShown = rItem.m_iKey != KEY_VASE && (rItem.m_iOwned > 0 || rItem.m_bHasSubModel);
  }
}

void ABarnItemTable::HideReplacedItems()
{
  for (TINT32 i = 0; i < m_iNumItems; i++)
  {
    const BarnItem& rItem = m_aItems[i];
    // Needs the final purchase counts, and must follow CountOwnedItems because that sets m_bShown
    // afresh. Ownership decides here, not visibility, so an item that is itself hidden still hides
    // the one it replaces.
    if (rItem.m_iOwned == 0 || rItem.m_strReplacedArea.IsEmpty()) continue;
    if (BarnItem* pReplaced = FindItemByArea(rItem.m_strReplacedArea)) pReplaced->m_bShown = TFALSE;
  }
}

void ABarnItemTable::ApplyItemRules()
{
  const BarnItem* pVase = FindItem(KEY_VASE);
  m_bVase = pVase && pVase->m_iOwned == 1;
  BarnItem* pDecorations = FindItem(KEY_BOOTH_DECORATIONS);
  // One purchase decorates all eight booths: a count of 8 makes GetModelNames number the
  // decoration's name from 1 to 8. Before CountOwnedItems the count would still be 0 and the rule
  // would not apply.
  if (pDecorations && pDecorations->m_iOwned == 1) pDecorations->m_iOwned = 8;
}

void ABarnItemTable::Build(const ABarnPriceRecord* a_pRecords, TINT32 a_iNumRecords)
{
  // Also unloads the models of the previous table, so pointers to its items or models must not be
  // kept across a build.
  Clear();
  BuildFixedItems();
  AddShopItems(a_pRecords, a_iNumRecords);
  CountOwnedItems();
  HideReplacedItems();
  ApplyItemRules();
}

TBOOL ABarnItemTable::BuildFromPriceList(const char* a_szFileName)
{
  static constexpr TINT32 s_iMaxRecords = 512;
  AMiniGameDataFile oFile("ABarnExploreMinigameState");
  TINT32 iCount = 0;
  const TBOOL bLoaded = oFile.Load(a_szFileName) && oFile.GetInt("NumberOfCostItems", iCount);
  // The count comes from the file and is limited to the size of the local array before any record
  // is read.
  iCount = bLoaded ? oFile.ClampCount(iCount, s_iMaxRecords, "price list records") : 0;
  const ABarnPriceRecord* pRecords = iCount > 0 ? oFile.GetRecords<ABarnPriceRecord>("CostMapping", TUINT64(iCount)) : TNULL;
  ABarnPriceRecord aRecords[s_iMaxRecords];
  TINT32 iKept = 0;
  for (TINT32 i = 0; pRecords && i < iCount; i++)
  {
    const ABarnPriceRecord& rRecord = pRecords[i];
    // Covers just the four texts AddShopItems reads. Using another text field of the record there
    // calls for the same check here.
    if (!oFile.HoldsString(rRecord.m_pszArea.Get(), TTRUE) || !oFile.HoldsString(rRecord.m_pszAddModel.Get(), TTRUE) ||
        !oFile.HoldsString(rRecord.m_pszSubModel.Get(), TTRUE) || !oFile.HoldsString(rRecord.m_pszReplacedArea.Get(), TTRUE))
    {
      TUtil::Log(TUtil::LogType_Warning, "ABarnExploreMinigameState: price list record %d names text outside the file; skipped\n", i);
      continue;
    }
    aRecords[iKept++] = rRecord;
  }
  // The kept records still point into oFile, so the build has to happen while it is in scope. It
  // also runs with no records after a failed load, which leaves the fixed items.
  Build(aRecords, iKept);
  // A file that loads with a count of 0 is a success; a positive count without records is not.
  return bLoaded && (iCount == 0 || pRecords);
}

BarnItem* ABarnItemTable::FindItem(TINT32 a_iKey)
{
  for (TINT32 i = 0; i < m_iNumItems; i++)
    if (m_aItems[i].m_iKey == a_iKey) return &m_aItems[i];
  return TNULL;
}

TBOOL ABarnItemTable::HasKey(TINT32 a_iKey) const
{
  for (TINT32 i = 0; i < m_iNumItems; i++)
    if (m_aItems[i].m_iKey == a_iKey) return TTRUE;
  return TFALSE;
}

TBOOL ABarnItemTable::IsBandNight(TINT32 a_iWeekDay) const
{
  // Being in the table is enough for these five; they need not be owned. The dance floor flag is
  // the part that depends on a purchase.
  const TBOOL bItems = HasKey(KEY_STAGE) && HasKey(964) && HasKey(961) && HasKey(963) && HasKey(KEY_BAND);
  return bItems && m_bDanceFloor && (a_iWeekDay == 4 || a_iWeekDay == 5);
}

BarnItem* ABarnItemTable::FindItemByArea(const TPString8& a_rArea)
{
  for (TINT32 i = 0; i < m_iNumItems; i++)
    if (m_aItems[i].m_strArea == a_rArea) return &m_aItems[i];
  return TNULL;
}

void ABarnItemTable::Clear()
{
  for (TINT32 i = 0; i < m_iNumItems; i++)
  {
    // Unload has to come before the reset, which would otherwise drop the only pointers to the
    // models and meshes.
    m_aItems[i].Unload();
    m_aItems[i] = BarnItem();
  }
  m_iNumItems = 0;
  m_bDanceFloor = TFALSE;
  m_bVase = TFALSE;
}

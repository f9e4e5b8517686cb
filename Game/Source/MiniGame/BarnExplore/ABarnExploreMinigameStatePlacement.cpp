/*
 * Fills the barn with characters and props, using the bones of its models as markers. LoadBarnData
 * walks the models of the items, and PlaceLocator turns a bone's name, the barn data and tonight's
 * quest tier into a unit, a prop or nothing. A prop may have locator bones of its own, so
 * placement recurses through PlaceLocatorNpcs up to a fixed depth. Units go on to RegisterNpc,
 * which hands them to the seated, activity or chat helper by group; a helper that does not exist
 * yet gets nobody, so it has to be created first. Props are filed by height into the lists that
 * floor switching shows and hides.
 */
#include "MiniGame/BarnExplore/ABarnExploreMinigameState.h"

#include <cmath>
#include <cstring>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AModelInstance.h"
#include "Render/TSkeleton.h"
#include "File/TKVZ.h"
#include "MiniGame/BarnExplore/ABarnChatHelper.h"
#include "MiniGame/BarnExplore/ABarnNpc.h"
#include "MiniGame/BarnExplore/ABarnNpcActivityHelper.h"
#include "MiniGame/BarnExplore/ABarnSeatedNpcHelper.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuestManager.h"
#include "Render/AShadowManager.h"
#include "Sound/ASoundManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ABarnFanHelper.h"
#include "Units/Core/AUnit.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

TBOOL BarnPlaceSame(const char* a_szA, const char* a_szB)
{
  // A null name matches nothing, not even another null.
  return a_szA && a_szB && T2String8::CompareNoCase(a_szA, a_szB) == 0;
}

void BarnPlaceStandStill(AUnit* a_pUnit)
{
  if (AUnitBehaviour* pBehaviour = a_pUnit->GetComponent<AUnitBehaviour>())
    pBehaviour->StartCommand(TPString8("command_forcestandstill"), TNULL, TTRUE);
}

// The unit's obstruction follows its pelvis (players that lean over a
// table or a board).
void BarnPlaceFollowPelvis(AUnit* a_pUnit)
{
  // A unit without an obstruction is left as it is.
  if (a_pUnit->GetKinematicsObstruction()) a_pUnit->SetObstructionFlags(AKinematicsObstructionUnit::FLAG_FOLLOW_PELVIS);
}

void BarnPlaceAddObstruction(AUnit* a_pUnit)
{
  AKinematicsObstructionManager* pObstructions = AKinematicsObstructionManager::GetSingleton();
  if (pObstructions && a_pUnit->GetKinematicsObstruction()) pObstructions->AddObstruction(a_pUnit->GetKinematicsObstruction());
}

// The current absolute quest tier.
TINT32 BarnPlaceTier()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // Without a quest manager the tier counts as 0.
  return pQuests ? pQuests->GetCurAbsQuestTier() : 0;
}

// The current act and tier are those of the quest (Halvard at the pool
// game tonight).
TBOOL BarnPlaceIsQuestTier(const char* a_szQuest)
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  TINT32 iAct = -1, iTier = -1;
  // FindQuestTier fills in the act and tier the quest belongs to; an unknown quest is never the
  // current one.
  if (!pQuests || !pQuests->FindQuestTier(a_szQuest, &iAct, &iTier)) return TFALSE;
  return pQuests->GetAct() == iAct && pQuests->GetTier() == iTier;
}

// The skin variants of the object's type.
TINT32 BarnPlaceNumVariants(AAnimatableObject* a_pObject)
{
  AAnimatableObjectType* pType = a_pObject ? a_pObject->GetType() : TNULL;
  return pType ? pType->GetNumTextureSwaps() : 0;
}

}  // namespace

// Barn data

TBOOL ABarnExploreMinigameState::ReadBarnData(const TKVZ& a_rFile)
{
  return m_oBarnData.Read(a_rFile, "barndata");
}

void ABarnExploreMinigameState::LoadBarnData()
{
  const TKVZ* pFile = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  // A failed read is only logged and placement still runs, with whatever m_oBarnData holds.
  if (!pFile || !ReadBarnData(*pFile)) TUtil::Log(TUtil::LogType_Warning, "ABarnExploreMinigameState: the barn data is missing or damaged\n");
  for (TINT32 i = 0; i < m_oItems.GetNumItems(); i++)
  {
    BarnItem& rItem = m_oItems.GetItem(i);
    // An item whose area name contains "dance" gets no characters from its locators here. The
    // match is case-sensitive, and a null area string is read as empty because strstr needs a
    // valid pointer.
    if (strstr(rItem.m_strArea.GetCString() ? rItem.m_strArea.GetCString() : "", "dance")) continue;
    for (TINT32 j = 0; j < rItem.m_oModels.Size(); j++) PlaceLocatorNpcs(rItem.m_oModels[j]);
  }
}

// Locators

void ABarnExploreMinigameState::PlaceLocatorNpcs(AAnimatableObject* a_pModel)
{
  AModelInstance* pInstance = a_pModel ? a_pModel->GetModelInstance().Get() : TNULL;
  TSkeleton* pSkeleton = pInstance ? pInstance->GetSkeleton() : TNULL;
  // A model without an instance or a skeleton has no locators, so nothing is placed and nothing is
  // logged.
  if (!pSkeleton) return;
  for (TINT32 i = 0; i < pSkeleton->GetBoneCount(); i++) PlaceLocator(a_pModel, i);
}

void ABarnExploreMinigameState::PlaceLocator(AAnimatableObject* a_pModel, TINT32 a_iBone)
{
  AModelInstance* pInstance = a_pModel->GetModelInstance().Get();
  const char* szBone = pInstance->GetBoneName(a_iBone);
  // Bones with "empty" in the name are skipped, and the vase's locator counts only once the vase
  // is owned.
  if (!szBone || strstr(szBone, "empty") || (BarnPlaceSame(szBone, "vase_loc") && !m_oItems.IsVaseOwned())) return;
  char szName[BarnExploreRules::NAME_SIZE];
  if (!BarnExploreRules::LocatorBaseName(szBone, szName)) return;
  const char* szModel = a_pModel->GetType()->GetName().GetCString();
  const char* szArea = m_oBarnData.FindAreaMapEntry(szModel, szBone);
  // The full bone name is tried first, so a single locator can have its own entry. If that entry's
  // tiers rule out tonight, the bone stays empty and the more general entry is not tried.
  const ABarnData::FsmEntry* pEntry = m_oBarnData.FindFsmMapEntry(szModel, szBone);
  const BarnExploreRules::PlacementNight oNight = {BarnPlaceTier(), m_bBandNight, m_bStage};
  if (pEntry && !BarnExploreRules::IsEntryPlaced(TTRUE, 0, pEntry->m_iFirstTier, pEntry->m_iLastTier, TNULL, oNight)) return;
  // The fallback searches by base name, before ResolveNpcName is given the buffer. The tiers of an
  // entry found this way are not looked at.
  if (!pEntry) pEntry = m_oBarnData.FindFsmMapEntry(szModel, szName);
  if (!BarnExploreRules::ResolveNpcName(szModel, szName, GetRandom())) return;
  TMatrix44 oBone;
  pInstance->GetBoneWorldMatrix(a_iBone, oBone);
  // The fourth row of the bone matrix is its place in the world. The facing is the second row
  // reversed with y dropped, so characters stand upright: a second row of (0, 0.6, 0.8) gives (0,
  // 0, -0.8), normalised to (0, 0, -1).
  const TVector4 vPosition(oBone.m_f41, oBone.m_f42, oBone.m_f43, 1.0f);
  TVector4 vFacing(-oBone.m_f21, 0.0f, -oBone.m_f23, 0.0f);
  vFacing.Normalise();
  // Tonight's flags; the tiers were those of the bone's own entry.
  if (pEntry && !BarnExploreRules::IsEntryPlaced(TTRUE, pEntry->m_uiFlags, oNight.m_iAbsTier, 0, pEntry->m_szGroup, oNight)) return;
  // On the tier of his pool quest Halvard is not placed from a locator at all.
  if (strcmp(szName, "nb_halvard") == 0 && BarnPlaceIsQuestTier("Halvard (Night) Barn Pool")) return;
  // Marek is left out in act 3 on tiers 14 and 15 only.
  if (strcmp(szName, "nb_marek") == 0)
    if (AQuestManager* pQuests = AQuestManager::GetSingleton(); pQuests && pQuests->GetAct() == 3 && (pQuests->GetTier() == 14 || pQuests->GetTier() == 15))
      return;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitFactory* pFactory = pUnits ? pUnits->GetUnitFactory() : TNULL;
  // A name that is no unit type is taken for a prop, and so is every name when there is no unit
  // manager or factory.
  if (!pFactory || !pFactory->FindUnitTypeIfAny(TPString8(szName)))
  {
    PlaceLocatorProp(szName, oBone, vPosition, vFacing);
    return;
  }
  TBOOL bExisting = TFALSE;
  AUnit* pUnit = PlaceLocatorUnit(szName, vPosition, vFacing, szArea, bExisting);
  if (!pUnit) return;
  // Has to come before RegisterNpc, which may give the unit a blob shadow that this call would
  // otherwise take away again.
  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->RemoveShadow(pUnit);
  RegisterNpc(pUnit, a_pModel, pEntry, bExisting);
}

void ABarnExploreMinigameState::PlaceLocatorProp(const char* a_szName, const TMatrix44& a_rBone, const TVector4& a_rPosition, const TVector4& a_rFacing)
{
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pManager ? pManager->FindAnimatableObjectType(TPString8(a_szName)) : TNULL;
  AAnimatableObject* pProp = pType ? pManager->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  AModelInstance* pInstance = pProp ? pProp->GetModelInstance().Get() : TNULL;
  // An unknown type, or a prop without a model instance, ends here without a message.
  if (!pInstance) return;
  pInstance->SetPositionAndDirection(a_rPosition, a_rFacing);
  pProp->SetVisible(TTRUE, TTRUE);
  pProp->SetModelInstanceFlag1(TTRUE);
  if (strcmp(a_szName, "vase") == 0 && m_oItems.IsVaseOwned()) pInstance->DisableSkinHDLighting();
  AddCollisionMesh(pProp);
  if (pInstance->GetSkeleton() && pInstance->GetSkeleton()->GetBoneCount() > 0)
  {
    // A prop at its own locator would place itself without end.
    if (m_iPropNesting >= MAX_PROP_NESTING)
      TUtil::Log(TUtil::LogType_Warning, "ABarnExploreMinigameState: props nested %d deep; the locators of \"%s\" are not placed\n", MAX_PROP_NESTING, a_szName);
    else
    {
      // This counts depth, not props: it goes up for the nested call and down afterwards, so props
      // side by side on one model share the same level.
      m_iPropNesting++;
      PlaceLocatorNpcs(pProp);
      m_iPropNesting--;
    }
  }
  if (pProp->HasNamedAnimation(TPString8("idle_lp"))) pProp->QueueAnimation(TPString8("idle_lp"));
  // Any prop with "fan" in its name is handed to the fan helper together with its bone matrix.
  if (strstr(a_szName, "fan") && m_pFans) m_pFans->AddFan(pProp, a_rBone);
  AddPropToFloorList(pProp, a_rPosition);
  // The handle is kept so that the cue can be paused and resumed with the state.
  if (BarnPlaceSame(a_szName, "bn_foosball_players"))
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) m_iFoosballCue = pSound->PlayCueAtPosition(CUE_FOOSBALL, a_rPosition);
}

AUnit* ABarnExploreMinigameState::PlaceLocatorUnit(const char* a_szName, const TVector4& a_rPosition, const TVector4& a_rFacing, const char* a_szArea,
                                                   TBOOL& a_rbExisting)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return TNULL;
  const TPString8 strName(a_szName);
  // A named character exists once, so one already in the world is moved here instead of spawned
  // again. Names containing "generic" skip the search, because several units of such a type may
  // stand in the barn.
  AUnit* pUnit = strstr(a_szName, "generic") ? TNULL : pUnits->FindUnitOfType(strName);
  a_rbExisting = pUnit != TNULL;
  if (pUnit)
  {
    pUnit->SetPosition(a_rPosition);
    pUnit->SetDirection(a_rFacing);
  }
  else
  {
    pUnit = pUnits->SpawnUnitByNameAt(strName, a_rPosition, a_rFacing);
    if (!pUnit) return TNULL;
    // The name goes to the first unit spawned under it; later ones of the same type leave it
    // alone.
    if (AUnitNameManager* pNames = AUnitNameManager::GetSingleton(); pNames && pNames->GetUnitId(strName) < 0) pNames->SetUnitName(strName, pUnit->GetId());
  }
  // Without an area the unit stays on its spot: stationary steer, held, and its obstruction
  // registered so that others can take account of it.
  if (!a_szArea)
  {
    if (pUnit->SetSteerType(&TGetClass(AStationarySteer)))
    {
      pUnit->GetSteer()->SetHold(TTRUE);
      BarnPlaceStandStill(pUnit);
      BarnPlaceAddObstruction(pUnit);
    }
    return pUnit;
  }
  if (pUnit->SetSteerType(&TGetClass(AInteriorSteer)))
  {
    // The cast holds because SetSteerType has just succeeded with this class. The unit starts held
    // in mode 1; StartNpcActivity may release it into mode 2.
    AInteriorSteer* pSteer = static_cast<AInteriorSteer*>(pUnit->GetSteer());
    pSteer->SetHold(TTRUE);
    pSteer->SetSteerMode(1);
    BarnPlaceStandStill(pUnit);
    if (AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton()) pSteer->SetNetwork(pNetworks->GetNetwork());
    pSteer->SetArea(TPString8(a_szArea));
  }
  return pUnit;
}

// Ties a placed unit to its activity, its carried props and the list of its floor. Without an
// entry it simply stands there, but it is still filed, loses its facial component's activity and
// gets a collision mesh.
void ABarnExploreMinigameState::RegisterNpc(AUnit* a_pUnit, AAnimatableObject* a_pModel, const ABarnData::FsmEntry* a_pEntry, TBOOL a_bExisting)
{
  if (a_pEntry)
  {
    StartNpcActivity(a_pUnit, a_pModel, a_pEntry);
    AttachNpcProps(a_pUnit, a_pEntry->m_uiFlags);
  }
  // A unit that was already in the world is not filed here, which avoids a second entry for the
  // same unit.
  if (!a_bExisting)
  {
    // Units with this flag stay out of the floor lists, so SetFloorVisibility does not hide them.
    if (a_pEntry && (a_pEntry->m_uiFlags & ABarnData::FLAG_EVERY_FLOOR))
    {
      if (!m_oEveryFloorUnits.IsFull())
        m_oEveryFloorUnits.PushBack(a_pUnit);
      else
        TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: %d units on every floor; \"%s\" is not filed\n", MAX_UNITS, BarnNpc::GetTypeName(a_pUnit));
    }
    else
      FileUnitByHeight(a_pUnit);
  }
  if (AUnitFacialComponent* pFace = a_pUnit->GetComponent<AUnitFacialComponent>()) pFace->SetEnabled(TFALSE);
  AddCollisionMesh(BarnNpc::GetObject(a_pUnit));
}

void ABarnExploreMinigameState::StartNpcActivity(AUnit* a_pUnit, AAnimatableObject* a_pModel, const ABarnData::FsmEntry* a_pEntry)
{
  const char* szGroup = a_pEntry->m_szGroup;
  // Groups are compared without regard to case, and a unit without one gets no activity, though
  // its flags still count in AttachNpcProps.
  if (!szGroup) return;
  if (BarnPlaceSame(szGroup, "seated"))
  {
    if (m_pSeated) m_pSeated->AddSeatedNpc(a_pUnit);
  }
  else if (BarnPlaceSame(szGroup, "foosball"))
  {
    const TPString8 strFoosball("foosball");
    BarnNpc::Queue(a_pUnit, strFoosball);
    // The start time is a random share of the animation, so the players do not move in step: 0.25
    // of a 4 second loop starts at 1 second.
    if (AAnimatableObject* pObject = BarnNpc::GetObject(a_pUnit))
      pObject->SetAnimationTime(strFoosball, GetRandom().GetFloatMinMax(0.0f, 1.0f) * pObject->GetAnimationDuration(strFoosball));
    BarnPlaceFollowPelvis(a_pUnit);
  }
  else if (BarnPlaceSame(szGroup, "pool"))
  {
    // On this quest tier nobody of the pool group becomes the pool player or gets a cue stick; the
    // unit itself still stays in the barn.
    if (BarnPlaceIsQuestTier("Halvard (Night) Barn Pool")) return;
    if (m_pActivity) m_pActivity->SetPoolPlayer(a_pUnit);
    AttachProp(BarnNpc::GetObject(a_pUnit), TPString8("nb_poolcue"), "cb_llocator", TTRUE, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TTRUE, TNULL);
  }
  else if (BarnPlaceSame(szGroup, "pinball"))
  {
    if (m_pActivity) m_pActivity->AddPinballPlayer(a_pUnit);
    BarnPlaceFollowPelvis(a_pUnit);
  }
  else if (BarnPlaceSame(szGroup, "ulric"))
  {
    if (m_pActivity) m_pActivity->SetWhackPlayer(a_pUnit);
    BarnPlaceFollowPelvis(a_pUnit);
  }
  else if (BarnPlaceSame(szGroup, "marek"))
  {
    if (m_pActivity) m_pActivity->SetBarDrinker(a_pUnit);
    BarnPlaceFollowPelvis(a_pUnit);
  }
  else if (BarnPlaceSame(szGroup, "darts"))
  {
    if (m_pActivity) m_pActivity->AddDartsPlayer(a_pUnit);
    BarnPlaceFollowPelvis(a_pUnit);
  }
  else if (BarnPlaceSame(szGroup, "cheer"))
  {
    if (m_pActivity) m_pActivity->SetCheerer(a_pUnit);
  }
  else if (BarnPlaceSame(szGroup, "band"))
  {
    if (m_pActivity) m_pActivity->AddBandMember(a_pUnit);
  }
  else if (BarnPlaceSame(szGroup, "cards"))
  {
    if (m_pActivity) m_pActivity->AddCardsPlayer(a_pUnit);
  }
  else if (BarnPlaceSame(szGroup, "linneagwenda"))
  {
    if (m_pActivity) m_pActivity->AddChattingPair(a_pUnit);
  }
  else if (BarnPlaceSame(szGroup, "dunmore"))
  {
    if (m_pChat) m_pChat->AddActor(a_pUnit);
  }
  else if (BarnPlaceSame(szGroup, "mechman"))
  {
    AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
    AAnimatableObject* pObject = BarnNpc::GetObject(a_pUnit);
    // Hanging from the model's bone makes the rider move with the machine. The position for the
    // cue is read only after this.
    if (pManager && pObject && a_pModel)
      pManager->AttachObjectToBone(pObject, a_pModel, TPString8(), TPString8("nb_gen_cow_loc"), TVector4(0.0f, 0.0f, 0.0f, 0.0f), TQuaternion::IDENTITY, 1.0f);
    BarnNpc::Queue(a_pUnit, TPString8("mechman_bucking"));
    m_vBullPosition = BarnNpc::GetPosition(a_pUnit);
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) m_iBullCue = pSound->PlayCueAtPosition(CUE_MECHANICAL_BULL, m_vBullPosition);
  }
  else
  {
    // A group with no case of its own is used as the name of a behaviour command, so new groups of
    // that kind need only data. It follows the stand-still command from PlaceLocatorUnit.
    if (AUnitBehaviour* pBehaviour = a_pUnit->GetComponent<AUnitBehaviour>()) pBehaviour->StartCommand(TPString8(szGroup), TNULL, TTRUE);
    // The command walks the character: its steer lets go.
    if (AInteriorSteer* pSteer = a_pUnit->GetSteer() && a_pUnit->GetSteer()->IsA(&TGetClass(AInteriorSteer)) ? static_cast<AInteriorSteer*>(a_pUnit->GetSteer()) : TNULL)
    {
      // Reverses the hold and mode set in PlaceLocatorUnit. A unit with a stationary steer does
      // not get here and stays held.
      pSteer->SetHold(TFALSE);
      pSteer->SetSteerMode(2);
    }
  }
}

void ABarnExploreMinigameState::AttachNpcProps(AUnit* a_pUnit, TUINT32 a_uiFlags)
{
  AAnimatableObject* pObject = BarnNpc::GetObject(a_pUnit);
  const TVector4 vZero(0.0f, 0.0f, 0.0f, 1.0f);
  if (!pObject) return;
  if (a_uiFlags & ABarnData::FLAG_SKIN_VARIANT) PickSkinVariant(pObject, BarnPlaceNumVariants(pObject));
  // Marek holds the shake at a different bone from the others. AttachProp adds nothing if the bone
  // is missing.
  if (a_uiFlags & ABarnData::FLAG_MILKSHAKE)
    AttachProp(pObject, TPString8("nb_shake_full"), strcmp(BarnNpc::GetTypeName(a_pUnit), "nb_marek") == 0 ? "cb_llocator" : "drink_loc", TTRUE, vZero, TTRUE, TNULL);
  if (a_uiFlags & ABarnData::FLAG_HEN_CARDS) AttachProp(pObject, TPString8("hencards"), "drink_loc", TTRUE, vZero, TTRUE, TNULL);
  // The class test covers the cast to AAnimatedUnit below.
  if ((a_uiFlags & ABarnData::FLAG_BLOB_SHADOW) && a_pUnit->IsA(&TGetClass(AAnimatedUnit)))
    if (AShadowManager* pShadows = AShadowManager::GetSingleton())
    {
      AModelInstance* pInstance = pObject->GetModelInstance().Get();
      const TINT32 iPelvis = pInstance ? pInstance->FindBoneID(TPString8("C_Pelvis")) : -1;
      // The pelvis index is -1 when the model has no instance. Units that appear on every floor
      // get the extra bit 0x08.
      pShadows->AddShadow(static_cast<AAnimatedUnit*>(a_pUnit), 1.25f, TINT8(iPelvis), -0.1f, (a_uiFlags & ABarnData::FLAG_EVERY_FLOOR) ? 0x28 : 0x20, 0);
    }
  // Instruments exclude each other: with several flags set, the fiddle wins over the drums and the
  // drums over the bass. The flags above add up freely.
  if (a_uiFlags & ABarnData::FLAG_FIDDLE)
  {
    AttachProp(pObject, TPString8("fiddlebow"), "cb_rlocator", TTRUE, vZero, TTRUE, TNULL);
    AttachProp(pObject, TPString8("fiddle"), "fiddle_loc", TTRUE, vZero, TTRUE, TNULL);
  }
  else if (a_uiFlags & ABarnData::FLAG_DRUMS)
  {
    AttachProp(pObject, TPString8("drumstick_l"), "c_l_hand", TTRUE, vZero, TTRUE, TNULL);
    AttachProp(pObject, TPString8("drumstick_r"), "c_r_hand", TTRUE, vZero, TTRUE, TNULL);
    // The drum kit stands free in the world at the drummer's position, so it does not move with
    // the drummer as the sticks do.
    AttachProp(TNULL, TPString8("drums"), TNULL, TFALSE, BarnNpc::GetPosition(a_pUnit), TTRUE, TNULL);
  }
  else if (a_uiFlags & ABarnData::FLAG_BASS)
    AttachProp(pObject, TPString8("bass"), "bass_loc", TTRUE, vZero, TTRUE, TNULL);
}

// Props

AAnimatableObject* ABarnExploreMinigameState::AttachProp(AAnimatableObject* a_pParent, const TPString8& a_rType, const char* a_szBone, TBOOL a_bAttach,
                                                         const TVector4& a_rPosition, TBOOL a_bFileByFloor, const TMatrix44* a_pTransform)
{
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  AModelInstance* pParent = a_pParent ? a_pParent->GetModelInstance().Get() : TNULL;
  // The parent and bone are checked before anything is created, so a missing bone leaves no stray
  // prop behind.
  if (!pManager || (a_bAttach && (!pParent || pParent->FindBoneID(TPString8(a_szBone ? a_szBone : "")) < 0))) return TNULL;
  AAnimatableObjectType* pType = pManager->FindAnimatableObjectType(a_rType);
  AAnimatableObject* pProp = pType ? pManager->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  AModelInstance* pInstance = pProp ? pProp->GetModelInstance().Get() : TNULL;
  if (!pInstance) return TNULL;
  pProp->SetVisible(TTRUE, TTRUE);
  pProp->SetOpacity(1.0f, TTRUE);
  pProp->SetModelInstanceFlag1(TTRUE);
  if (a_bAttach)
  {
    pManager->AttachObjectToBone(pProp, a_pParent, TPString8(), TPString8(a_szBone), TVector4(0.0f, 0.0f, 0.0f, 0.0f), TQuaternion::IDENTITY, 1.0f);
    TMatrix44 oLocal;
    pInstance->GetLocalMatrix(oLocal);
    if (a_bFileByFloor) AddPropToFloorList(pProp, TVector4(oLocal.m_f41, oLocal.m_f42, oLocal.m_f43, 1.0f));
    return pProp;
  }
  // A transform, when given, takes precedence over the position, both here and for the choice of
  // floor below. With a position alone the prop faces along negative z.
  if (a_pTransform)
    pInstance->SetTransform(*a_pTransform);
  else
    pInstance->SetPositionAndDirection(a_rPosition, TVector4(0.0f, 0.0f, -1.0f, 0.0f));
  if (a_bFileByFloor)
    AddPropToFloorList(pProp, a_pTransform ? TVector4(a_pTransform->m_f41, a_pTransform->m_f42, a_pTransform->m_f43, 1.0f) : a_rPosition);
  return pProp;
}

void ABarnExploreMinigameState::AddPropToFloorList(AAnimatableObject* a_pProp, const TVector4& a_rPosition)
{
  // A larger y is lower down, so anything beyond LOW_HEIGHT belongs to the basement. The other
  // list takes everything above, loft included.
  t_Props& rList = a_rPosition.y > LOW_HEIGHT ? m_oBasementProps : m_oMainFloorProps;
  if (rList.IsFull())
  {
    TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: a floor holds %d props; one more is not filed\n", MAX_PROPS);
    // A prop left out here still exists, but SetFloorVisibility no longer reaches it and it keeps
    // the visibility it has.
    return;
  }
  rList.PushBack(a_pProp);
}

void ABarnExploreMinigameState::AddCollisionMesh(AAnimatableObject* a_pObject)
{
  AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : TNULL;
  // Objects without geometry in the scene are passed over and use up no slot.
  if (!pInstance || !pInstance->GetSceneObject()) return;
  if (m_oCollisionMeshes.IsFull())
  {
    TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: %d prop collision meshes made; no more\n", MAX_COLLISION_MESHES);
    return;
  }
  ACollisionObjectMesh* pMesh = new ACollisionObjectMesh;
  // The list keeps the pointer to a mesh that was built; one that failed is deleted at once, so
  // the list holds only usable meshes.
  if (pMesh->CreateFromSceneObject(pInstance->GetSceneObject()))
    m_oCollisionMeshes.PushBack(pMesh);
  else
    delete pMesh;
}

// Skin variants

TINT32 ABarnExploreMinigameState::PickSkinVariant(AAnimatableObject* a_pObject, TINT32 a_iCount)
{
  // A type without texture swaps yields -1 and uses up no slot.
  if (a_iCount <= 0) return -1;
  if (m_iSkinVariantCount >= MAX_SKIN_VARIANTS)
  {
    TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: %d characters wear skin variants; no more\n", MAX_SKIN_VARIANTS);
    return -1;
  }
  // Only the first MAX_VARIANT_NAMES swaps are considered, to stay within the array below. Entries
  // that are not filled remain null.
  const TINT32 iCount = a_iCount < MAX_VARIANT_NAMES ? a_iCount : MAX_VARIANT_NAMES;
  const char* aszVariants[MAX_VARIANT_NAMES] = {};
  AAnimatableObjectType* pType = a_pObject ? a_pObject->GetType() : TNULL;
  for (TINT32 i = 0; pType && i < iCount; i++) aszVariants[i] = pType->GetTextureSwapTexture(i);
  // The variant the player wears: the costume's of the player's own type.
  const char* szPlayer = TNULL;
  AUnit* pPlayer = GetPlayerUnit();
  AAnimatableObject* pPlayerObject = pPlayer ? BarnNpc::GetObject(pPlayer) : TNULL;
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // The costume number is looked up in the player's type, not the character's, so the two are
  // compared by texture name. Without a profile szPlayer stays null.
  if (pPlayerObject && pPlayerObject->GetType() && pProfiles && pProfiles->GetMainProfile())
    szPlayer = pPlayerObject->GetType()->GetTextureSwapTexture(pProfiles->GetMainProfile()->GetCostume());
  // The counter is shared by all calls, so one character's pick can influence the next.
  const TINT32 iVariant = BarnExploreRules::PickSkinVariant(aszVariants, iCount, ms_iSkinVariantCounter, szPlayer);
  if (iVariant < 0) return -1;
  // The slot is taken only after a successful pick, so m_iSkinVariantCount matches the entries in
  // use.
  m_aSkinVariants[m_iSkinVariantCount++].Attach(a_pObject, iVariant);
  return iVariant;
}

// Honey collecting's scene: the player, the woods' locators (hives, flower
// beds, hiding places), the swarms on their patrol lines, the HUD, the
// sequences, activation and the teardown.
#include "MiniGame/HoneyCollecting/AHoneyCollectingGame.h"

#include <string.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Animation/AAnimationBreakpointAttachment.h"
#include "Animation/ANamedAnimationSet.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "HUD/AHudManager.h"
#include "Input/AInputHandler.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "FX/AMilkParticleManager.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/ACollisionObjectUnit.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "MiniGame/AMiniGameSceneObjects.h"
#include "MiniGame/AReplayManager.h"
#include "Services/ACameraService.h"
#include "Services/AGameMode.h"
#include "Services/AHudService.h"
#include "Services/ASoundService.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Core/AUnitProxy.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/ABeeSwarm.h"
#include "Vorlen/TBitArray.h"

using namespace Vorlen;

namespace hcrules = AHoneyCollectingRules;

namespace {

// Which hive each swarm guards (swarm 2 guards none), and the flower bed
// each swarm visits.
constexpr TINT32 kHoneyGuardOfHive[hcrules::MAX_HIVES] = {0, 1, 3};
// AssignGuards checks an entry against the number of beds found, so with two beds just swarms 0
// and 2 can get one (beds 0 and 1).
constexpr TINT32 kHoneyFlowerBedOfSwarm[hcrules::NUM_SWARMS] = {0, 3, 1, 2};

// Takes the matrix's second basis vector, turned round, as the facing of a hive or hiding place.
// The w of 0 marks a direction; the length is whatever the matrix holds, as nothing normalises it.
TVector4 HoneyNegatedY(const TMatrix44& a_rMatrix)
{
  const TVector4& rY = a_rMatrix.AsBasisVector4(1);
  return TVector4(-rY.x, -rY.y, -rY.z, 0.0f);
}

}  // namespace

// Insertion

void AHoneyCollectingGame::OnInsertion()
{
  // The order below matters. The swarms need the player's collision body, the network and the mini
  // map, so those come first; SetUpWoods hands flower beds to the swarms, so it follows them;
  // CreateHud lifts the finished map above the prompt.
  SetPlayerFloatsShown(TFALSE);
  GetHUDParams().SetFlags(HUD_MASK);
  GetSession().SetNearPlane(0.1f);
  SetUpPlayer();
  if (AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton()) m_pNetwork = pNetworks->SetCurrentNetwork(TPString8("woods"));
  if (!m_pNetwork) TUtil::Log(TUtil::LogType_Warning, "honey collecting: no network \"woods\"\n");
  SetUpMiniMap();
  CreateBeeSwarms();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Without a terrain the list is null: no hives, beds or hiding places are made, and the milk
  // bottles come from the network.
  SetUpWoods(pTerrain ? pTerrain->GetLocatorList() : TNULL);
  CreateHud();
  // Both pools live until OnGameRemoval destroys the manager's pools.
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton())
  {
    pProjectiles->CreatePool(UNIT_POOL, UNIT_KIND);
    pProjectiles->CreatePool(SQUIRT_POOL, SQUIRT_KIND);
  }
  // Created just when none exists yet; OnGameRemoval deletes the singleton.
  if (!AMilkParticleManager::GetSingleton()) AMilkParticleManager::Create("Data/MilkParticles/WalnutWoodsMilk.kvz");
  if (AModelRepos* pRepos = AModelRepos::GetSingleton()) m_pHoneyArrow = pRepos->InstantiateNewModel(TPString8("data\\models\\honey_arrow"), TNULL);
  if (m_pHoneyArrow)
  {
    m_pHoneyArrow->SetOpacity(0.75f);
    m_pHoneyArrow->SetVisible(TFALSE);
  }
  // Searches the player's animation sets, so it has to follow SetUpPlayer.
  FindHoneyGlob();
  ALocale::FormatInputTags(m_awszExitPrompt, 128, ALocaleManager::FindStringOrEmpty(TEXT_EXIT));
  m_oArrows.Create(m_pPlayer, 50.0f, &GetHudLayer());
  // Reads the collecting HUD's layout, which exists once CreateHud has run.
  m_oCollectHud.GetBackgroundPosition(m_vCursorHome.x, m_vCursorHome.y);
  if (AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton()) pMusic->SelectStream("Honey");
  if (ASSeqController* pSequences = ASSeqController::GetSingleton()) pSequences->LoadSequence("ssch_main.tso", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  CreateAmmoBar();
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Stamina stays off for the length of the game; OnGameRemoval turns it on again.
  if (pProfiles) pProfiles->GetMainProfile()->SetUpdateStamina(TFALSE);
  AMiniGameState::OnInsertion();
  // Set a second time so that HUD_MASK is the last value written, after the base class has done
  // its own insertion.
  GetHUDParams().SetFlags(HUD_MASK);
}

// The last "honeyglob" attachment (attach mode) of any animation of the
// player's "honey" set.
void AHoneyCollectingGame::FindHoneyGlob()
{
  // Cleared first, so that the early return leaves null and not a pointer from an earlier run.
  m_pHoneyGlob = TNULL;
  AAnimatableObject* pObject = GetPlayerObject();
  AAnimatableObjectType* pType = pObject ? pObject->GetType() : TNULL;
  const ANamedAnimationSet* pSet = pType ? pType->FindAnimationSet(TPString8("honey")).Get() : TNULL;
  if (!pSet) return;
  const ANamedAnimationSet::t_Animations& rAnimations = pSet->GetAnimations();
  for (auto it = rAnimations.Begin(); it != rAnimations.End(); ++it)
  {
    if (!it->second) continue;
    const T2DynamicVector<AAnimationBreakpoint*>& rBreakpoints = it->second->GetBreakpoints();
    for (TINT32 b = 0; b < rBreakpoints.Size(); b++)
    {
      // The class has to be checked before the cast, since a breakpoint list can hold other kinds.
      if (!rBreakpoints[b]->IsA(&TGetClass(AAnimationBreakpointAttachment))) continue;
      AAnimationBreakpointAttachment* pAttachment = static_cast<AAnimationBreakpointAttachment*>(rBreakpoints[b]);
      // The loops don't stop at a match, which is why the last one wins. The pointer is borrowed
      // from the animation: removal just sets it to null.
      if (pAttachment->GetMode() == AAnimationBreakpointAttachment::MODE_CREATE_CHILD && pAttachment->GetModelName() == TPString8("honeyglob"))
        m_pHoneyGlob = pAttachment;
    }
  }
}

// Builds the bar hidden; ShowPlayHud brings it up and OnDeactivate hides it again.
void AHoneyCollectingGame::CreateAmmoBar()
{
  m_oAmmoBar.Create(32.5f, 1.625f, 0.3f);
  m_oAmmoBar.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  m_oAmmoBar.Hide();
  // The link check keeps the bar from being added to the layer twice.
  if (!m_oAmmoBar.IsLinked()) GetHudLayer().AddChildTail(m_oAmmoBar);
}

// Resets the player set, spawns the player unit and hooks up what depends on it. If the unit can't
// be spawned, m_pPlayer stays null and the method ends early, which is why other methods test that
// pointer.
void AHoneyCollectingGame::SetUpPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  if (pSet)
  {
    // The set is emptied before the human player is added, so units and players of an earlier
    // state don't carry over.
    pSet->ResetPlayerUnits();
    pSet->Reset();
    AInputHandler* pInput = AInputHandler::GetSingleton();
    pSet->AddHumanPlayer(pInput ? pInput->GetMainController() : TNULL, -1);
  }
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  TINT32 iGender = pProfiles ? pProfiles->GetMainGender() : 0;
  // A main gender of 2 is spawned as 0, so the spawn parameters don't receive that value.
  if (iGender == 2) iGender = 0;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // The origin is a temporary spot: PlacePlayerInHiding moves the player once the woods have been
  // scanned.
  AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8("player_hc"),
                                                  AUnitSpawnParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f), 0, iGender))
                        : TNULL;
  // A unit of another class counts as no player, since the cast is valid only for an AUnitPlayer.
  m_pPlayer = pUnit && pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pUnit) : TNULL;
  if (!m_pPlayer)
  {
    TUtil::Log(TUtil::LogType_Warning, "honey collecting: no player unit \"player_hc\"\n");
    return;
  }
  GetScene().AddUnit(m_pPlayer);
  if (AUnitNameManager* pNames = AUnitNameManager::GetSingleton()) pNames->SetUnitName(TPString8("simplayer"), m_pPlayer->GetId());
  // Uses m_pPlayer without a test of its own, so it must stay below the null check above.
  ConnectLaunchers();
  if (pProfiles) m_pPlayer->ApplyTextureSwap(pProfiles->GetMainCostume(), TTRUE);
  // Control stays off through the countdown. OnStartHudFinished turns it on, but just for a player
  // who isn't hidden.
  SetPlayerEnabled(TFALSE);
  SetAnimationSet("default");
  // The accessory hangs on the player's object, so OnGameRemoval detaches it while that object is
  // still there.
  m_pAccessory = CreateObject("sunglasses1");
  if (m_pAccessory && GetPlayerObject())
  {
    AAnimatableObjectManager::GetSingleton()->AttachObjectToBone(m_pAccessory, GetPlayerObject(), TPString8(iGender == 1 ? "americanf_loc" : ""),
                                                                 TPString8("c_head"), TVector4(0.0f, 0.0f, 0.0f, 1.0f), TQuaternion::IDENTITY, 1.0f);
    m_pAccessory->SetVisible(TTRUE, TTRUE);
  }
  ACameraService::Get().FollowWithSplitscreenHelper(1, m_pPlayer);
  GetSession().TakeCameraHelpers(AMiniGameSession::CAMERA_RESET_TARGETS | AMiniGameSession::CAMERA_DETACH_SPLITSCREEN);
}

// Fills the scene from the locators. ScanLocators has to run first, because the hive set-up, the
// player's start and the guards' flower beds read the arrays and counts it fills.
void AHoneyCollectingGame::SetUpWoods(const ATerrainLocatorList* a_pLocators)
{
  // The milk bottles at the locators named for them, else at the network's
  // areas of that name.
  m_oPowerUps.FreeAll();
  if (m_oPowerUps.CreateFromLocators(a_pLocators) == 0) m_oPowerUps.CreateFromNetwork(m_pNetwork);
  if (a_pLocators) ScanLocators(*a_pLocators);
  SetUpHives();
  PlacePlayerInHiding();
  // Comes after the player has been placed, so the icon and the map's centre begin at the real
  // start. The test for a negative index keeps a repeated call from adding a second icon.
  if (m_iPlayerIcon < 0 && m_pPlayer && m_pPlayer->GetSteer())
  {
    m_iPlayerIcon = m_oMiniMap.AddIconOfType(GetPlayerPosition(), GetPlayerFacing(), 0, ICON_PLAYER, ICON_SCALE);
    m_oMiniMap.SetCentre(GetPlayerPosition(), GetPlayerFacing());
  }
  AssignGuards();
}

// Subscribes to the hits of launchers 0 and 1, skipping an empty slot. The listeners are members
// so that OnGameRemoval can disconnect them.
void AHoneyCollectingGame::ConnectLaunchers()
{
  for (TINT32 i = 0; i < 2; i++)
    if (AProjectileLauncher* pLauncher = m_pPlayer->GetLauncher(i))
      m_aLauncherListeners[i].Connect(pLauncher->GetHitEmitter(), this, &AHoneyCollectingGame::OnLauncherHit, 0);
}

// Called by the launcher's hit emitter, with the game that Connect was given as a_pCaller. A hit
// on one of the swarms scatters that swarm for a short time and alerts it; other hits change
// nothing.
TBOOL AHoneyCollectingGame::OnLauncherHit(void* a_pCaller, void*, void* a_pData)
{
  AHoneyCollectingGame* pGame = static_cast<AHoneyCollectingGame*>(a_pCaller);
  const TRef<AUnitProxy>* pHit = static_cast<const TRef<AUnitProxy>*>(a_pData);
  // The hit may carry no proxy; the unit is then null and matches no swarm, since empty swarm
  // slots are skipped below.
  AUnit* pUnit = pHit && *pHit ? (*pHit)->GetUnit() : TNULL;
  for (ABeeSwarm* pSwarm : pGame->m_apSwarms)
    if (pSwarm && pSwarm == pUnit)
    {
      pSwarm->SetState(ABeeSwarm::STATE_DISPERSE_SHORT);
      pSwarm->SetAlert(TTRUE);
    }
  return TTRUE;
}

// Every locator in order: the first three hives, the first nine flower beds
// and the first eight hiding places.
void AHoneyCollectingGame::ScanLocators(const ATerrainLocatorList& a_rLocators)
{
  // The order of the locators fixes the slots, and a slot number means more than storage: a hive's
  // slot picks its guard, its saved honey and its camera position, and hiding place 0 is where the
  // player starts. Reordering locators changes all of these.
  const TINT32 iCount = a_rLocators.GetNumLocators();
  for (TINT32 i = 0; i < iCount; i++)
  {
    const char* szName = a_rLocators.GetLocatorName(i);
    const ATerrainLocator* pLocator = a_rLocators.GetLocator(i);
    // An entry without a name or a locator is passed over and uses up no slot.
    if (!szName || !pLocator) continue;
    TMatrix44 oMatrix;
    a_rLocators.GetWorldMatrix(*pLocator, oMatrix);
    // With three hives found, a further hive name falls through to the other two name tests.
    if (hcrules::IsHiveLocator(szName) && m_iNumHives < hcrules::MAX_HIVES)
      AddHiveAt(oMatrix);
    else if (strstr(szName, "BeeFlowerBed"))
      AddFlowerBed(oMatrix);
    else if (strstr(szName, "P_hiding_"))
      AddHidingPlace(oMatrix);
  }
}

// Has no bound check of its own: ScanLocators calls it just while m_iNumHives is below MAX_HIVES.
// The honey and the models follow in SetUpHives.
void AHoneyCollectingGame::AddHiveAt(const TMatrix44& a_rMatrix)
{
  Hive& rHive = m_aHives[m_iNumHives++];
  rHive.m_vPosition = a_rMatrix.GetTranslation();
  rHive.m_vPosition.w = 1.0f;
  // With a facing of (0, 0, 1) the front below becomes (-1, 0, 0); its y is set to 0, so the front
  // stays level even for a tilted hive.
  rHive.m_vFacing = HoneyNegatedY(a_rMatrix);
  // The facing turned a quarter about the vertical.
  rHive.m_vFront = TVector4(-rHive.m_vFacing.z, 0.0f, rHive.m_vFacing.x, 0.0f);
}

// Beds beyond the ninth are dropped without a message. A bed whose model can't be made still
// counts, as the swarms need just its position.
void AHoneyCollectingGame::AddFlowerBed(const TMatrix44& a_rMatrix)
{
  if (m_iNumFlowerBeds >= hcrules::MAX_FLOWER_BEDS) return;
  FlowerBed& rBed = m_aFlowerBeds[m_iNumFlowerBeds++];
  rBed.m_pModel = CreateModel("data\\models\\hc_beeflowerbed", a_rMatrix);
  rBed.m_vPosition = a_rMatrix.GetTranslation();
  rBed.m_vPosition.w = 1.0f;
}

// Adds a hiding place with its model, collision mesh and map icon. The bound is tested here, so
// ScanLocators can call it for any matching name.
void AHoneyCollectingGame::AddHidingPlace(const TMatrix44& a_rMatrix)
{
  if (m_iNumHidingPlaces >= hcrules::MAX_HIDING_PLACES)
  {
    TUtil::Log(TUtil::LogType_Warning, "honey collecting: more than %d hiding places, the rest skipped\n", int(hcrules::MAX_HIDING_PLACES));
    return;
  }
  HidingPlace& rPlace = m_aHidingPlaces[m_iNumHidingPlaces++];
  rPlace.m_pModel = CreateModel("data\\models\\hc_p_hiding", a_rMatrix);
  // The collision mesh is built from the model's own geometry, so a place without a model or scene
  // object gets none. DestroyHivesAndPlaces deletes the mesh.
  if (rPlace.m_pModel && rPlace.m_pModel->GetSceneObject())
  {
    rPlace.m_pMesh = new ACollisionObjectMesh;
    rPlace.m_pMesh->CreateFromSceneObject(rPlace.m_pModel->GetSceneObject());
  }
  rPlace.m_vPosition = a_rMatrix.GetTranslation();
  rPlace.m_vPosition.w = 1.0f;
  rPlace.m_vFacing = HoneyNegatedY(a_rMatrix);
  // The icon is given a fixed direction, whatever way the place itself faces.
  rPlace.m_iMapIcon = m_oMiniMap.AddIconOfType(rPlace.m_vPosition, TVector4(0.0f, 0.0f, 1.0f, 0.0f), 2, ICON_HIDING_PLACE, ICON_SCALE);
  m_oMiniMap.SetIconColour(rPlace.m_iMapIcon, HIDING_PLACE_COLOUR);
}

// Returns a visible model at the given transform, or null without a repository or model. Flower
// beds and hiding places keep the pointer and hand it back to the repository in
// DestroyHivesAndPlaces.
AModelInstance* AHoneyCollectingGame::CreateModel(const char* a_szName, const TMatrix44& a_rMatrix)
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  AModelInstance* pModel = pRepos ? pRepos->InstantiateNewModel(TPString8(a_szName), TNULL) : TNULL;
  if (!pModel) return TNULL;
  pModel->SetTransform(a_rMatrix);
  pModel->SetVisible(TTRUE);
  return pModel;
}

// The object is created in the scene, and the hive teardown doesn't destroy it; compare
// CreateModel, whose results have to be returned by hand.
AAnimatableObject* AHoneyCollectingGame::CreateObject(const char* a_szType)
{
  return AMiniGameSceneObjects::Create(GetScene(), a_szType);
}

// The hives' honey: 5 each and the last royal, or the story's saved values.
void AHoneyCollectingGame::SetUpHives()
{
  AReplayManager* pReplays = AReplayManager::GetSingleton();
  // Saved honey counts just in story mode and with the replay found; otherwise null goes to
  // StartHives and its defaults apply.
  const TBOOL bReplay = AGameMode::IsStoryMode() && pReplays && pReplays->FindReplay(TPString8("honey_collecting_replay"));
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  TINT32 aiSaved[hcrules::MAX_HIVES] = {};
  for (TINT32 i = 0; bReplay && pProfiles && i < hcrules::MAX_HIVES; i++) aiSaved[i] = pProfiles->GetMainProfile()->GetHoneyReplay(i);
  AHoneyHive aHoney[hcrules::MAX_HIVES];
  // StartHives sees the hives found and not MAX_HIVES, so without a replay and with two hives slot
  // 1 is the royal one.
  hcrules::StartHives(aHoney, m_iNumHives, bReplay ? aiSaved : TNULL);
  for (TINT32 i = 0; i < m_iNumHives; i++)
  {
    Hive& rHive = m_aHives[i];
    rHive.m_oHoney = aHoney[i];
    // m_pSegments doubles as the mark of a hive already built. A repeated call refreshes the honey
    // and makes no second set of objects, icons and collision.
    if (rHive.m_pSegments) continue;
    rHive.m_pFull = CreateObject("beehive");
    rHive.m_pEmpty = CreateObject("beehive_empty");
    rHive.m_pBees = CreateObject("beehive_bee");
    // The full, the empty and the bee object share one position and facing. Any of them may be
    // null, which the loop skips.
    for (AAnimatableObject* pObject : {rHive.m_pFull, rHive.m_pEmpty, rHive.m_pBees})
      if (AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL)
        pInstance->SetPositionAndDirection(rHive.m_vPosition, rHive.m_vFacing);
    // Picks the full or the empty look from the honey just set, so a hive saved at 0 starts out
    // empty.
    SetHiveModel(rHive, rHive.m_oHoney.m_iHoney > 0);
    // Pinned to the map's rim while outside it; none for an empty hive.
    rHive.m_iMapIcon = m_oMiniMap.AddIconOfType(rHive.m_vPosition, rHive.m_vFacing, 1, ICON_HIVE, ICON_SCALE);
    m_oMiniMap.SetIconVisible(rHive.m_iMapIcon, rHive.m_oHoney.m_iHoney > 0);
    // Sized like the sector mask in AHoneyHive. This and the collision object below belong to the
    // hive record and are deleted in DestroyHivesAndPlaces.
    rHive.m_pSegments = new TBitArray(AHoneyHive::NUM_SEGMENTS, 1);
    rHive.m_pCollision = new ACollisionObjectSimple;
    rHive.m_pCollision->Create(rHive.m_vPosition, 1.0f, 0.0f, 0.0f, 0, TNULL);
    if (rHive.m_pBees)
    {
      // The bees are shown and idle at a hive without honey too.
      rHive.m_pBees->SetVisible(TTRUE, TTRUE);
      rHive.m_pBees->QueueAnimation(TPString8("idle_lp"));
    }
  }
}

// The player starts hidden in the first hiding place; without one, out in
// the open at the "entrance" area.
void AHoneyCollectingGame::PlacePlayerInHiding()
{
  if (m_iNumHidingPlaces == 0)
  {
    TVector4 vStart(0.0f, 0.0f, 0.0f, 1.0f);
    // The search doesn't stop at a match, so the last "entrance" area with a node wins; with none
    // the start stays at the origin.
    for (TINT32 a = 0; m_pNetwork && a < m_pNetwork->GetNumAreas(); a++)
      if (m_pNetwork->GetAreaName(a) == TPString8("entrance") && m_pNetwork->GetNode(a)) m_pNetwork->GetNode(a)->GetCentre(vStart);
    TUtil::Log(TUtil::LogType_Warning, "honey collecting: no hiding place, the player starts at the entrance\n");
    PlacePlayer(vStart, TVector4(0.0f, 0.0f, -1.0f, 0.0f));
    // Being out in the open lets OnStartHudFinished give the player control directly.
    m_bHidden = TFALSE;
    return;
  }
  const HidingPlace& rPlace = m_aHidingPlaces[0];
  TVector4 vStart = rPlace.m_vPosition;
  // Y points down, so subtracting lifts the player 0.05 above the locator.
  vStart.y -= 0.05f;
  PlacePlayer(vStart, rPlace.m_vFacing);
  // The loop has to go with the hidden flag: RouteCommand lets a hidden player leave just while
  // the hide loop plays.
  Queue("hide_loop");
  m_bHidden = TTRUE;
  m_iNearestHidingPlace = 0;
}

// Spawns the swarms and ties swarm i to patrol line i. It needs the player, the network and the
// mini map, so OnInsertion calls it after those.
void AHoneyCollectingGame::CreateBeeSwarms()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  ACollisionObject* pPlayerBody = m_pPlayer ? m_pPlayer->GetCollisionObject() : TNULL;
  for (TINT32 i = 0; i < hcrules::NUM_SWARMS; i++)
  {
    AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8("beeswarm"), AUnitSpawnParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f)))
                          : TNULL;
    ABeeSwarm* pSwarm = pUnit && pUnit->IsA(&TGetClass(ABeeSwarm)) ? static_cast<ABeeSwarm*>(pUnit) : TNULL;
    // A failed spawn leaves null in its slot and doesn't move the others up, so the guard and
    // flower bed tables keep pointing at the right swarms.
    m_apSwarms[i] = pSwarm;
    if (!pSwarm) continue;
    GetScene().AddUnit(pSwarm);
    pSwarm->AddFlags(0x200);
    TINT32 iMapIcon = -1, iRangeIcon = -1;
    // The icons come first because Initialise takes their indices.
    AddSwarmIcons(pSwarm, iMapIcon, iRangeIcon);
    pSwarm->Initialise(this, m_pNetwork, &m_apPatrolLines[i]->GetSpline(), iMapIcon, iRangeIcon);
    // Puts the swarm on the ignore list of the player's body, which just an ACollisionObjectUnit
    // has; hence the class check before the cast.
    if (pPlayerBody && pPlayerBody->IsA(&TGetClass(ACollisionObjectUnit))) static_cast<ACollisionObjectUnit*>(pPlayerBody)->AddIgnoredUnit(pSwarm);
    if (AModelInstance* pModel = pSwarm->GetModelInstance()) pModel->DisableSkinHDLighting();
  }
}

// The swarm's marker, and its view cone's ahead of it looking back.
void AHoneyCollectingGame::AddSwarmIcons(ABeeSwarm* a_pSwarm, TINT32& a_riMapIcon, TINT32& a_riRangeIcon)
{
  ASteer* pSteer = a_pSwarm->GetSteer();
  // A swarm without steering gets its icons at the origin, facing along x.
  const TVector4 vPosition = pSteer ? pSteer->GetPositionRef() : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 vFacing = pSteer ? pSteer->GetFacingRef() : TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  a_riMapIcon = m_oMiniMap.AddIconOfType(vPosition, vFacing, 2, ICON_SWARM, ICON_SCALE);
  const TVector4 vAhead(vPosition.x + CONE_ICON_AHEAD * vFacing.x, vPosition.y + CONE_ICON_AHEAD * vFacing.y, vPosition.z + CONE_ICON_AHEAD * vFacing.z, 1.0f);
  a_riRangeIcon = m_oMiniMap.AddIcon(vAhead, TVector4(-vFacing.x, -vFacing.y, -vFacing.z, 0.0f), 2, "unit", TNULL, ICON_SCALE);
}

// The woods' map in the HUD's corner, placed by the terrain's two map
// locators (at the origin without them).
void AHoneyCollectingGame::SetUpMiniMap()
{
  const AGUI2MiniMap::ScreenRect oScreen = {0, 0, TINT32(GetHudLayer().GetWidth()), TINT32(GetHudLayer().GetHeight())};
  TVector4 vBottomRight(0.0f, 0.0f, 0.0f, 1.0f), vTopLeft(0.0f, 0.0f, 0.0f, 1.0f);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The two corners are used as a pair: if either is missing, both stay at the origin.
  if (pTerrain && pTerrain->FindLocator("map_bottom_right") && pTerrain->FindLocator("map_top_left"))
  {
    TQuaternion oRotation;
    pTerrain->GetLocatorPosAndRot("map_bottom_right", vBottomRight, oRotation);
    pTerrain->GetLocatorPosAndRot("map_top_left", vTopLeft, oRotation);
  }
  // Points on the map picture that go with the two world corners: bottom right with (122, 380),
  // top left with (376, 70). The pairs have to be changed together, or icons land in the wrong
  // spot.
  const TVector2 vMapBottomRight(122.0f, 380.0f), vMapTopLeft(376.0f, 70.0f);
  m_oMiniMap.Reset();
  m_oMiniMap.Create("Map_Woods", 0.3f, 0.3f, oScreen, &vBottomRight, &vMapBottomRight, &vTopLeft, &vMapTopLeft, TTRUE, TNULL, TTRUE, MAP_ICONS);
  m_oMiniMap.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(6));
  m_oMiniMap.Show();
  GetHudLayer().AddChildTail(m_oMiniMap);
  m_oMiniMap.SetZoom(MAP_ZOOM);
  // Marks the player's icon as not yet made, so that SetUpWoods adds one to the new map.
  m_iPlayerIcon = -1;
}

// Hive h's guard and the flower bed each swarm visits; the guard of a hive
// the woods lack visits none.
void AHoneyCollectingGame::AssignGuards()
{
  // The guard may be null when its swarm failed to spawn.
  for (TINT32 h = 0; h < m_iNumHives; h++) m_aHives[h].m_pGuard = m_apSwarms[kHoneyGuardOfHive[h]];
  for (TINT32 i = 0; i < hcrules::NUM_SWARMS; i++)
  {
    TBOOL bGuardWithoutHive = TFALSE;
    // Looks through the hive slots the woods didn't fill. With two hives slot 2 is unfilled, its
    // guard is swarm 3, and so swarm 3 gets no flower bed; swarm 2, which guards nothing, still
    // visits bed 1.
    for (TINT32 h = m_iNumHives; h < hcrules::MAX_HIVES; h++) bGuardWithoutHive |= kHoneyGuardOfHive[h] == i;
    const TINT32 iBed = kHoneyFlowerBedOfSwarm[i];
    if (m_apSwarms[i] && !bGuardWithoutHive && iBed < m_iNumFlowerBeds) m_apSwarms[i]->SetPollenPoint(m_aFlowerBeds[iBed].m_vPosition);
  }
}

// Builds the HUD parts in their hidden state; ShowPlayHud and OnStartHudFinished reveal them. It
// has to follow SetUpMiniMap, whose map it moves.
void AHoneyCollectingGame::CreateHud()
{
  m_oCollectHud.Create(this);
  m_oCollectHud.Hide();
  AHudManager* pHud = AHudManager::GetSingleton();
  // The scene is told of the counter just when the HUD manager has accepted it.
  if (pHud && pHud->AddElement(&m_oCountHud, TFALSE, TTRUE, TFALSE)) GetScene().AddHudElement(&m_oCountHud);
  m_oCountHud.Hide();
  m_oCountHud.SetRoyalJelly(TFALSE);
  m_oCountHud.SetHoney(0.0f);
  // Half the GUI's width.
  AGUI2* pGUI = AGUI2::GetSingleton();
  const T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  m_oPromptText.Create(T2GUIFontManager::FindFont("Rekord18"), 0.5f * (pRoot ? pRoot->GetWidth() : GetHudLayer().GetWidth()));
  m_oPromptText.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
  m_oPromptText.SetTransform(0.0f, -10.0f, 0.0f);
  GetHudLayer().AddChildTail(m_oPromptText);
  m_oPromptText.Hide();
  // The map is drawn over the prompt.
  if (m_oMiniMap.IsLinked())
  {
    // Taking the map out and adding it at the tail puts it behind the prompt in the child list,
    // and so on top when drawn.
    m_oMiniMap.RemoveSelf();
    GetHudLayer().AddChildTail(m_oMiniMap);
  }
  m_oLivesHud.Create(&GetHudLayer(), TNULL, 8, "Score_Wood_Thin", T2GUIATTACHMENT(0), T2GUIATTACHMENT(0), 1.0f, TFALSE);
  m_oLivesHud.SetLives(m_iLives);
  // Below the milk ammo bar in the same corner.
  m_oLivesHud.SetTransform(0.0f, 50.0f, 0.0f);
  m_oLivesHud.SetVisible(TFALSE);
  // Deleted with the scene, after it has left the HUD.
  m_pSwatMeter = new AGUI2NewPoolPower;
  // The scene now owns the meter, so OnGameRemoval clears the pointer and doesn't delete it.
  GetScene().AddOwned(m_pSwatMeter);
  m_pSwatMeter->Setup(0, 0, HUD_MASK);
  // At the top centre, a quarter of the screen down: clear of the prompt.
  m_pSwatMeter->GetBar().SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_pSwatMeter->GetBar().SetTranslation(0.0f, 0.25f * (pRoot ? pRoot->GetHeight() : GetHudLayer().GetHeight()));
  m_pSwatMeter->SetPower(0.0f, TTRUE);
  // Off until a swarm stings; ShowPlayHud turns it on when m_iStinging is above 0.
  m_pSwatMeter->SetActive(TFALSE);
}

void AHoneyCollectingGame::ShowPlayerAndSwarms(TBOOL a_bShown)
{
  if (m_pPlayer) m_pPlayer->SetVisible(a_bShown);
  for (ABeeSwarm* pSwarm : m_apSwarms)
    if (pSwarm) pSwarm->SetVisible(a_bShown);
}

// False without a player or an active launcher, so OnRender can pass the answer on without further
// tests.
TBOOL AHoneyCollectingGame::IsAimedLauncher() const
{
  AProjectileLauncher* pLauncher = m_pPlayer ? m_pPlayer->GetActiveLauncher() : TNULL;
  return pLauncher && pLauncher->IsA(&TGetClass(AAimedSquirtProjectileLauncher));
}

void AHoneyCollectingGame::OnRender(TFLOAT a_fDeltaTime)
{
  if (m_bArrowsEnabled) m_oArrows.UpdateArrows(a_fDeltaTime, IsAimedLauncher());
  if (AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton()) pMilk->Render();
  m_oPowerUps.Render();
}

// Hides the units before the start; OnPause shows them again through the same helper.
void AHoneyCollectingGame::OnPreStart()
{
  ShowPlayerAndSwarms(TFALSE);
}

void AHoneyCollectingGame::OnPause()
{
  ShowPlayerAndSwarms(TTRUE);
  AMiniGameState::OnPause();
}

// Shows what belongs on screen for the present state. It serves both the end of the countdown and
// a return to the game, so it derives the optional parts from the fields and assumes nothing about
// what was shown before.
void AHoneyCollectingGame::ShowPlayHud()
{
  // The current hive's index can lie outside the hives in use, so it is tested before it is used.
  const Hive* pHive = m_iCurrentHive >= 0 && m_iCurrentHive < m_iNumHives ? &m_aHives[m_iCurrentHive] : TNULL;
  // The royal text comes up when one unit is left in the royal hive during a scoop.
  if (m_bCollecting && pHive && pHive->m_oHoney.m_bRoyal && pHive->m_oHoney.m_iHoney == 1) m_oRoyalText.Show();
  m_oPromptText.Show();
  if (m_iStinging > 0 && m_pSwatMeter)
  {
    m_pSwatMeter->SetActive(TTRUE);
    m_bSwatMeterShown = TTRUE;
  }
  m_oLivesHud.SetVisible(!m_bLost);
  m_oAmmoBar.Show();
}

void AHoneyCollectingGame::OnStartHudFinished()
{
  AMiniGameState::OnStartHudFinished();
  GetHUDParams().SetFlags(HUD_MASK);
  m_oCollectHud.Hide();
  // The swarms take up their patrol here, once the countdown is over.
  for (TINT32 i = 0; i < hcrules::NUM_SWARMS; i++) SetSwarmState(i, hcrules::SWARM_PATROL);
  ShowPlayHud();
  m_oCountHud.Show();
  // A player who starts in a hiding place stays without control at this point.
  if (!m_bHidden) SetPlayerEnabled(TTRUE);
}

void AHoneyCollectingGame::OnActivate()
{
  m_fPulseClock = 0.0f;
  SetSwarmsGameActive(TTRUE);
  AMiniGameState::OnActivate();
  // During the countdown the HUD stays down, and OnStartHudFinished shows it later.
  if (IsStartFinished()) ShowPlayHud();
  if (AInputHandler* pInput = AInputHandler::GetSingleton()) pInput->SetRumblePaused(TFALSE);
  for (ABeeSwarm* pSwarm : m_apSwarms)
    if (pSwarm) pSwarm->PauseSound(TFALSE);
  if (m_bCollecting)
  {
    // A scoop that was interrupted goes on: the cursor is put in place before the HUD comes back.
    PlaceCursor();
    m_oCollectHud.Show();
  }
  if (AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton()) pMusic->SetPaused(TFALSE);
}

// Undoes OnActivate: HUD parts hidden, rumble, swarm sounds and music paused, swarms stopped. The
// game's own state, such as m_bCollecting, is kept so that OnActivate can pick it up.
void AHoneyCollectingGame::OnDeactivate()
{
  m_oRoyalText.Hide();
  m_oPromptText.Hide();
  if (m_pSwatMeter) m_pSwatMeter->SetActive(TFALSE);
  // Cleared along with the meter, so the flag doesn't claim a meter that is no longer on screen.
  m_bSwatMeterShown = TFALSE;
  m_oCollectHud.Hide();
  if (AInputHandler* pInput = AInputHandler::GetSingleton()) pInput->SetRumblePaused(TTRUE);
  for (ABeeSwarm* pSwarm : m_apSwarms)
    if (pSwarm) pSwarm->PauseSound(TTRUE);
  if (m_bCollecting) ResetCursor();
  m_oLivesHud.SetVisible(TFALSE);
  m_oAmmoBar.Hide();
  // Gives back the camera turn and ends picking, so neither setting outlasts the game's active
  // time.
  SetCameraUserTurn(TTRUE);
  m_oCollectHud.SetPicking(TFALSE);
  if (AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton()) pMusic->SetPaused(TTRUE);
  SetSwarmsGameActive(TFALSE);
  AMiniGameState::OnDeactivate();
}

// Removal: what the scene does not release itself.

void AHoneyCollectingGame::OnGameRemoval()
{
  SetSwarmsGameActive(TFALSE);
  // Has to happen while the player's object exists, so it comes ahead of the unit teardown below.
  if (m_pAccessory && GetPlayerObject()) AAnimatableObjectManager::GetSingleton()->DetachObject(m_pAccessory, GetPlayerObject());
  // Disconnected early, so that no hit can call into a game that is being taken apart.
  for (TGenericListener& rListener : m_aLauncherListeners) rListener.Disconnect();
  m_oCollectHud.Destroy();
  if (AGameMode::IsStoryMode())
  {
    ASoundService::Get().SetMusicEnabled(TTRUE, TFALSE);
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    // Honeycombs are written just after a win, whereas the royal jelly flag is saved for a win and
    // a loss alike.
    if (pProfiles && m_bWon) pProfiles->GetMainProfile()->SetNumHoneycombs(1);
    if (pProfiles) pProfiles->GetMainProfile()->SetRoyalJelly(m_bRoyalJellyTaken);
  }
  // The camera lets go of the player before the hives and the pools go.
  GetSession().Undo();
  DestroyHivesAndPlaces();
  if (m_pHoneyArrow)
    if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(m_pHoneyArrow);
  m_pHoneyArrow = TNULL;
  m_oPowerUps.FreeAll();
  m_oLivesHud.Destroy();
  m_oPromptText.RemoveSelf();
  m_oMiniMap.RemoveSelf();
  m_oAmmoBar.RemoveSelf();
  // The arrows were created with the player, so they are switched off before the player's units
  // are reset.
  m_oArrows.SetEnabled(TFALSE);
  m_bArrowsEnabled = TFALSE;
  m_pHoneyGlob = TNULL;
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->DestroyAllPools();
  // Deleting a null pointer does nothing, so this needs no test.
  delete AMilkParticleManager::GetSingleton();
  if (AInputHandler* pInput = AInputHandler::GetSingleton())
  {
    pInput->StopAllRumbles();
    if (pInput->GetMainController()) pInput->StopRumble(pInput->GetMainController());
  }
  ASoundService::Get().StopCue(m_iScoopCue);
  if (AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton()) pMusic->Stop(TTRUE);
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetUpdateStamina(TTRUE);
  AHudService::Get().ClearInteractionPrompt(TFALSE);
  // The base class's removal runs while the unit pointers are still set; they are cleared below
  // it.
  AMiniGameState::OnGameRemoval();
  if (APlayerManager* pPlayers = APlayerManager::GetSingleton())
    if (APlayerSet* pSet = pPlayers->GetCurrentPlayerSet()) pSet->ResetPlayerUnits();
  m_pPlayer = TNULL;
  m_pAccessory = TNULL;
  m_pSwatMeter = TNULL;
  for (ABeeSwarm*& rpSwarm : m_apSwarms) rpSwarm = TNULL;
  // Comes last, when the game holds no pointers to the units that are deleted here.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DeleteMarkedUnits();
}

// Frees what the hive, hiding place and flower bed records own and returns the counts to 0, so a
// later scan starts at slot 0.
void AHoneyCollectingGame::DestroyHivesAndPlaces()
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  for (TINT32 i = 0; i < m_iNumHives; i++)
  {
    Hive& rHive = m_aHives[i];
    delete rHive.m_pCollision;
    delete rHive.m_pSegments;
    // The fresh record also clears m_pSegments, without which SetUpHives would take the slot for
    // one already built.
    rHive = Hive();
  }
  m_iNumHives = 0;
  for (TINT32 i = m_iNumHidingPlaces - 1; i >= 0; i--)
  {
    HidingPlace& rPlace = m_aHidingPlaces[i];
    // The mesh was built from the model's scene object, so it goes before the model.
    delete rPlace.m_pMesh;
    // Models came from the repository and go back through it; a plain delete would bypass it.
    if (rPlace.m_pModel && pRepos) pRepos->DestroyModelInstance(rPlace.m_pModel);
    rPlace = HidingPlace();
  }
  m_iNumHidingPlaces = 0;
  for (TINT32 i = m_iNumFlowerBeds - 1; i >= 0; i--)
  {
    if (m_aFlowerBeds[i].m_pModel && pRepos) pRepos->DestroyModelInstance(m_aFlowerBeds[i].m_pModel);
    m_aFlowerBeds[i] = FlowerBed();
  }
  m_iNumFlowerBeds = 0;
}

// Asks the player's steering for the ground below a point. Without steering the point's own y
// comes back, so callers get a usable height either way.
TFLOAT AHoneyCollectingGame::GetGroundHeight(const TVector4& a_rPosition) const
{
  APlayerSteer* pSteer = GetPlayerSteer();
  return pSteer ? pSteer->GetGroundHeightAt(a_rPosition) : a_rPosition.y;
}

// Precision squirt's set-up and teardown: the variant and its world, the
// tuning file, the player and the sunglasses, the charity actors, the
// course, the HUD, the projectiles, the intro and the music.
#include "MiniGame/PrecisionSquirt/APrecisionSquirt.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Presentation/Sequences/ASSeq.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "FX/AMilkParticleManager.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Services/AGameLoaderService.h"
#include "Services/AStateStackService.h"
#include "Input/AInputHandler.h"
#include "Math/TMatrix44.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMiniGameSplineFile.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AAlienSteer.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;

namespace {

// Builds the scene of a squirting mini-game when it is inserted and takes it apart when it is
// removed. OnInsertion fixes the variant first, because the network, world, tuning data and HUD
// are all chosen from it, then spawns the player, lays out the course and starts round 1 in the
// countdown. SetUpPlayer works out m_vStart, which the charity actors and the intro then use as
// their origin. A missing manager or model skips its own step, so m_pPlayer and m_pSunglasses may
// stay null and later steps test them. OnGameRemoval undoes the work, using flags to tell which
// optional parts were made.
APlayerSimProfile* PrecisionSetupProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

// Gives null for a null network as well as for a missing goal, so callers need only one test.
AInteriorGoal* PrecisionSpawnGoal(AInteriorNetwork* a_pNetwork)
{
  return a_pNetwork ? a_pNetwork->GetGoal(TPString8(APrecisionSquirt::SPAWN_GOAL)) : TNULL;
}

}  // namespace

APrecisionSquirt::APrecisionSquirt()
{
  SetInputMapIfKnown("NormalPastrel");
  m_oFadingText.Hide();
  for (TINT32& rIcon : m_aiPumpkinIcons) rIcon = -1;
}

APrecisionSquirt::~APrecisionSquirt()
{
  // The trail is owned through a plain pointer; deleting it while null does nothing.
  delete m_pCoinTrail;
}

// Reads m_iVariant, so the variant must be chosen before this is called.
TBOOL APrecisionSquirt::LoadData()
{
  return m_oData.Load(m_oGame.m_iVariant);
}

// Looks in the manager's current network rather than m_pNetwork, so it gives the right section
// only after SetCurrentNetwork. With no manager, network or spawn goal the answer is -1, which
// OnInsertion takes as nothing to force.
TINT32 APrecisionSquirt::GetForcedSection()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  const AInteriorGoal* pGoal = PrecisionSpawnGoal(pNetworks ? pNetworks->GetNetwork() : TNULL);
  return pGoal ? pGoal->m_iGroup : -1;
}

// Insertion

void APrecisionSquirt::OnInsertion()
{
  m_pPlayer = TNULL;
  GetSession().SetNearPlane(NEAR_PLANE);
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  // Without a manager the level index falls back to 0, so there is still a variant to set up.
  m_oGame.m_iVariant = APrecisionSquirtRules::GetVariant(pMiniGames ? pMiniGames->GetLevelIndex() : 0, 1);
  const APrecisionSquirtVariant& rVariant = APrecisionSquirtRules::GetVariantSetup(m_oGame.m_iVariant);
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  // Must come before LoadWorld: the farm terrain is set with GetForcedSection, which looks up the
  // spawn goal in the network made current here.
  m_pNetwork = pNetworks ? pNetworks->SetCurrentNetwork(TPString8(rVariant.szNetwork)) : TNULL;
  if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->DetachCameraHelpers();
  m_oGame.m_iRoundCount = rVariant.iRounds;
  LoadWorld();
  // A failed load does not stop the set-up. The result is kept and acted on only at the very end,
  // once the whole scene stands and can be removed in the usual way.
  const TBOOL bDataLoaded = LoadData();
  // Comes before the sunglasses, charity actors, camera, arrows and intro, which all use m_pPlayer
  // or m_vStart.
  SetUpPlayer();
  SetUpSunglasses();
  if (rVariant.bCharity) SetUpCharityActors();
  if (ATerrainInterface* pTerrain = GetForcedSection() >= 0 ? ATerrainInterface::GetSingleton() : TNULL) pTerrain->ForceSection(GetForcedSection(), TTRUE);
  // The null test sits in the loop condition, so a missing network means no passes at all.
  for (TINT32 i = 0; m_pNetwork && i < m_pNetwork->GetNumGoals(); i++) ProcessNetworkGoal(i);
  CreateTargets();
  // The terrain's locators when its data is loaded, else the network's goals.
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The fallback also applies when the terrain is loaded but its locators yield no power-ups,
  // since the test is on the returned count.
  if (m_oPowerUps.CreateFromLocators(pTerrain && pTerrain->GetVIS() ? pTerrain->GetLocatorList() : TNULL) == 0) m_oPowerUps.CreateFromNetwork(m_pNetwork);
  if (rVariant.bCharity) CreateCharityCoins();
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
  {
    pCameras->SetSplitscreenCameraHelper(1);
    GetSession().TakeCameraHelpers();
    if (ACameraHelper* pHelper = pCameras->GetSplitscreenCameraHelper(1))
    {
      // The helper now points at the player's unit; DestroyPlayer resets this target before it
      // destroys the unit.
      pHelper->SetTargetUnit(m_pPlayer);
      pHelper->Activate(1);
    }
  }
  SetUpHud();
  // The kind is the same constant that SetUpPlayer gives the launcher's ammo; change both
  // together, or the pool and the shots no longer match.
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->CreatePool(PROJECTILE_POOL, PROJECTILE_KIND);
  if (!AMilkParticleManager::GetSingleton()) AMilkParticleManager::Create("Data/MilkParticles/SimMilk.kvz");
  // Rounds are numbered from 1, and the number is in place before SetupRound runs.
  m_oGame.m_iRound = 1;
  m_oGame.m_iHitsBeforeRound = 0;
  SetupRound(TTRUE);
  m_oGame.m_ePhase = APrecisionSquirtGame::PHASE_COUNTDOWN;
  GetTimeLeftHud().SetHidden(TTRUE);
  if (rVariant.bIntro) LoadIntro();
  GetSession().SetMusicEnabled(TFALSE, TTRUE);
  if (AMultiplexStreamPlayer* pStream = AMultiplexStreamPlayer::GetSingleton())
  {
    pStream->SelectStream(MUSIC_STREAM);
    // Remembers that this game chose the stream, so that OnGameRemoval stops the player only in
    // that case.
    m_bMusicSelected = TTRUE;
  }
  AMiniGameState::OnInsertion();
  // Without its rounds there is nothing to play: the game is left as it is
  // made.
  if (!bDataLoaded) AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_SCENE_LEAVE, TFALSE));
}

// Picks terrain and lighting by the variant's world, then loads. The farm passes the spawn goal's
// section along, while the woods use a fixed terrain.
void APrecisionSquirt::LoadWorld()
{
  const APrecisionSquirtVariant& rVariant = APrecisionSquirtRules::GetVariantSetup(m_oGame.m_iVariant);
  if (rVariant.eWorld == APrecisionSquirtVariant::WORLD_FARM)
  {
    AGameLoaderService::Get().SetMainGameTerrain(TTRUE, GetForcedSection(), TFALSE);
    // Only variants 4 and 5 change the farm's light; the others keep what the terrain brings.
    if (m_oGame.m_iVariant == 4) GetSession().OverrideLighting(0, 1);
    if (m_oGame.m_iVariant == 5) GetSession().OverrideLighting("JunkNight");
    // The farm's windmills, weather vane, water wheel and barn sign, where
    // the farm has them.
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    // The flag also guards OnDestroy at removal, so farm objects are torn down only if they were
    // created.
    m_bWindmills = pTerrain && pTerrain->FindLocator("wmill_01");
    if (m_bWindmills) m_oWindmills.CreateFarmObjects();
  }
  else if (rVariant.eWorld == APrecisionSquirtVariant::WORLD_WOODS)
  {
    AGameLoaderService::Get().SetTerrain(25, TFALSE, TTRUE);
    GetSession().OverrideLighting("Woods");
  }
  // Shared by both worlds, and the only step for a variant whose world is neither of them.
  AGameLoaderService::Get().LoadTerrain();
}

// Spawns the player at the network's spawn goal and fits him out. If no suitable unit comes back,
// m_pPlayer stays null and the method ends early, with the player set and stamina already changed.
void APrecisionSquirt::SetUpPlayer()
{
  if (APlayerManager* pPlayers = APlayerManager::GetSingleton())
  {
    pPlayers->SetCurrentPlayerSet(1);
    if (APlayerSet* pSet = pPlayers->GetPlayerSet(1))
    {
      pSet->Reset();
      AInputHandler* pInput = AInputHandler::GetSingleton();
      pSet->AddHumanPlayer(pInput ? pInput->GetMainController() : TNULL, -1);
    }
  }
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Without a goal m_vStart keeps the value it had.
  if (AInteriorGoal* pGoal = PrecisionSpawnGoal(m_pNetwork)) pGoal->GetPosition(m_vStart);
  m_vStart.w = 1.0f;
  // Turns the height into an offset from the ground: a goal at 3.0 over ground at 2.5 leaves 0.5.
  // From here on m_vStart.y is no world height, so SetUpCharityActors asks the terrain again for
  // its own points.
  if (pTerrain) m_vStart.y -= pTerrain->GetGroundHeightTop(m_vStart.x, m_vStart.z, 0);
  APlayerSimProfile* pProfile = PrecisionSetupProfile();
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8(PLAYER_TYPE), AUnitSpawnParams(m_vStart, TVector4(0.0f, 0.0f, -1.0f, 0.0f), 0,
                                                                                           pProfiles ? pProfiles->GetMainGender() : 0, -1, TTRUE))
                        : TNULL;
  // Units are spawned by type name, so the class is checked before the cast. A unit of another
  // class is destroyed on the next line, as no member would hold it for the teardown.
  m_pPlayer = pUnit && pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pUnit) : TNULL;
  if (pUnit && !m_pPlayer) pUnits->DestroyUnit(pUnit);
  // Done before the null test below, so it applies even without a player; DestroyPlayer likewise
  // sets the speed back without asking for one.
  if (pProfile) pProfile->SetStaminaWasteSpeed(0.0f);
  if (!m_pPlayer) return;
  m_pPlayer->SetSteerType(&TGetClass(AAlienSteer));
  if (AProjectileLauncher* pLauncher = GetLauncher(); pLauncher && pLauncher->GetAmmo()) pLauncher->GetAmmo()->SetProjectileType(PROJECTILE_KIND);
  if (pProfiles) m_pPlayer->ApplyTextureSwap(pProfiles->GetMainCostume(), TTRUE);
  m_pControl = m_pPlayer->GetComponent<ASimplePlayerControlComponent>();
  if (m_pControl) m_pControl->SetActionInput(TFALSE);
}

// Needs both the object type and the player's model. Any early return leaves m_pSunglasses null,
// which DestroyPlayer reads as nothing to detach.
void APrecisionSquirt::SetUpSunglasses()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(SUNGLASSES_TYPE)) : TNULL;
  AAnimatableObject* pHead = m_pPlayer ? m_pPlayer->GetAnimatableObject() : TNULL;
  if (!pType || !pHead) return;
  m_pSunglasses = pObjects->CreateAnimatableObject(pType, m_pPlayer, 0);
  if (!m_pSunglasses) return;
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Without a profile manager this is false, in line with the gender 0 that SetUpPlayer falls back
  // to.
  const TBOOL bFemale = pProfiles && pProfiles->GetMainGender() == 1;
  pObjects->AttachObjectToBone(m_pSunglasses, pHead, TPString8(bFemale ? "americanf_loc" : ""), TPString8("c_head"), TVector4(0.0f, 0.0f, 0.0f, 0.0f),
                               TQuaternion::IDENTITY, 1.0f);
  m_pSunglasses->SetVisible(TTRUE, TTRUE);
}

void APrecisionSquirt::SetUpCharityActors()
{
  CreateCharityActors(TTRUE);
  m_bCharityActors = TTRUE;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // With the start at x 10, z 5 the first actor stands at x 12, z 5 and the second at x 12, z 4.
  TVector4 vFirst = m_vStart + TVector4(2.0f, 0.0f, 0.0f, 0.0f);
  TVector4 vSecond = vFirst + TVector4(0.0f, 0.0f, -1.0f, 0.0f);
  for (TVector4* pPoint : {&vFirst, &vSecond})
  {
    if (pTerrain) pPoint->y = pTerrain->GetGroundHeight(*pPoint, 0);
    pPoint->w = m_vStart.w;
  }
  // Each actor looks back at the start. Height is dropped so that sloping ground does not tilt
  // them: the second one's (-2, 0, 1) becomes about (-0.89, 0, 0.45).
  TVector4 vFirstFacing = m_vStart - vFirst, vSecondFacing = m_vStart - vSecond;
  for (TVector4* pFacing : {&vFirstFacing, &vSecondFacing})
  {
    pFacing->y = 0.0f;
    pFacing->w = 0.0f;
    // A zero vector has no direction to normalise; the offsets above give squared lengths of 4 and
    // 5.
    if (pFacing->MagnitudeSq() > 0.0f) pFacing->Normalise();
  }
  PlaceCharityActors(vFirst, vSecond, vFirstFacing, vSecondFacing);
  SetCharityActorsSkeletonUpdating(TTRUE);
}

void APrecisionSquirt::SetUpHud()
{
  m_oScreen = {0, 0, TINT32(GetHudLayer().GetWidth()), TINT32(GetHudLayer().GetHeight())};
  m_oFloats.Create(TNULL, "rekord26");
  m_oFloats.Hide();
  m_oAmmoBar.Create(32.5f, 1.625f, 0.3f);
  m_oAmmoBar.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  m_oAmmoWood.AddChildTail(m_oAmmoBar);
  if (T2GUITextureSection* pWood = T2GUITextureSectionManager::GetTextureSection("Score_Wood_Thin")) m_oAmmoWood.SetTextureSectionAndSize(pWood);
  // Only the width is replaced, to leave 26 around the bar; the height is the one the texture
  // section has just set, so this must follow it.
  m_oAmmoWood.SetDimensions(m_oAmmoBar.GetWidth() + 26.0f, m_oAmmoWood.GetHeight());
  m_oAmmoWood.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  GetHudLayer().AddChildTail(m_oAmmoWood);
  APlayerSimProfile* pProfile = PrecisionSetupProfile();
  const char* szPicture = pProfile ? pProfile->GetHideTextureName(-1, 2) : TNULL;
  // A missing profile or picture name becomes an empty string, so Create is not handed a null.
  m_oPortrait.Create(szPicture ? szPicture : "", 33);
  m_oPortrait.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(0));
  m_oAmmoWood.AddChildTail(m_oPortrait);
  m_oTargetCounter.Create("Sharp_Squirt");
  m_oTargetCounter.SetBacking("Score_Wood_Thin");
  m_oTargetCounter.SetAttachment(T2GUIATTACHMENT(2), T2GUIATTACHMENT(2));
  // Variant 3 offsets the counter by the pick-up panel's height and a tenth more: a panel 50 high
  // gives 55.
  if (m_oGame.m_iVariant == 3) m_oTargetCounter.SetTransform(0.0f, 1.1f * GetPickUpHud().GetPanel().GetHeight(), 0.0f);
  m_oTargetCounter.Show();
  GetHudLayer().AddChildTail(m_oTargetCounter);
  m_oLives.Create(&GetHudLayer(), TNULL, 8, "Score_Wood_Thin", T2GUIATTACHMENT(8), T2GUIATTACHMENT(8), 1.0f, TFALSE);
  GetHUDParams().SetFlags(HUD_FLAGS);
  m_oArrows.Create(m_pPlayer, 50.0f, &GetHudLayer());
  // The round messages show while the HUD layer is hidden between rounds:
  // the text stays on the GUI root, top centre.
  m_oFadingText.Create(TNULL, TNULL, T2GUIATTACHMENT(1), T2GUIATTACHMENT(1));
  m_oFadingText.Hide();
}

void APrecisionSquirt::LoadIntro()
{
  ASSeqController* pSequences = ASSeqController::GetSingleton();
  if (!pSequences) return;
  pSequences->LoadSequence("SSSS_Intro.tso", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  ASSeq* pIntro = pSequences->FindSequence("SSSS_Intro", TNULL);
  if (!pIntro) return;
  TVector4 vPlayer = m_vStart;
  // The steer's position replaces m_vStart when there is one, as the unit may not stand exactly at
  // the start values.
  if (ASteer* pSteer = m_pPlayer ? m_pPlayer->GetSteer() : TNULL) pSteer->GetPosition(vPlayer);
  TMatrix44 oOrigin;
  oOrigin.Identity();
  // The sequence's axes differ from the world's: (x, y, z) goes in as (x, z, -y), so a player at
  // (3, 1, 7) gives (3, 7, -1).
  oOrigin.SetTranslation(TVector4(vPlayer.x, vPlayer.z, -vPlayer.y, vPlayer.w));
  // A quarter turn in radians, for variant 2 alone.
  if (m_oGame.m_iVariant == 2) oOrigin.RotateZ(1.5707964f);
  pIntro->SetTransform(oOrigin);
}

// Removal

void APrecisionSquirt::OnGameRemoval()
{
  // The milk still in the air goes with its pool before the player and his
  // launcher do.
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->DestroyAllPools();
  if (m_bWindmills) m_oWindmills.OnDestroy();
  m_bWindmills = TFALSE;
  m_oFloats.Destroy();
  m_oLives.Destroy();
  DestroyCoins();
  // Also frees the sunglasses and the camera's target, which both refer to the player's unit.
  DestroyPlayer();
  DestroyCourse();
  m_oPowerUps.FreeAll();
  m_oPortrait.RemoveElements();
  m_oAmmoBar.RemoveSelf();
  m_oAmmoWood.RemoveSelf();
  m_oTargetCounter.RemoveSelf();
  m_oMiniMap.RemoveSelf();
  m_oFadingText.RemoveSelf();
  // Deletes the manager whether or not OnInsertion was the one to create it; with none, the delete
  // does nothing.
  delete AMilkParticleManager::GetSingleton();
  if (m_bCharityActors) DestroyCharityActors();
  m_bCharityActors = TFALSE;
  if (AMultiplexStreamPlayer* pStream = m_bMusicSelected ? AMultiplexStreamPlayer::GetSingleton() : TNULL) pStream->Stop(TTRUE);
  m_bMusicSelected = TFALSE;
  AMiniGameState::OnGameRemoval();
}

// Takes the references to the player away before the unit itself: first the sunglasses on his
// model, then the camera's target. The pointers are cleared, so a second call finds nothing left
// to destroy.
void APrecisionSquirt::DestroyPlayer()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (m_pSunglasses && pObjects)
  {
    // Detaching needs the player's model; if that is gone, the sunglasses are still destroyed on
    // the next line.
    if (m_pPlayer && m_pPlayer->GetAnimatableObject()) pObjects->DetachObject(m_pSunglasses, m_pPlayer->GetAnimatableObject());
    pObjects->DestroyAnimatableObject(m_pSunglasses);
  }
  m_pSunglasses = TNULL;
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
    if (ACameraHelper* pHelper = pCameras->GetSplitscreenCameraHelper(1)) pHelper->ResetTarget();
  if (AUnitManager* pUnits = m_pPlayer ? AUnitManager::GetSingleton() : TNULL) pUnits->DestroyUnit(m_pPlayer);
  m_pPlayer = TNULL;
  // The control is a component of the unit just destroyed, so its pointer must not outlive it.
  m_pControl = TNULL;
  // Ends the zero waste speed set by SetUpPlayer. It writes the constant, not a remembered earlier
  // value.
  if (APlayerSimProfile* pProfile = PrecisionSetupProfile()) pProfile->SetStaminaWasteSpeed(STAMINA_WASTE);
}

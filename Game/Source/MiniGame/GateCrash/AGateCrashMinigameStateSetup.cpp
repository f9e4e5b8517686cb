// Gate crash's scene: the players on their posts (units, shadows, life
// displays), the computer players' tuning, the gate and its drips, the
// spectator animals, the pick-ups, the intro and the teardown; and the
// operations the rules act on.
#include "MiniGame/GateCrash/AGateCrashMinigameState.h"

#include <stdio.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "GUI/AFadeManager.h"
#include "Input/AInputHandler.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMiniGameSceneObjects.h"
#include "MiniGame/GateCrash/AGateCrashData.h"
#include "MiniGame/GateCrash/AGateCrashPlayerAi.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Render/AShadowManager.h"
#include "Render/TRenderInterface.h"
#include "Services/AEffectService.h"
#include "Services/AGameLoaderService.h"
#include "Services/ASoundService.h"
#include "Sound/ASoundManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Presentation/Sequences/ASSeqController.h"

using namespace Vorlen;

namespace {

// Paired by index with the locator names below, so entry i of one array must belong to entry i of
// the other; SetUpSpectators walks both with the same counter.
constexpr const char* kGateCrashSpectatorTypes[AGateCrashMinigameState::NUM_SPECTATORS] = {"ms_gen_cow_anims", "ms_gen_goat_anims", "ms_gen_horse"};
constexpr const char* kGateCrashSpectatorLocators[AGateCrashMinigameState::NUM_SPECTATORS] = {"CB_genCow_orient", "CB_genGoat_orient",
                                                                                             "CB_genHorse_orient"};
// The life displays' corners by slot.
constexpr T2GUIATTACHMENT kGateCrashLivesCorners[AGateCrashGame::NUM_PLAYERS] = {T2GUIATTACHMENT(6), T2GUIATTACHMENT(2), T2GUIATTACHMENT(0),
                                                                                  T2GUIATTACHMENT(8)};

// Returns null when there is no player manager, so a caller has to test the result before using
// it.
APlayerSet* GateCrashPlayerSet()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
}

}  // namespace

// Insertion

void AGateCrashMinigameState::OnInsertion()
{
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  // Read before anything else is built, because the later steps that create the charity actors and
  // the pick-ups branch on this flag.
  m_oGame.m_bPickupLevel = pMiniGames && pMiniGames->GetLevelIndex() == 1;
  if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->DetachCameraHelpers();
  // The pit: already there on the way in from the menus, loaded anew when
  // the game is played again.
  AGameLoaderService::Get().SetTerrain(TERRAIN, TFALSE, TTRUE);
  // Zero is also the signal for UpdatePreStart to run its one-time intro set-up, so a replay
  // depends on this reset.
  m_fPreStartTimer = 0.0f;
  m_oGame.m_fGameOverTimer = 0.0f;
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  m_oGame.m_bPlayerFemale = pProfiles && pProfiles->GetMainGender() == 1;
  // The order matters from here: the computer players must be initialised before LoadTuning asks
  // for their count, and the lives it loads must be in the records before SetUpPlayer rebuilds
  // them.
  SetUpPlayers();
  LoadTuning();
  m_oGame.m_iKicks = m_oGame.m_iJumps = m_oGame.m_iKnockOuts = 0;
  m_oGame.m_iPlayersIn = AGateCrashGame::NUM_PLAYERS;
  // The pivot has to be known before the players are set up, since their angles and facings are
  // measured from it. Without the locator it keeps its current value, which is the origin on a new
  // state.
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton(); pTerrain && pTerrain->FindLocator("CB_pipe"))
    m_vPivot = pTerrain->GetLocatorPos("CB_pipe");
  for (TINT32 i = 0; i < AGateCrashGame::NUM_PLAYERS; i++) SetUpPlayer(i);
  if (m_oGame.m_bPickupLevel) SetUpCharityActors();
  SetUpImpactRelay();
  m_oGame.m_iServer = 0;
  // Needs player 0's angle, which SetUpPlayer has just worked out. The previous angle is set to
  // the same value, so the gate starts with no sweep between the two.
  m_oGame.m_fGateAngle = m_oGame.m_aPlayers[0].m_fAngle;
  m_oGame.m_fPreviousGateAngle = m_oGame.m_fGateAngle;
  m_oGame.m_fGateSpeed = 0.0f;
  // The serve counts as player 0's push.
  m_oGame.m_iLastKicker = 0;
  CreateGate();
  if (m_oGame.m_bPickupLevel) SetUpPickups();
  SetUpSpectators();
  m_oFloats.Create(&GetHudLayer(), "rekord26");
  GetSession().OverrideLighting("Gatecrasher");
  AMiniGameState::OnInsertion();
  GetHUDParams().SetFlags(HUD_MASK);
  if (ASSeqController* pSequences = ASSeqController::GetSingleton()) pSequences->LoadSequence("SSMJ_Main.tso", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  // Marks the stretch between insertion and Pause, during which OnPreStart hides the scene.
  m_bPreStartPending = TTRUE;
}

void AGateCrashMinigameState::SetUpPlayers()
{
  APlayerSet* pSet = GateCrashPlayerSet();
  // Counted before the loop below adds computer players, and taken as one human when there is no
  // player set. With one human, Init later receives 1 and 3.
  const TINT32 iHumans = pSet ? pSet->GetHumanPlayerCount() : 1;
  if (pSet)
  {
    // Stops at four players or at the first negative result from AddAIPlayer, so a set that
    // refuses more players cannot keep the loop going.
    while (pSet->GetTotalPlayerCount() < AGateCrashGame::NUM_PLAYERS && pSet->AddAIPlayer() >= 0) {}
    pSet->FinishUpAddingAIs();
  }
  AGateCrashPlayerAi* pAi = GetGateCrashAi();
  pAi->SetPlayers(&m_oGame, this);
  pAi->Init(iHumans, AGateCrashGame::NUM_PLAYERS - iHumans);
}

void AGateCrashMinigameState::LoadTuning()
{
  AGateCrashData oData;
  AGateCrashPlayerAi* pAi = GetGateCrashAi();
  // A file that does not load leaves the defaults: 3 lives, every score 10.
  oData.Load(pAi->GetCount());
  // The count is capped at NUM_PLAYERS because it also indexes the tuning arrays. An entry that
  // was not read is skipped, so SetTuning is not called for it.
  for (TINT32 i = 0; i < pAi->GetCount() && i < AGateCrashGame::NUM_PLAYERS; i++)
    if (oData.m_abTuningRead[i]) pAi->SetTuning(i, oData.m_aafTuning[i]);
  for (TINT32 i = 0; i < 4; i++) m_oGame.m_aiScores[i] = oData.m_aiScores[i];
  // Lives go straight into the player records; SetUpPlayer carries them through its reset and
  // SetUpLivesDisplay then shows them.
  for (TINT32 i = 0; i < AGateCrashGame::NUM_PLAYERS; i++) m_oGame.m_aPlayers[i].m_iLives = oData.m_aiLives[i];
}

void AGateCrashMinigameState::SetUpPlayer(TINT32 a_iSlot)
{
  AGateCrashPlayer& rPlayer = m_oGame.m_aPlayers[a_iSlot];
  // Saved across the reset below, which returns every other field to its default so that nothing
  // from an earlier game remains. Without this the loaded lives would be lost.
  const TINT32 iLives = rPlayer.m_iLives;
  rPlayer = AGateCrashPlayer();
  rPlayer.m_iLives = iLives;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  char acPost[32];
  // Locator names count from 1, so slot 0 stands on "CB_player1" and slot 3 on "CB_player4".
  snprintf(acPost, sizeof(acPost), "CB_player%d", int(a_iSlot + 1));
  // Stays in force when the post's locator is missing; the position is then the record's default.
  TVector4 vPostDirection(0.0f, 0.0f, 1.0f, 0.0f);
  if (pTerrain && pTerrain->FindLocator(acPost)) pTerrain->GetLocatorPosAndDir(acPost, rPlayer.m_vPosition, vPostDirection);
  rPlayer.m_vPosition.w = 1.0f;
  // Uses the pivot and the final post position, so it must follow both. Player 0's value also
  // becomes the gate's starting angle.
  rPlayer.m_fAngle = AGateCrashRules::AngleAround(m_vPivot, rPlayer.m_vPosition);
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Slots 1 to 3 take characters 2 to 4. Slot 0 takes 0 or 1 by the profile's gender, so no two
  // slots share a character.
  TINT32 iCharacter = a_iSlot + 1;
  if (a_iSlot == 0) iCharacter = pProfiles && pProfiles->GetMainGender() == 1 ? 1 : 0;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8("player_mudjump"),
                                                  AUnitSpawnParams(rPlayer.m_vPosition, TVector4(1.0f, 0.0f, 0.0f, 0.0f), 0, iCharacter, a_iSlot, TTRUE))
                        : TNULL;
  m_apUnits[a_iSlot] = pUnit;
  if (pUnit)
  {
    GetScene().AddUnit(pUnit);
    AAnimatedUnit* pAnimated = pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit) : TNULL;
    if (pAnimated && a_iSlot == 0 && pProfiles) pAnimated->ApplyTextureSwap(pProfiles->GetMainCostume(), TTRUE);
    TVector4 vFacing = m_vPivot - rPlayer.m_vPosition;
    // Flattened so that a height difference between post and pivot does not tilt the unit.
    vFacing.y = 0.0f;
    // A post directly above or below the pivot gives a zero vector, which cannot be normalised;
    // the post's own direction is used instead.
    if (vFacing.MagnitudeSq() > 0.0f) vFacing.Normalise();
    pUnit->SetPosition(rPlayer.m_vPosition);
    pUnit->SetDirection(vFacing.MagnitudeSq() > 0.0f ? vFacing : vPostDirection);
    // Taken off before the blob shadow is added below, so that the unit does not end up with both.
    pUnit->RemoveShadow();
    // The blob shadow follows the body's "C" bone (-1, the unit, without it).
    AAnimatableObject* pObject = pAnimated ? pAnimated->GetAnimatableObject() : TNULL;
    AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
    const TINT32 iShadowBone = pInstance ? pInstance->FindBoneID(TPString8("C")) : -1;
    if (AShadowManager* pShadows = AShadowManager::GetSingleton(); pShadows && pAnimated) pShadows->AddShadow(pAnimated, 1.25f, TINT8(iShadowBone), -0.1f, 32, 0);
  }
  // Outside the unit check, so a slot whose unit failed to spawn still gets its display.
  SetUpLivesDisplay(a_iSlot);
}

void AGateCrashMinigameState::SetUpLivesDisplay(TINT32 a_iSlot)
{
  AGUI2LifeHud& rLives = m_aLives[a_iSlot];
  rLives.Create(&GetHudLayer(), TNULL, 8, "Score_Wood_Thin", kGateCrashLivesCorners[a_iSlot], kGateCrashLivesCorners[a_iSlot], 1.0f, TFALSE);
  // Kept hidden through the intro; OnStartHudFinished reveals it.
  rLives.SetVisible(TFALSE);
  rLives.SetLives(m_oGame.m_aPlayers[a_iSlot].m_iLives);
}

void AGateCrashMinigameState::SetUpCharityActors()
{
  CreateCharityActors(TFALSE);
  // Reads player 0's position, so this must run after SetUpPlayer has filled that record.
  PlaceCharityActorsFacing(TVector4(21.5f, 0.0f, 23.5f, 1.0f), TVector4(20.0f, 0.0f, 23.5f, 1.0f), -1.8f, m_oGame.m_aPlayers[0].m_vPosition);
  SetCharityActorsSkeletonUpdating(TTRUE);
}

void AGateCrashMinigameState::SetUpImpactRelay()
{
  // Player 0's unit must already exist. With no object the loop does not run, and a missing
  // breakpoint just leaves its listener unconnected.
  AAnimatableObject* pObject = GetObject(0);
  const char* const aszNames[2] = {"ms_impact_l", "ms_impact_r"};
  for (TINT32 i = 0; pObject && i < 2; i++)
    if (AAnimationBreakpointCallback* pBreakpoint = pObject->FindBreakpoint(TPString8(aszNames[i])))
      m_aImpactListeners[i].Connect(pBreakpoint->GetEmitter(), this, &AGateCrashMinigameState::OnImpactEvent, 0);
}

AAnimatableObject* AGateCrashMinigameState::CreateObject(const char* a_szType)
{
  // The object is created in this state's scene. The members that hold such objects are plain
  // pointers, which OnGameRemoval clears without deleting.
  return AMiniGameSceneObjects::Create(GetScene(), a_szType);
}

void AGateCrashMinigameState::SetUpPickups()
{
  for (TINT32 k = 0; k < NUM_PICKUPS; k++)
  {
    m_apPickups[k] = CreateObject("barnbuck");
    // Starts hidden, matching the zeroed shown count below. An object that could not be created
    // leaves a null entry.
    if (m_apPickups[k]) m_apPickups[k]->SetVisible(TFALSE, TTRUE);
  }
  for (TFLOAT& rfTimer : m_oGame.m_afHeadPickupTimers) rfTimer = 0.0f;
  m_oGame.m_iPickupsShown = 0;
  m_oGame.m_fGatePickupTimer = 0.0f;
  // The counter at the bottom middle, away from the four life displays.
  GetPickUpHud().GetPanel().SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
}

void AGateCrashMinigameState::SetUpSpectators()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  for (TINT32 i = 0; i < NUM_SPECTATORS; i++)
  {
    AAnimatableObject* pObject = CreateObject(kGateCrashSpectatorTypes[i]);
    m_apSpectators[i] = pObject;
    if (!pObject) continue;
    // Fallback for a missing locator: the animal stands at the origin facing +z.
    TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f), vDirection(0.0f, 0.0f, 1.0f, 0.0f);
    if (pTerrain && pTerrain->FindLocator(kGateCrashSpectatorLocators[i]))
      pTerrain->GetLocatorPosAndDir(kGateCrashSpectatorLocators[i], vPosition, vDirection);
    if (AModelInstance* pInstance = pObject->GetModelInstance().Get()) pInstance->SetPositionAndDirection(vPosition, vDirection);
    pObject->SetVisible(TTRUE, TTRUE);
    pObject->QueueAnimation(TPString8("idle"));
  }
}

void AGateCrashMinigameState::CreateGate()
{
  m_pGate = CreateObject("gcpipe");
  AModelInstance* pInstance = m_pGate ? m_pGate->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  pInstance->SetPositionAndDirection(m_vPivot, TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  m_pGate->SetVisible(TTRUE, TTRUE);
  // Drawn with its opacity on, fully opaque.
  pInstance->SetOpacity(1.0f);
  UpdateGateModel(m_vPivot, 0.0f);
}

void AGateCrashMinigameState::UpdateGateModel(const TVector4& a_rPosition, TFLOAT a_fAngle)
{
  AModelInstance* pInstance = m_pGate ? m_pGate->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(a_rPosition);
  // The quarter turn lays the model's xy plane level, and the turn about z works within that
  // plane, so the angle swings the gate around the vertical. Exchanging the two calls would tilt
  // it instead.
  oMatrix.RotateX(1.5707964f);
  oMatrix.RotateZ(a_fAngle);
  pInstance->SetTransform(oMatrix);
}

void AGateCrashMinigameState::UpdateDrips()
{
  const TVector4 vDirection = AGateCrashRules::DirectionOf(m_oGame.m_fGateAngle);
  // The side: the gate's direction turned about y by -(its way) x pi/2,
  // which is the way its tip goes; the drips hang a little behind it.
  const TVector4 vSide = AGateCrashRules::DirectionOf(m_oGame.m_fGateAngle + AGateCrashRules::GetGateDirection(m_oGame) * 1.5707964f);
  // The point lies 3.9 along the gate and 0.1 against its motion. With direction (1, 0, 0) and
  // side (0, 0, 1) it is the pivot plus (3.9, -0.2, -0.1).
  const TVector4 vDrip(m_vPivot.x + vDirection.x * 3.9f - vSide.x * 0.1f, m_vPivot.y - 0.2f, m_vPivot.z + vDirection.z * 3.9f - vSide.z * 0.1f, 1.0f);
  AEffectService& rEffects = AEffectService::Get();
  const char* const aszDrips[2] = {"waterdrip", "waterdripmud"};
  for (TINT32 i = 0; i < 2; i++)
  {
    // Effects are made on the first call that finds an empty entry, already at the right point,
    // and moved on later calls. A failed creation leaves the entry null and is tried again next
    // time.
    if (!m_apDrips[i])
    {
      m_apDrips[i] = rEffects.CreateEffect(rEffects.FindEffectType(aszDrips[i]), vDrip, TVector4(0.0f, 1.0f, 0.0f, 0.0f));
      if (m_apDrips[i])
        GetScene().Add(m_apDrips[i], [](void* a_pAny) { AEffectService::Get().DestroyEffect(static_cast<AParticleEffect*>(a_pAny)); });
      continue;
    }
    TMatrix44& rMatrix = rEffects.GetEffectMatrix(m_apDrips[i]);
    rMatrix.LookAtDirection(vSide, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
    rMatrix.SetTranslation(vDrip);
  }
  // The ambient loop follows the drips once UpdatePreStart has started it; -1 means no cue yet.
  if (m_iAmbientCue != -1)
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->SetCuePosition(m_iAmbientCue, vDrip);
}

// The intro

void AGateCrashMinigameState::Pause()
{
  // Cleared so that a later OnPreStart no longer hides the scene.
  m_bPreStartPending = TFALSE;
  AMiniGameState::Pause();
}

void AGateCrashMinigameState::ShowScene(TBOOL a_bShown)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (AUnit* pUnit : m_apUnits)
    if (pUnit && pUnits) pUnits->SetUnitActive(pUnit, a_bShown);
  for (AAnimatableObject* pSpectator : m_apSpectators)
    if (pSpectator) pSpectator->SetVisible(a_bShown, TTRUE);
  // Hidden, the server's controllers stop; shown, they place and animate him.
  if (AAnimatableObject* pServer = GetObject(0)) pServer->SetAnimControllersDisabled(!a_bShown);
  // The charity actors are created on the pick-up level alone, hence the test.
  if (m_oGame.m_bPickupLevel) SetCharityActorsSkeletonUpdating(a_bShown);
}

void AGateCrashMinigameState::OnPreStart()
{
  if (m_bPreStartPending) ShowScene(TFALSE);
}

void AGateCrashMinigameState::OnPause()
{
  // Undoes the hiding done by OnPreStart, before the half-second fade from black uncovers the
  // view.
  ShowScene(TTRUE);
  AEffectService::Get().StartScreenFade(0xFF000000u, 0x00000000u, 0.5f);
  AMiniGameState::OnPause();
}

void AGateCrashMinigameState::UpdatePreStart(TFLOAT a_fDeltaTime)
{
  // True on the first call after insertion; adding the frame time below then closes the block.
  if (m_fPreStartTimer == 0.0f)
  {
    // For a pivot at (10, 0, 20) the camera goes to (1.7, -3.4, 20) and looks back at the pivot.
    m_vCameraPoint = TVector4(m_vPivot.x - 8.3f, m_vPivot.y - 3.4f, m_vPivot.z, 1.0f);
    ACameraManager* pCameras = ACameraManager::GetSingleton();
    if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL) pCamera->LookAt(m_vCameraPoint, m_vPivot);
    for (TINT32 i = 0; i < AGateCrashGame::NUM_PLAYERS; i++) Play(i, i == m_oGame.m_iServer ? "ms_serve_idle" : "idle_lp");
    // The handle is kept so that UpdateDrips can move the sound and OnGameRemoval can stop it.
    m_iAmbientCue = ASoundService::Get().PlayCueAtPositionEx(CUE_AMBIENT, m_vPivot, 1.0f, TTRUE, 0.0f, -1);
    GetSession().LoadAmbientSounds("Data/Sound/Mudjump.kvz");
  }
  m_fPreStartTimer += a_fDeltaTime;
}

void AGateCrashMinigameState::OnStartHudFinished()
{
  AMiniGameState::OnStartHudFinished();
  for (TINT32 i = 0; i < AGateCrashGame::NUM_PLAYERS; i++)
  {
    // Presses made during the start display are dropped, so they do not count as a jump or kick
    // when play begins.
    m_oGame.m_aPlayers[i].m_bJumpPressed = TFALSE;
    m_oGame.m_aPlayers[i].m_bActionPressed = TFALSE;
    m_aLives[i].SetVisible(TTRUE);
  }
  if (m_oGame.m_bPickupLevel)
  {
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    // Starts from the total stored in the main profile, or 0 without a profile manager.
    GetPickUpHud().SetCount(pProfiles ? pProfiles->GetMainProfile()->GetMiniGamePickups() : 0);
    GetPickUpHud().SetHidden(TFALSE);
  }
  m_oGame.m_fMinimumSpeed = AGateCrashRules::START_MINIMUM_SPEED;
}

// Removal: what the scene does not release itself.

void AGateCrashMinigameState::OnGameRemoval()
{
  if (AInputHandler* pInput = AInputHandler::GetSingleton())
  {
    pInput->StopAllRumbles();
    if (pInput->GetMainController()) pInput->StopRumble(pInput->GetMainController());
  }
  // The listeners call back into this state, so they are disconnected before the base class takes
  // the game down.
  m_oServeListener.Disconnect();
  m_bServing = TFALSE;
  for (TGenericListener& rListener : m_aImpactListeners) rListener.Disconnect();
  m_oFloats.Destroy();
  for (AGUI2LifeHud& rLives : m_aLives) rLives.Destroy();
  ASoundService::Get().StopCue(m_iAmbientCue);
  ASoundService::Get().StopCue(m_iSwishCue);
  AMiniGameState::OnGameRemoval();
  // The pointers are cleared after the base removal. The drips depend on it in a replay:
  // UpdateDrips creates an effect only for a null entry and would otherwise use the old pointer.
  for (AUnit*& rpUnit : m_apUnits) rpUnit = TNULL;
  for (AAnimatableObject*& rpObject : m_apSpectators) rpObject = TNULL;
  for (AAnimatableObject*& rpObject : m_apPickups) rpObject = TNULL;
  for (AParticleEffect*& rpDrip : m_apDrips) rpDrip = TNULL;
  m_pGate = TNULL;
  // Comes after the base removal, so units marked for deletion by then are deleted here, before
  // the renderer flushes its dying resources.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DeleteMarkedUnits();
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
}

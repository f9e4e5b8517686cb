// The veggie-patch defender's set-up and teardown: the level's section,
// the data, the networks, the player, the plots and veggies, the fence
// sections, the thieves, the snipers' perches and the HUD; the intro, win
// and lose sequences; the camera; and what removal releases.
#include <string.h>

#include <algorithm>
#include <initializer_list>

#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "FX/AGameTimeFXManager.h"
#include "FX/AMilkParticleManager.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/AGUI2Timer.h"
#include "GUI/T2GUIFontManager.h"
#include "Services/AGameLoaderService.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderGame.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Services/AGameMode.h"
#include "Services/ASoundService.h"
#include "Sound/AAmbientSoundManager.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AWindmillHelper.h"
#include "Units/MiniGameUnits/AVeggiePatchThief.h"
#include "Units/MiniGameUnits/AVeggiePatchVeggie.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;
using SetupVeggieThief = AVeggiePatchThief;

namespace {

// Indexed by kind. Kind 0 has no unit type, because its plots get sprout models and do not reach
// Spawn.
constexpr const char* kVeggieTypes[AVeggiePatchData::NUM_KINDS] = {TNULL, "vpd_carrot", "vpd_melon", "vpd_cabbage", "vpd_pumpkin"};
// OnInsertion looks for this fence by name and keeps its index; OnPreStart hides that section's
// model and OnPause shows it again.
constexpr const char* kVeggieSpecialSection = "fncveg01_17";
const TVector4 kVeggieOrigin(0.0f, 0.0f, 0.0f, 1.0f);

void VeggieReleaseModel(void* a_pModel)
{
  if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(static_cast<AModelInstance*>(a_pModel));
}

}  // namespace

TBOOL AVeggiePatchDefenderGame::LoadData()
{
  return m_oData.Load(m_iLevel);
}

// The scene takes each unit made here, so callers keep plain pointers and must not destroy them.
// Null comes back without a unit manager or when the spawn fails.
AUnit* AVeggiePatchDefenderGame::Spawn(const char* a_szType, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pUnit = pUnits ? pUnits->SpawnUnitByNameAt(a_szType, a_rPosition, a_rDirection) : TNULL;
  if (pUnit) GetScene().AddUnit(pUnit);
  return pUnit;
}

// Insertion

void AVeggiePatchDefenderGame::OnInsertion()
{
  // The order below matters: the data feeds the plots, fences and time limit, the player must
  // exist before the camera can follow him, and the plots give the count the HUD shows.
  SetInputMapIfKnown("AVeggiePatchDefenderGame");
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  m_iLevel = pMiniGames ? pMiniGames->GetLevelIndex() : 0;
  m_iEndPhase = 0;
  m_fTimeUpFor = 0.0f;
  m_bResultsShown = TFALSE;
  GetSession().SetFarPlane(800.0f);
  m_oMiniMap.Reset();
  AGUI2MiniMap::ScreenRect oScreen = {0, 0, TINT32(GetHudLayer().GetWidth()), TINT32(GetHudLayer().GetHeight())};
  // Two world points and the map points that belong to them. Between A and B, x goes by -14.97 in
  // the world and by -152 on the map, about 10 map units to one of the world; the pairs must be
  // changed together.
  const TVector4 vWorldA(49.06f, 0.0f, 82.62f, 1.0f), vWorldB(34.09f, 0.0f, 98.73f, 1.0f);
  const TVector2 vMapA(403.0f, 321.0f), vMapB(251.0f, 163.0f);
  m_oMiniMap.Create("Map_Veggie_Patch", 0.3f, 0.3f, oScreen, &vWorldA, &vMapA, &vWorldB, &vMapB, TTRUE, TNULL, TTRUE, 50);
  m_oMiniMap.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(6));
  GetHudLayer().AddChildTail(m_oMiniMap);
  m_oMiniMap.SetZoom(0.5f);
  m_bLoaded = LoadData();
  // Without data nothing below can be built. The base class is still told of the insertion, and
  // m_bLoaded keeps OnStartHudFinished and Pause from starting play.
  if (!m_bLoaded)
  {
    TUtil::Log(TUtil::LogType_Warning, "AVeggiePatchDefenderGame: no game data, the game is left\n");
    AGameLoaderService::Get().LeaveMiniGame(TFALSE);
    AMiniGameState::OnInsertion();
    return;
  }
  // If the data has no such block, the values already in oThiefParams stay in use.
  if (const AVeggiePatchThiefParams* pParams = m_oData.GetThiefParams()) oThiefParams = *pParams;
  if (const AVeggiePatchThiefAnimData* pAnim = m_oData.GetThiefAnimData())
    for (TINT32 i = 0; i < 4; i++) afThiefAnimSpeeds[i] = pAnim->afSpeeds[i];
  if (AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton())
  {
    // Both networks are kept because a thief changes from one to the other at a fence:
    // UpdateSection puts him on pInside on the way in and on pOutside on the way out.
    pOutside = pNetworks->LoadNetwork(TPString8("veggie_outside"));
    pInside = pNetworks->LoadNetwork(TPString8("veggie"));
    // The player walks the patch.
    if (pInside) pNetworks->SetCurrentNetwork(TPString8("veggie"));
  }
  m_oPowerUps.FreeAll();
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) m_oPowerUps.CreateFromLocators(pTerrain->GetLocatorList());
  SetUpPlayer();
  SetUpCamera();
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton())
  {
    pProjectiles->CreatePool(10, 2);
    pProjectiles->CreatePool(250, 1);
    pProjectiles->CreatePool(10, 3);
  }
  // Created if there is none yet; OnGameRemoval deletes whichever one exists then.
  if (!AMilkParticleManager::GetSingleton()) AMilkParticleManager::Create("Data/MilkParticles/SimMilk.kvz");
  CreatePlots();
  const AVeggiePatchFence* pFences = m_oData.GetFences();
  // Gates are numbered by opening sections alone. If sections 0, 3 and 7 have a delay of 0 or
  // more, they get gates 0, 1 and 2; iGate leads from section to gate and m_aiOpening back again.
  for (TINT32 j = 0; pFences && j < NUM_SECTIONS; j++)
  {
    char acName[sizeof(AVeggiePatchFence::acName) + 1];
    AVeggiePatchDefenderData::CopyFenceName(pFences[j], acName);
    if (strcmp(acName, kVeggieSpecialSection) == 0) m_iSpecialSection = j;
    SetUpSection(j, &pFences[j]);
    if (pFences[j].iDelay < 0) continue;
    m_aSections[j].iGate = m_iNumOpening;
    AVeggiePatchGate& rGate = m_aGates[m_iNumOpening];
    // Copied from the points SetUpSection worked out, so that call has to come first.
    rGate.vInsidePoint = m_aSections[j].vClimb;
    rGate.vOutsidePoint = m_aSections[j].vOutside;
    rGate.vWaitPoint = m_aSections[j].vOutside;
    // Ready to be opened at once.
    rGate.iClosedCount = m_aSections[j].iBlocking = 0;
    m_aiOpening[m_iNumOpening++] = j;
  }
  // Made known once the gates are filled and before any thief exists who could ask for one.
  pGates = m_aGates;
  iGateCount = m_iNumOpening;
  CreateFixedModels();
  ReadSnipers();
  CreateThieves();
  // The row is read without a test, which the early return for missing data allows.
  SetTimeLimit(m_oData.GetRow()->fDuration);
  m_oPrompt.Add();
  SetUpHud();
  SetUpSky();
  // Loaded ahead of time, so that Pause can start it by name.
  if (ASSeqController* pSequences = ASSeqController::GetSingleton()) pSequences->LoadSequence("SSVEG_Intro.tso", kVeggieOrigin);
  AMiniGameState::OnInsertion();
}

void AVeggiePatchDefenderGame::SetUpPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(1) : TNULL;
  if (pSet)
  {
    if (pPlayers->GetCurrentPlayerSet() != pSet) pPlayers->SetCurrentPlayerSet(1);
    // Emptied before the player is added, so a second set-up does not enter him twice.
    pSet->Reset();
    pSet->AddHumanPlayer(AGameMode::GetMainController(), -1);
  }
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // A player from an earlier call is kept; the block makes, textures and enters a new one only
  // when there is none.
  if (!m_pPlayer)
  {
    // No stamina is used up during the game; OnGameRemoval sets the speed to 0.8 again.
    if (pProfiles) pProfiles->GetMainProfile()->SetStaminaWasteSpeed(0.0f);
    // Genders 0 and 1 are passed on as they are; 2, or no profile manager, becomes 0.
    const TINT32 iGender = pProfiles && pProfiles->GetMainGender() != 2 ? pProfiles->GetMainGender() : 0;
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8("player_veggie"),
                                                    AUnitSpawnParams(kVeggieOrigin, TVector4(0.0f, 0.0f, 1.0f, 0.0f), 0, iGender, -1, TTRUE))
                          : TNULL;
    // The class is tested before the cast. A unit of another class is destroyed here directly, as
    // the scene does not have it yet.
    if (pUnit && !pUnit->IsA(&TGetClass(AUnitPlayer)))
    {
      pUnits->DestroyUnit(pUnit);
      pUnit = TNULL;
    }
    m_pPlayer = static_cast<AUnitPlayer*>(pUnit);
    if (!m_pPlayer) return;
    GetScene().AddUnit(m_pPlayer);
    if (pProfiles) m_pPlayer->ApplyTextureSwap(pProfiles->GetMainCostume(), TTRUE);
    if (pSet) pSet->SetPlayerUnit(m_pPlayer, 0);
  }
  pPlayerUnit = m_pPlayer;
  ArmPlayer();
  m_pControl = m_pPlayer->GetComponent<ASimplePlayerControlComponent>();
  if (m_pControl)
  {
    // He stands still until OnStartHudFinished switches movement on through SetPlayerControls.
    m_pControl->SetMovementEnabled(TFALSE);
    m_pControl->SetActionInput(TFALSE);
  }
  if (ASteer* pSteer = m_pPlayer->GetSteer(); pSteer && pSteer->IsA(&TGetClass(APlayerSteer)))
    static_cast<APlayerSteer*>(pSteer)->WarpToGoalNamed(TPString8("goal_spawn"), TFALSE, TTRUE);
  // Comes after the warp, so the map's icon and centre start from the spawn goal and not from the
  // origin where he was made.
  if (m_pPlayer->GetSteer())
  {
    m_oMiniMap.AddIconOfType(m_pPlayer->GetSteer()->GetPositionRef(), m_pPlayer->GetSteer()->GetFacingRef(), 0, 4, 0.1f);
    m_oMiniMap.SetCentre(m_pPlayer->GetSteer()->GetPositionRef(), m_pPlayer->GetSteer()->GetFacingRef());
  }
  m_pPlayer->SetStateBit5(TFALSE);
  m_pPlayer->SetStateBit6(TTRUE);
}

void AVeggiePatchDefenderGame::SetUpCamera()
{
  // Runs at insertion and again at each activation, so every step has to bear repeating.
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras) return;
  if (pCameras->GetCurrentCameraHelper() != pCameras->GetSplitscreenCameraHelper(1)) pCameras->SetSplitscreenCameraHelper(1);
  GetSession().TakeCameraHelpers(AMiniGameSession::CAMERA_RESET_TARGETS | AMiniGameSession::CAMERA_DETACH_SPLITSCREEN);
  if (ACameraHelper* pHelper = pCameras->GetSplitscreenCameraHelper(1); pHelper && m_pPlayer) pHelper->SetTargetUnit(m_pPlayer);
  AGTAStyleCameraHelper* pChase = AGTAStyleCameraHelper::GetSplitscreenChase();
  if (!pChase) return;
  // Kept from the first set-up; removal puts it back.
  if (!m_bCameraSaved) m_oSavedCamera = pChase->GetTuning();
  m_bCameraSaved = TTRUE;
  AGTAStyleCameraHelper::Tuning oTuning = pChase->GetTuning();
  oTuning.fMaxPitchDefault = oTuning.fMaxPitch = CAMERA_MAX_PITCH;
  oTuning.fDistance = CAMERA_DISTANCE;
  pChase->SetTuning(oTuning);
}

void AVeggiePatchDefenderGame::SetUpSky()
{
  AGameTimeFXManager* pTimeFX = AGameTimeFXManager::GetSingleton();
  const AGameTimeFX* pStart = pTimeFX ? pTimeFX->GetSettings(0, 2) : TNULL;
  const AGameTimeFX* pEnd = pTimeFX ? pTimeFX->GetSettings(0, 3) : TNULL;
  // Both settings are needed; if either is missing the lighting is left as it is.
  if (!pStart || !pEnd) return;
  m_oSkyStart = *pStart;
  m_oSkyEnd = *pEnd;
  // The session gets the address of a member, so the override must be undone while this game
  // exists; OnGameRemoval does so with Undo.
  GetSession().OverrideLighting(&m_oSkyStart);
}

// While the game is the current state its prompt also answers the HUD's
// bit 0.
void AVeggiePatchDefenderGame::OnActivate()
{
  SetUpCamera();
  AHudElement& rPrompt = m_oPrompt.GetElement();
  rPrompt.SetDisplayMask(rPrompt.GetDisplayMask() | PROMPT_MASK_BIT);
  AMiniGameState::OnActivate();
}

void AVeggiePatchDefenderGame::OnDeactivate()
{
  AHudElement& rPrompt = m_oPrompt.GetElement();
  // Takes back just the bit OnActivate added and leaves the rest of the mask alone.
  rPrompt.SetDisplayMask(rPrompt.GetDisplayMask() & ~PROMPT_MASK_BIT);
  AMiniGameState::OnDeactivate();
}

// Every locator of a kind is a plot; kind 0 grows sprouts, kinds 1 to 4
// their veggie. Half the locators count as the veggies to defend.
void AVeggiePatchDefenderGame::CreatePlots()
{
  iTotal = 0;
  TINT32 aiCounts[NUM_KINDS] = {};
  for (TINT32 i = 0; i < NUM_KINDS; i++) aiCounts[i] = m_oData.GetLocatorCount(i);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // At least one slot, so a level without sprouts still has a valid array.
  m_ppSprouts = new AModelInstance*[aiCounts[0] > 0 ? aiCounts[0] : 1];
  for (TINT32 iKind = 0; iKind < NUM_KINDS; iKind++)
  {
    const TINT32 n = aiCounts[iKind];
    aiPlotCount[iKind] = n;
    // A kind without locators keeps its count and gets no plot array, so the count has to be read
    // before the array is used.
    if (n <= 0) continue;
    apPlots[iKind] = new AVeggiePatchPlot[n];
    const AVeggiePatchLocatorEntry* pEntries = m_oData.GetLocators(iKind);
    for (TINT32 j = 0; j < n; j++)
    {
      AVeggiePatchPlot& rPlot = apPlots[iKind][j];
      const char* szName = pEntries[j].pName.Get();
      rPlot.mTransform = TMatrix44::IDENTITY;
      // A plot whose locator is not found keeps the identity transform and so lies at the origin.
      if (pTerrain && szName && pTerrain->FindLocator(szName)) pTerrain->GetLocatorTransform(szName, rPlot.mTransform);
      rPlot.vPosition = rPlot.mTransform.GetTranslation();
      rPlot.vPosition.w = 1.0f;
      if (iKind == 0)
      {
        AModelRepos* pRepos = AModelRepos::GetSingleton();
        AModelInstance* pSprout = pRepos ? pRepos->InstantiateNewModel(TPString8("data\\models\\sprout"), TNULL) : TNULL;
        // A sprout that could not be made is skipped, and since m_iNumSprouts grows only with a
        // real one, the array has no gaps.
        if (!pSprout) continue;
        GetScene().Add(pSprout, VeggieReleaseModel);
        pSprout->SetTransform(rPlot.mTransform);
        pSprout->SetVisible(TTRUE);
        m_ppSprouts[m_iNumSprouts++] = pSprout;
        continue;
      }
      AUnit* pUnit = Spawn(kVeggieTypes[iKind], rPlot.vPosition, TVector4(1.0f, 0.0f, 0.0f, 0.0f));
      if (!pUnit || !pUnit->IsA(&TGetClass(AVeggiePatchVeggie))) continue;
      if (m_aiNumVeggies[LIST_PLANTED] < MAX_VEGGIES) m_appVeggies[LIST_PLANTED][m_aiNumVeggies[LIST_PLANTED]++] = pUnit;
      // The veggie gets the address of its plot, so the plot array must stay where it is while the
      // veggie lives.
      static_cast<AVeggiePatchVeggie*>(pUnit)->Plant(&rPlot, this);
    }
  }
  iTotal = AVeggiePatchDefenderRules::GetVeggiesTotal(aiCounts);
  iLost = 0;
  // Nothing is lost yet, so the text is the full total; with 12 to defend it reads "12".
  T2String16::Format(awszRemaining, REMAINING_TEXT_SIZE, u"%d", iTotal - iLost);
}

void AVeggiePatchDefenderGame::ReadSnipers()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  for (TINT32 i = 0; i < AVeggiePatchDefenderRules::NUM_SNIPER_POSITIONS; i++)
  {
    char acName[16];
    // Locators are numbered from 1, the array from 0: index 0 reads "sniper01".
    T2String8::Format(acName, sizeof(acName), "sniper%02d", int(i + 1));
    // Defaults for a perch without a locator: the origin, facing +z.
    m_avSniperPositions[i] = kVeggieOrigin;
    m_avSniperFacings[i] = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
    if (pTerrain && pTerrain->FindLocator(acName)) pTerrain->GetLocatorPosAndDir(acName, m_avSniperPositions[i], m_avSniperFacings[i]);
  }
}

void AVeggiePatchDefenderGame::CreateThieves()
{
  // All thieves are made now, hidden, and wait in m_apWaiting, so starting a wave does not have to
  // spawn units.
  for (TINT32 i = 0; i < NUM_THIEVES; i++)
  {
    AUnit* pUnit = Spawn("veggie_raccoon", kVeggieOrigin, TVector4(1.0f, 0.0f, 0.0f, 0.0f));
    // A failed or wrong unit is left out, so m_iNumWaiting can end below NUM_THIEVES; use the
    // count and not the constant when walking the list.
    if (!pUnit || !pUnit->IsA(&TGetClass(SetupVeggieThief))) continue;
    SetupVeggieThief* pThief = static_cast<SetupVeggieThief*>(pUnit);
    pThief->SetStateBit5(TTRUE);
    pThief->SetStateBit6(TFALSE);
    pThief->SetVisible(TFALSE);
    // Gives the thief access to the patch, whose gates and networks he needs to get in and out.
    pThief->SetPatch(this);
    AWindmillHelper::SetFadeDistances(pThief->GetModelInstance(), 400.0f, 800.0f);
    // Parked: it stands still until a wave sends it in.
    if (pThief->GetSteer() && !pThief->GetSteer()->IsA(&TGetClass(AStationarySteer))) pThief->SetSteerType(&TGetClass(AStationarySteer));
    m_apWaiting[m_iNumWaiting++] = pThief;
  }
}

void AVeggiePatchDefenderGame::SetUpHud()
{
  m_oMiniMap.SetColours(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
  m_oMiniMap.Show();
  m_oWaveWarning.SetAttachment(T2GUIATTACHMENT(1), T2GUIATTACHMENT(1));
  if (T2GUITextureSection* pWarning = AGUI2Sections::Find("Raccoon_Warning")) m_oWaveWarning.SetImage(pWarning, 0.5f);
  m_oWaveWarning.SetShown(TFALSE);
  m_oWaveWarning.SetOption(1, TTRUE);
  // An element already in the layer is not added again, so the set-up can be repeated.
  if (!m_oWaveWarning.IsLinked()) GetHudLayer().AddChildTail(m_oWaveWarning);
  m_oLives.Create(&GetHudLayer(), TNULL, 8, "Score_Wood_Thin", T2GUIATTACHMENT(8), T2GUIATTACHMENT(8), 1.0f, TFALSE);
}

// The milk bar on wood right of the HUD's timer, and the veggies left on
// wood beside their icon.
void AVeggiePatchDefenderGame::LayOutHud()
{
  // Laid out from the timer's own size, so this runs once the start HUD has finished. Every add is
  // guarded by IsLinked, which makes a second call harmless to the element tree.
  AGUI2Timer& rTimer = GetTimeLeftHud().GetTimer();
  m_oAmmoBar.Create(32.5f, 1.625f, 0.3f);
  m_oAmmoBar.SetAttachment(T2GUIATTACHMENT(3), T2GUIATTACHMENT(3));
  // Moved right by the timer's width, so the bar begins where the timer ends.
  m_oAmmoBar.SetTranslation(rTimer.GetWidth(), 0.0f);
  if (!m_oAmmoBar.IsLinked()) m_oTimerWood.AddChildTail(m_oAmmoBar);
  AGUI2Sections::Apply(m_oTimerWood, AGUI2Sections::Find("Score_Wood_Thin"));
  // Wide enough for bar and timer plus 26 for the margins: a bar of 200 and a timer of 90 give
  // 316. The height is its own and is read after the image has been applied.
  m_oTimerWood.SetDimensions(m_oAmmoBar.GetWidth() + rTimer.GetWidth() + 26.0f, m_oTimerWood.GetHeight());
  m_oTimerWood.SetAttachment(T2GUIATTACHMENT(3), T2GUIATTACHMENT(3));
  m_oTimerWood.SetTranslation(10.0f, 0.0f);
  m_oTimerPanel.SetDimensions(m_oTimerWood.GetWidth(), rTimer.GetHeight());
  m_oTimerPanel.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  if (!m_oTimerWood.IsLinked()) m_oTimerPanel.AddChildTail(m_oTimerWood);
  if (!m_oTimerPanel.IsLinked()) GetHudLayer().AddChildTail(m_oTimerPanel);
  AGUI2Sections::Apply(m_oVeggieWood, AGUI2Sections::Find("Score_Wood_Thin"));
  m_oVeggieWood.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  AGUI2Sections::Apply(m_oVeggieIcon, AGUI2Sections::Find("veggies"));
  m_oVeggieIcon.SetAttachment(T2GUIATTACHMENT(5), T2GUIATTACHMENT(5));
  m_oVeggiePanel.SetAttachment(T2GUIATTACHMENT(2), T2GUIATTACHMENT(2));
  if (!m_oVeggieWood.IsLinked()) m_oVeggiePanel.AddChildTail(m_oVeggieWood);
  if (!m_oVeggieIcon.IsLinked()) m_oVeggiePanel.AddChildTail(m_oVeggieIcon);
  T2String16::Format(awszRemaining, REMAINING_TEXT_SIZE, u"%d", iTotal - iLost);
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  // The text is formatted first because its width sets the box; without the font the width is 0.
  m_oVeggieCount.Create(pFont, pFont ? pFont->GetTextWidth(awszRemaining, 1.0f) : 0.0f);
  m_oVeggieCount.SetText(awszRemaining);
  m_oVeggieCount.SetAttachment(T2GUIATTACHMENT(3), T2GUIATTACHMENT(3));
  m_oVeggieCount.SetTranslation(10.0f, 0.0f);
  // As high as the tallest of the wood, the icon and the count: the panel
  // hangs from the top of the screen and its pieces are centred on it.
  m_oVeggiePanel.SetDimensions(m_oVeggieWood.GetWidth(),
                               std::max({m_oVeggieWood.GetHeight(), m_oVeggieIcon.GetHeight(), m_oVeggieCount.GetHeight()}));
  if (!m_oVeggieCount.IsLinked()) m_oVeggiePanel.AddChildTail(m_oVeggieCount);
  if (!m_oVeggiePanel.IsLinked()) GetHudLayer().AddChildTail(m_oVeggiePanel);
}

// The panels' pieces leave their parents, bar first, panel last.
void AVeggiePatchDefenderGame::DetachHud()
{
  // These elements are members of this game, so they have to leave the HUD layer before the game
  // is destroyed. Those not linked, as when play did not start, are skipped.
  for (T2GUIElement* pElement : std::initializer_list<T2GUIElement*>{&m_oAmmoBar, &m_oTimerWood, &m_oTimerPanel, &m_oVeggieCount, &m_oVeggieWood,
                                                                      &m_oVeggieIcon, &m_oVeggiePanel, &m_oWaveWarning})
    if (pElement->IsLinked()) pElement->RemoveSelf();
}

// Start, pause and the sequences

void AVeggiePatchDefenderGame::OnStartHudFinished()
{
  // The base class goes first, even without data; then play begins: the HUD is laid out, the milk
  // filled up, the controls returned, the counters reset and the first wave started.
  AMiniGameState::OnStartHudFinished();
  if (!m_bLoaded) return;
  LayOutHud();
  GetHUDParams().SetFlags(HUD_FLAGS_PLAY);
  GetTimeLeftHud().SetHidden(TFALSE);
  AProjectileLauncher* pLauncher = m_pPlayer ? m_pPlayer->GetActiveLauncher() : TNULL;
  if (ALaunchAmmo* pAmmo = pLauncher ? pLauncher->GetAmmo() : TNULL) pAmmo->SetAmount(pAmmo->GetMaxAmount());
  SetPlayerControls(TTRUE);
  if (m_pControl) m_pControl->SetInputEnabled(TTRUE);
  // The counters and lives are set before StartWave, so the first wave begins with fresh values.
  m_iThrown = m_iClimbed = 0;
  iKnockOuts = 0;
  m_iLives = m_oData.GetRow()->iLives;
  m_oLives.SetLives(m_iLives);
  m_bDefeatPlayed = TFALSE;
  m_bPlayStarted = TTRUE;
  StartWave(0);
  m_iEndPhase = 0;
  iPhase = 0;
}

void AVeggiePatchDefenderGame::Pause()
{
  // The intro sequence is started here, and only when the data was loaded, since OnInsertion
  // leaves before loading it otherwise.
  if (m_bLoaded) PlaySequence("SSVEG_Intro");
}

void AVeggiePatchDefenderGame::OnPreStart()
{
  // Clears the view for the sequence: arrows, the special fence section and the player are hidden,
  // and OnPause brings back the section, the player and the arrow rendering.
  m_bRenderArrows = TFALSE;
  m_oTargetArrows.SetEnabled(TFALSE);
  // The index is negative when no fence had the special name, and the model is null when it could
  // not be made; both are possible.
  if (m_iSpecialSection >= 0 && m_aSections[m_iSpecialSection].pModel) m_aSections[m_iSpecialSection].pModel->SetVisible(TFALSE);
  ShowPlayerUnit(m_pPlayer, TFALSE);
}

void AVeggiePatchDefenderGame::OnPause()
{
  m_bRenderArrows = TTRUE;
  if (m_iSpecialSection >= 0 && m_aSections[m_iSpecialSection].pModel) m_aSections[m_iSpecialSection].pModel->SetVisible(TTRUE);
  ShowPlayerUnit(m_pPlayer, TTRUE);
  AGameState::OnPause();
}

// Removal: the lists let go of the units (the scene's) first.

void AVeggiePatchDefenderGame::OnGameRemoval()
{
  if (AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton()) pAmbient->Unload();
  if (APlayerManager* pPlayers = APlayerManager::GetSingleton(); pPlayers && pPlayers->GetPlayerSet(0)) pPlayers->SetCurrentPlayerSet(0);
  // The tuning goes back only if SetUpCamera saved one; otherwise m_oSavedCamera holds nothing of
  // use.
  if (AGTAStyleCameraHelper* pChase = AGTAStyleCameraHelper::GetSplitscreenChase(); pChase && m_bCameraSaved) pChase->SetTuning(m_oSavedCamera);
  m_bCameraSaved = TFALSE;
  // The sky goes back to the time of day and the camera lets go of the
  // player before the units go.
  GetSession().Undo();
  if (AGameMode::IsStoryMode()) ASoundService::Get().SetMusicEnabled(TTRUE, TFALSE);
  m_oPowerUps.FreeAll();
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetStaminaWasteSpeed(0.8f);
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->DestroyAllPools();
  // Deleting null does nothing, so no test is needed when there is no manager.
  delete AMilkParticleManager::GetSingleton();
  // The counts go to 0 first, so a loop over the lists during the rest of the removal does not
  // reach units that are going away.
  m_iNumWaiting = m_iNumActive = 0;
  for (TINT32& riCount : m_aiNumVeggies) riCount = 0;
  m_iNumSprouts = 0;
  // Section models were not given to the scene, so they are destroyed here, unlike the fixed
  // models, whose pointers DisarmPlayer just drops.
  ReleaseSections();
  // Has to run while m_pPlayer is still set, to take the ammo and the sunglasses off him.
  DisarmPlayer();
  m_oPrompt.Remove();
  m_iPromptLines = 0;
  m_pPlayer = TNULL;
  m_pControl = TNULL;
  pPlayerUnit = pHeldUnit = m_pPickUp = TNULL;
  m_pFenceTarget = TNULL;
  DetachHud();
  // Closed after ReleaseSections, as the sections point to descriptors inside the data until they
  // are reset.
  m_oData.Close();
  // The base class comes last, when this game no longer holds pointers to the player, the thief in
  // hand or a fence section.
  AMiniGameState::OnGameRemoval();
}

// The barn tapper's set-up: the data file, the bar's locators and network
// goals, the models (bartender, customers, mugs, coins, barkeeper, dancer,
// tables, curtain), the HUD, the sequences, activation and teardown.
#include "MiniGame/Tapper/ATapperMiniGameState.h"

#include <stdio.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "GUI/AGUI2ModelRendererScreen.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "Services/AGameLoaderService.h"
#include "Input/AInputHandler.h"
#include "Math/TQuaternion.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMiniGameSceneObjects.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerManager.h"
#include "Render/ARenderer.h"
#include "Render/ASkyDome.h"
#include "Render/ASkyFlares.h"
#include "Render/TRenderInterface.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// The order is that of the effect numbers in ATapperWorld: the constructor looks the types up by
// position and CreateEffect reads them by number, so moving a name here swaps effects.
constexpr const char* kTapperEffectNames[ATapperWorld::NUM_EFFECTS] = {"tappersplash",       "tapperdrip",        "tappersplashdrink",
                                                                       "tappersplashfollow", "tappersplashbreak", "tapperdustpuff"};
// The index is shared with m_apTables and the flags of GetTablesShown. The two "_add" tables have
// to come first because CreateModels hides the first two and shows the rest.
constexpr const char* kTapperTableNames[ATapperGame::NUM_TABLES] = {"tp_table3_add", "tp_table4_add", "tp_table3_sub", "tp_table4_sub"};

// The format takes one number: "player_tap%d" with 2 gives "player_tap2", "splash%02d" with 3
// gives "splash03". A missing locator reads as the origin, which a caller cannot tell from a
// locator that stands there.
TVector4 TapperLocator(const char* a_szFormat, TINT32 a_iNumber)
{
  char acName[32];
  snprintf(acName, sizeof(acName), a_szFormat, int(a_iNumber));
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain && pTerrain->FindLocator(acName) ? pTerrain->GetLocatorPos(acName) : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

AInteriorNetwork* TapperNetwork()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  return pNetworks ? pNetworks->GetNetwork() : TNULL;
}

}  // namespace

// Ties the rules to their data and to this scene; the data itself is read in OnInsertion. Effect
// types are looked up once here, and CreateEffect skips those below 0.
ATapperMiniGameState::ATapperMiniGameState()
{
  m_oGame.m_pData = &m_oData;
  m_oGame.m_pWorld = this;
  SetInputMapIfKnown("ATapperMiniGameState");
  AEffectService& rEffects = AEffectService::Get();
  for (TINT32 i = 0; i < NUM_EFFECTS; i++) m_aiEffectTypes[i] = rEffects.FindEffectType(kTapperEffectNames[i]);
}

// After OnGameRemoval this finds the curtain and the screen pointer null and does nothing; it
// counts when the state is deleted without a removal.
ATapperMiniGameState::~ATapperMiniGameState()
{
  ReleaseCurtainScreen();
}

TBOOL ATapperMiniGameState::LoadData()
{
  return m_oData.Load();
}

// Insertion

void ATapperMiniGameState::OnInsertion()
{
  SetPlayerFloatsShown(TFALSE);
  AMiniGameState::OnInsertion();
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  const TINT32 iVariant = pMiniGames ? pMiniGames->GetLevelIndex() : 0;
  // Held to 0..3: -1 becomes 0 and 7 becomes 3.
  m_oGame.m_iVariant = iVariant < 0 ? 0 : iVariant > 3 ? 3 : iVariant;
  m_bDataLoaded = LoadData();
  // Handle 0 names no rumble: whatever runs on the pad runs on.
  if (AInputHandler* pInput = AInputHandler::GetSingleton()) pInput->RemoveRumble(0, pInput->GetMainController());
  GetTimeLeftHud().SetHidden(TTRUE);
  SetTimeLimit(ATapperGame::TIME_LIMIT);
  if (!m_bDataLoaded)
  {
    // Every number of the game is the file's: without it the game does not
    // start, and is left as it is made.
    TUtil::Log(TUtil::LogType_Error, "ATapperMiniGameState: no tuning from \"%s\": the game does not start\n", ATapperData::FILE_NAME);
    AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_SCENE_LEAVE, TFALSE));
    // Nothing below has run, so the models are null and the scene calls on them do nothing.
    // OnPause tests m_bDataLoaded as well and starts no level.
    return;
  }
  m_oGame.m_iNumHumans = GetNumHumanPlayers();
  APlayerManager* pPlayerManager = APlayerManager::GetSingleton();
  if (const APlayerSet* pSet = pPlayerManager ? pPlayerManager->GetCurrentPlayerSet() : TNULL)
    for (TINT32 i = 0; i < m_oGame.m_iNumHumans && i < ATapperGame::MAX_PLAYERS; i++) m_oGame.m_aPlayers[i].m_iTeam = TINT32(pSet->GetPlayerTeam(i));
  // The loader has set the game's terrain already: this only selects it.
  AGameLoaderService::Get().SetTerrain(TERRAIN, TFALSE, TTRUE);
  GetHUDParams().SetFlags(0x1012);
  if (APlayerManager* pPlayers = APlayerManager::GetSingleton()) pPlayers->ResetPlayerIterator();
  // The order matters. SetUpNetwork falls back on the enemy end points and CreateDancer stands at
  // a dancer start, both read by ReadLocators. StartGame and the resets act through this scene, so
  // the models have to exist by then.
  ReadLocators();
  SetUpNetwork();
  CreateModels();
  BuildHud();
  CreateCurtain();
  ATapperRules::StartGame(m_oGame);
  ATapperRules::ResetMugs(m_oGame);
  ATapperRules::ResetBartender(m_oGame);
  // The row is emptied and then raised by the player's lives, so 3 lives go in as 0 and +3. The
  // count is read after StartGame has set the game up.
  m_oLives.SetLives(0, TFALSE);
  m_oLives.ChangeLives(m_oGame.GetCurrentPlayer().m_iLives);
  GetSession().OverrideLighting("Tapper");
  SetSky(TTRUE);
  if (ASSeqController* pSequences = ASSeqController::GetSingleton()) pSequences->LoadSequence("sstap_intro.tso", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  m_oTitle.Create(T2GUIFontManager::FindFont("Rekord26"), &GetHudLayer(), T2GUIATTACHMENT(1), T2GUIATTACHMENT(1));
  GetPickUpHud().SetCount(0);
  PlaceCamera();
}

void ATapperMiniGameState::ReadLocators()
{
  TapperLanes& rLanes = m_oGame.m_oLanes;
  for (TINT32 l = 1; l <= 4; l++)
  {
    const TINT32 i = l - 1;
    rLanes.m_avTap[i] = TapperLocator("player_tap%d", l);
    rLanes.m_avEnd[i] = TapperLocator("player_end%d", l);
    // The end is pushed 0.25 further from the tap: tap (0, 0, 0) and end (4, 0, 0) give (4.25, 0,
    // 0). The length is tested first because two missing locators both read as the origin, and a
    // zero vector cannot be normalised.
    TVector4 vAway = rLanes.m_avEnd[i] - rLanes.m_avTap[i];
    vAway.w = 0.0f;
    if (vAway.MagnitudeSq() > 0.0f) vAway.Normalise();
    rLanes.m_avEnd[i] += vAway * 0.25f;
    rLanes.m_avEnemyStart[i] = TapperLocator("enemy_start%d", l);
    rLanes.m_avEnemyEnd[i] = TapperLocator("enemy_end%d", l);
    rLanes.m_avBeerStart[i] = TapperLocator("playerbeer_start%d", l);
    rLanes.m_avBeerEnd[i] = TapperLocator("playerbeer_end%d", l);
    rLanes.m_avEmptyStart[i] = TapperLocator("enemybeer_start%d", l);
    rLanes.m_avEmptyEnd[i] = TapperLocator("enemybeer_end%d", l);
    rLanes.m_avDancerStart[i] = TapperLocator("oldtavish_start%d", l);
    rLanes.m_avDancerEnd[i] = TapperLocator("oldtavish_end%d", l);
    rLanes.m_avSplash[i] = TapperLocator("splash%02d", l);
  }
}

void ATapperMiniGameState::SetUpNetwork()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->SetCurrentNetwork(TPString8("tapper")) : TNULL;
  m_oGame.m_iNumDestGoals = pNetwork ? pNetwork->CountGoalsMatching("dest") : 0;
  for (TINT32 l = 1; l <= 4; l++)
  {
    char acName[16];
    snprintf(acName, sizeof(acName), "dest%d", int(l));
    // Without a goal the customers' path ends at the bar.
    m_oGame.m_oLanes.m_avDest[l - 1] = m_oGame.m_oLanes.m_avEnemyEnd[l - 1];
    FindGoal(acName, m_oGame.m_oLanes.m_avDest[l - 1]);
  }
}

// False without a network or a goal of that name, and the position is then left as the caller set
// it; SetUpNetwork relies on this for its fallback and ignores the result.
TBOOL ATapperMiniGameState::FindGoal(const char* a_szName, TVector4& a_rPosition)
{
  AInteriorNetwork* pNetwork = TapperNetwork();
  if (!pNetwork || !pNetwork->HasGoal(TPString8(a_szName))) return TFALSE;
  AInteriorGoal* pGoal = pNetwork->GetRandomGoal(TPString8(a_szName));
  return pGoal && pGoal->GetPosition(a_rPosition);
}

// May return null. Callers store it as it is, since GetModel passes the null on and the scene
// calls skip it.
AAnimatableObject* ATapperMiniGameState::CreateModel(const char* a_szType, TBOOL a_bVisible)
{
  AAnimatableObject* pObject = AMiniGameSceneObjects::Create(GetScene(), a_szType, a_bVisible);
  if (pObject) pObject->SetVisible(a_bVisible, TTRUE);
  return pObject;
}

void ATapperMiniGameState::CreateModels()
{
  CreateBartender();
  CreateCustomers();
  // Both models of a mug share its index; SyncModels shows one or the other, so a mug changes from
  // full to empty without anything being made in play.
  for (TINT32 m = 0; m < ATapperGame::NUM_MUGS; m++)
  {
    m_apFullMugs[m] = CreateModel("tap_drink", TFALSE);
    m_apEmptyMugs[m] = CreateModel("tap_drink_empty", TFALSE);
  }
  m_pSpareGlass = CreateModel("tap_drink_empty", TFALSE);
  for (AAnimatableObject*& rpCoin : m_apCoins) rpCoin = CreateModel("barnbuck", TFALSE);
  CreateBarkeeper();
  CreateDancer();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  for (TINT32 t = 0; t < ATapperGame::NUM_TABLES; t++)
  {
    // Tables 0 and 1 start hidden, 2 and 3 shown, until ShowTables sets them for a level.
    m_apTables[t] = CreateModel(kTapperTableNames[t], t >= 2);
    TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f), vDirection(0.0f, 0.0f, 1.0f, 0.0f);
    if (pTerrain && pTerrain->FindLocator(kTapperTableNames[t])) pTerrain->GetLocatorPosAndDir(kTapperTableNames[t], vPosition, vDirection);
    Place(ACTOR_TABLE, t, vPosition, vDirection);
  }
}

// Beside his locator, facing as its rotation reads; where there is no
// locator he stays at the origin.
void ATapperMiniGameState::CreateBarkeeper()
{
  if (!(m_pBarkeeper = CreateModel("tap_alwyn", TTRUE))) return;
  m_pBarkeeper->SetAnimControllersDisabled(TFALSE);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  AModelInstance* pInstance = m_pBarkeeper->GetModelInstance().Get();
  if (pTerrain && pInstance && pTerrain->FindLocator("alwyn_pos"))
  {
    TVector4 vPosition;
    TQuaternion oRotation;
    pTerrain->GetLocatorPosAndRot("alwyn_pos", vPosition, oRotation);
    pInstance->SetPositionAndDirection(ATapperRules::GetBarkeeperPosition(vPosition, oRotation.AsVector4()), oRotation.AsVector4());
  }
  m_pBarkeeper->QueueAnimation(TPString8("idle_lp"));
}

// Hidden at the first table's start until his first visit.
void ATapperMiniGameState::CreateDancer()
{
  if (!(m_pDancer = CreateModel("tap_oldtavish", TFALSE))) return;
  m_pDancer->SetAnimControllersDisabled(TFALSE);
  Place(ACTOR_DANCER, 0, m_oGame.m_oLanes.m_avDancerStart[0], TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  m_pDancer->QueueAnimation(TPString8("idle_lp"));
  if (AModelInstance* pInstance = m_pDancer->GetModelInstance().Get()) pInstance->DisableSkinHDLighting();
}

void ATapperMiniGameState::BuildHud()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL;
  // Without a main profile the portrait gets an empty picture name and no player name, and the
  // rest of the HUD is built as usual.
  const char* szPicture = pProfile ? pProfile->GetHideTextureName(-1, 2) : TNULL;
  m_oPortrait.Create(szPicture ? szPicture : "", 129);
  m_oPortrait.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  if (pProfile) m_oPortrait.SetName(pProfile->GetName().GetString());
  GetHudLayer().AddChildTail(m_oPortrait);
  m_oPortrait.T2GUIElement::Hide();
  m_oLives.Create(&GetHudLayer(), T2GUIATTACHMENT(2), T2GUIATTACHMENT(2), m_oGame.GetInt(0), "Tap_Glass", 1.0f, 10.0f, TFALSE);
  m_oLives.SetVisible(TFALSE);
  m_oFillGauge.Create();
  m_oFillGauge.T2GUIElement::Hide();
  m_oFillGauge.SetFill(0.0f, 1.0f);
  GetHudLayer().AddChildTail(m_oFillGauge);
  // Placed by the bartender's point on screen, measured from the top left.
  m_oFillGauge.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  // The pick-up counter stands under the portrait, clear of the glasses in
  // the top-right corner; the dancer's picture opens under both.
  T2GUIRectangle& rCounter = GetPickUpHud().GetPanel();
  rCounter.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  // Takes the portrait's height, so the portrait has to be created before this.
  rCounter.SetTranslation(0.0f, m_oPortrait.GetHeight());
  GetPickUpHud().SetHidden(TTRUE);
  m_oDancerPicture.SetImage(AGUI2Sections::FindIfOpen("Old_Tavish"), 1.0f);
  m_oDancerPicture.SetOpen(TFALSE);
  m_oDancerPicture.SetOption(1, TFALSE);
  m_oDancerPicture.SetOption(2, TTRUE);
  m_oDancerPicture.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(1));
  // The picture hangs from the portrait, not from the HUD layer, and is moved down by the
  // counter's height to open below it.
  m_oDancerPicture.SetTranslation(0.0f, rCounter.GetHeight());
  m_oPortrait.AddChildTail(m_oDancerPicture);
  BuildExtraLifePopup();
  m_oFloats.Create(&GetHudLayer(), "rekord26");
  m_oFloats.Hide();
}

// The extra-life text in a pulsing pop-up under the glasses, and the three
// flares that carry it there.
void ATapperMiniGameState::BuildExtraLifePopup()
{
  const TWCHAR* wszText = ALocaleManager::FindStringOrEmpty(TEXT_EXTRA_LIFE);
  m_oExtraLifeText.Create(T2GUIFontManager::FindFont("rekord26"), 0.0f);
  m_oExtraLifeText.SetScale(1.0f);
  // The width is fitted at scale 1.0 and the text is then set to 0.8, so the order of these calls
  // matters. OnExtraLife hands the same 0.8 to the flare.
  m_oExtraLifeText.SetTextAndFitWidth(wszText);
  m_oExtraLifeText.SetColour(0xFFFFC800u);
  m_oExtraLifeText.SetScale(0.8f);
  m_oExtraLifeText.Show();
  m_oExtraLifePopup.SetElement(&m_oExtraLifeText);
  m_oExtraLifePopup.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(1));
  m_oExtraLifePopup.SetShown(TFALSE);
  m_oExtraLifePopup.m_fPulseSpeed = 10.0f;
  m_oExtraLifePopup.SetOption(1, TTRUE);
  m_oLives.GetPlank().AddChildTail(m_oExtraLifePopup);
  for (AGUI2MessagePopupFlare& rFlare : m_aFlares)
  {
    rFlare.InitFlares();
    GetHudLayer().AddChildTail(rFlare);
  }
  m_iFlare = 0;
  m_fExtraLifeTimer = -1.0f;
}

void ATapperMiniGameState::CreateCurtain()
{
  // Without a curtain model no screen is made, and CanDismissInstructions lets the instructions go
  // at once.
  if (!(m_pCurtain = CreateModel("tap_curtain", TFALSE))) return;
  m_pCurtain->QueueAnimation(TPString8("opened_idle"));
  Place(ACTOR_CURTAIN, 0, TVector4(0.0f, 0.0f, 8.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f));
  // A screen that already exists is shared. m_pOwnCurtainScreen is set only for one made here, and
  // that tells ReleaseCurtainScreen what it may delete.
  if (!AGUI2ModelRendererScreen::GetInstance()) m_pOwnCurtainScreen = new AGUI2ModelRendererScreen();
  if (AGUI2ModelRendererScreen* pScreen = AGUI2ModelRendererScreen::GetInstance())
  {
    // Its own fixed view, whatever the game camera does: 3 in front of it.
    TMatrix44 mCamera = TMatrix44::IDENTITY;
    mCamera.SetTranslation(TVector4(0.0f, 0.0f, -3.0f, 1.0f));
    pScreen->AddModelWithCamera(m_pCurtain, TMatrix44::IDENTITY, mCamera, TMatrix44::IDENTITY, FOV);
    pScreen->SetOverlayFlag(TFALSE);
  }
  BringCurtainToFront();
}

// The curtain's screen draws over every other widget.
void ATapperMiniGameState::BringCurtainToFront()
{
  if (AGUI2ModelRendererScreen* pScreen = AGUI2ModelRendererScreen::GetInstance()) pScreen->SetActive(TTRUE);
}

void ATapperMiniGameState::ReleaseCurtainScreen()
{
  // The model comes off the screen even when the screen is shared, so that it does not go on
  // holding a model about to be destroyed. This has to happen while m_pCurtain is still set.
  // Deleting null does nothing, so a shared screen is left standing.
  if (AGUI2ModelRendererScreen* pScreen = AGUI2ModelRendererScreen::GetInstance(); pScreen && m_pCurtain) pScreen->RemoveModel(m_pCurtain);
  delete m_pOwnCurtainScreen;
  m_pOwnCurtainScreen = TNULL;
}

void ATapperMiniGameState::PlaceCamera()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  // Without the locator the camera and the field of view are left as they are.
  if (!pTerrain || !pCamera || !pTerrain->FindLocator("camera")) return;
  pCameras->DetachCameraHelpers();
  TVector4 vPosition, vAxis;
  pTerrain->GetLocatorPosAndAxis("camera", vPosition, vAxis, 2);
  // The view goes against the locator's axis: (0, 0, 1) looks along (0, 0, -1). With a target the
  // difference is used instead: a camera at (0, 5, 10) and a target at (0, 2, 0) give (0, -3,
  // -10).
  TVector4 vDirection = vAxis * -1.0f;
  // A bar whose locators turn only about the vertical (the demo's) aims the
  // camera at a "camera_target" locator instead.
  if (pTerrain->FindLocator("camera_target")) vDirection = pTerrain->GetLocatorPos("camera_target") - vPosition;
  vDirection.w = 0.0f;
  pCamera->SetPosition(vPosition);
  // With no direction, as when the target stands at the camera, the position is kept but neither
  // the aim nor the field of view is set.
  if (vDirection.MagnitudeSq() <= 0.0f) return;
  vDirection.Normalise();
  pCamera->LookAtDirection(vDirection);
  GetSession().SetFieldOfView(FOV);
}

// In play bit 0x01 is set and 0x06 cleared, afterwards the reverse; the other bits stay. Flags of
// 0x16 become 0x11 and then 0x16 again. The bits written are fixed and the old ones are not
// remembered. The flares are off in play.
void ATapperMiniGameState::SetSky(TBOOL a_bGame)
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (ASkyDome* pSky = pRenderer ? pRenderer->GetSkyDome() : TNULL)
    pSky->SetFlags(a_bGame ? TUINT8((pSky->GetFlags() & ~0x06) | 0x01) : TUINT8((pSky->GetFlags() & ~0x01) | 0x06));
  if (ASkyFlares* pFlares = ASkyFlares::GetSingleton()) pFlares->SetEnabled(!a_bGame);
}

// The sequences and activation

void ATapperMiniGameState::Pause()
{
  // Raised before the base call, so that OnPause finds it set if the base gets there at once.
  // OnPause starts the level when it sees the flag, then lowers it.
  m_bFirstStart = TTRUE;
  AMiniGameState::Pause();
}

// Opens the curtain and keeps the models animating while the sequence plays. Queue drops an "open"
// that already plays or waits, so a second request does not run it twice.
void ATapperMiniGameState::PlayLoseSequence()
{
  Queue(ACTOR_CURTAIN, 0, "open");
  ActivateModels();
  BringCurtainToFront();
  AMiniGameState::PlayLoseSequence();
}

void ATapperMiniGameState::PlayWinSequence()
{
  if (!IsQueued(ACTOR_CURTAIN, 0, "open") && !IsPlaying(ACTOR_CURTAIN, 0, "open")) Queue(ACTOR_CURTAIN, 0, "open");
  ActivateModels();
  BringCurtainToFront();
  AMiniGameState::PlayWinSequence();
}

void ATapperMiniGameState::OnPreStart()
{
  SetVisible(ACTOR_BARTENDER, 0, TFALSE);
}

void ATapperMiniGameState::OnStart()
{
  // Tells IntroActionDone that the game has started, so it no longer dismisses the instruction
  // screen.
  m_bStartCalled = TTRUE;
  AMiniGameState::OnStart();
  BringCurtainToFront();
}

void ATapperMiniGameState::OnPause()
{
  BringCurtainToFront();
  // Runs when Pause has raised the flag, which is lowered below; an OnPause without it leaves the
  // level as it stands. Refused data keeps the level from starting, since the rules have no tuning
  // to read.
  if (m_bFirstStart && m_bDataLoaded)
  {
    m_oGame.m_oDancer.m_fNextCheck = m_oGame.m_fLevelTime + m_oGame.GetFloat(49);
    if (AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton()) pMusic->SelectStream("tappa");
    PlaceCamera();
    ATapperRules::StartLevel(m_oGame);
    HideHud();
    m_bFirstStart = TFALSE;
    m_bPlaying = TTRUE;
  }
  SetVisible(ACTOR_BARTENDER, 0, TTRUE);
}

// The screen stays until the curtain has closed over it: the end of its
// "close" sends the action that removes it (IntroActionDone). Without a
// curtain that can close, nothing would, and the screen goes at once.
TBOOL ATapperMiniGameState::CanDismissInstructions()
{
  if (!m_pCurtain || !m_pCurtain->HasNamedAnimation(TPString8("close"))) return TTRUE;
  SetVisible(ACTOR_CURTAIN, 0, TTRUE);
  if (AGUI2ModelRendererScreen* pScreen = AGUI2ModelRendererScreen::GetInstance()) pScreen->SetOverlayFlag(TTRUE);
  // Queue drops repeats, so asking again while the curtain closes does not close it twice. The
  // false below keeps the screen up; IntroActionDone takes it down later.
  Queue(ACTOR_CURTAIN, 0, "close");
  BringCurtainToFront();
  return TFALSE;
}

// The models animate under the instruction screen's pause, so that the
// curtain can close over it.
void ATapperMiniGameState::OnInstructionsShown()
{
  ActivateModels();
  SetVisible(ACTOR_CURTAIN, 0, TFALSE);
  if (AGUI2ModelRendererScreen* pScreen = AGUI2ModelRendererScreen::GetInstance()) pScreen->SetOverlayFlag(TFALSE);
  BringCurtainToFront();
}

void ATapperMiniGameState::ActivateModels()
{
  if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->Activate(TTRUE);
}

void ATapperMiniGameState::IntroActionDone()
{
  // m_bStartCalled keeps this from dismissing instructions once the game has started, and without
  // an instruction state the step is skipped. The cast relies on MODE_INSTRUCTIONS naming an
  // AMiniGameInstructionState.
  if (AGameState* pInstructions = AStateStackService::Get().FindState(AGameMode::MODE_INSTRUCTIONS); pInstructions && !m_bStartCalled)
  {
    static_cast<AMiniGameInstructionState*>(pInstructions)->DismissInstructions();
    ActivateModels();
  }
  // Opens only in curtain mode 0, and not when the opening already plays or waits. This runs with
  // or without an instruction screen.
  if (m_oGame.m_iCurtainMode == 0 && !IsQueued(ACTOR_CURTAIN, 0, "open") && !IsPlaying(ACTOR_CURTAIN, 0, "open")) Queue(ACTOR_CURTAIN, 0, "open");
  BringCurtainToFront();
}

// Undoes OnDeactivate: rumble, music, fill sound, message and title come back. The message returns
// only if one is set; the title is shown regardless.
void ATapperMiniGameState::OnActivate()
{
  if (AInputHandler* pInput = AInputHandler::GetSingleton()) pInput->SetRumblePaused(TFALSE);
  if (AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton(); pMusic && AMultiplexStreamPlayer::IsPaused()) pMusic->SetPaused(TFALSE);
  AMiniGameState::OnActivate();
  SetFillVolume(1.0f);
  m_oMessage.ShowIfSet();
  BringCurtainToFront();
  m_oTitle.Show();
}

void ATapperMiniGameState::OnDeactivate()
{
  if (AInputHandler* pInput = AInputHandler::GetSingleton()) pInput->SetRumblePaused(TTRUE);
  SetFillVolume(0.0f);
  m_oMessage.T2GUIElement::Hide();
  if (AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton()) pMusic->SetPaused(TTRUE);
  AMiniGameState::OnDeactivate();
  BringCurtainToFront();
  m_oTitle.Hide();
}

// The fill sound is silent while another state is on top.
void ATapperMiniGameState::SetFillVolume(TFLOAT a_fVolume)
{
  const TapperBartender& rBartender = m_oGame.m_oBartender;
  // The cue is turned down, not stopped, so the same handle serves when the state returns. Without
  // a fill in progress (action 1) or with no handle (-1) nothing is touched.
  if (rBartender.m_iAction == 1 && rBartender.m_iFillSound != -1) ASoundService::Get().SetCueVolume(rBartender.m_iFillSound, a_fVolume);
}

// Removal: what the scene does not release itself.

void ATapperMiniGameState::OnGameRemoval()
{
  ATapperRules::StopAllSounds(m_oGame);
  if (AInputHandler* pInput = AInputHandler::GetSingleton()) pInput->StopRumble(pInput->GetMainController());
  // Unlinked before the units go, so no unit action can reach this state while they are being
  // destroyed.
  m_oActionNode.Unlink();
  for (ASkinTextureSwap& rSkin : m_aSkins) rSkin.Detach();
  ReleaseCurtainScreen();
  m_oPortrait.RemoveElements();
  m_oFillGauge.Destroy();
  m_oFloats.Destroy();
  m_oMessage.T2GUIElement::Hide();
  if (AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton())
  {
    // The pause is read from the class, not from one stream. OnDeactivate may have set it, and
    // left in place it would carry over to the next music.
    if (AMultiplexStreamPlayer::IsPaused()) pMusic->SetPaused(TFALSE);
    pMusic->Stop(TTRUE);
  }
  // A unit's model takes what it holds down with it: the mugs and the
  // glass are the scene's.
  LetGoAll(TNULL);
  AGameLoaderService::Get().DestroyLevel();
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
  {
    pUnits->DestroyAllUnits();
    pUnits->DeleteMarkedUnits();
  }
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
  SetSky(TFALSE);
  AMiniGameState::OnGameRemoval();
  // From here GetModel gives null for these, so a late scene call does nothing, and the destructor
  // does not touch the curtain again. The pointers are cleared this late because
  // ReleaseCurtainScreen and LetGoAll still need them.
  m_pBartender = m_pBarkeeper = m_pDancer = m_pCurtain = m_pSpareGlass = TNULL;
  m_pBartenderUnit = TNULL;
  for (AAnimatedUnit*& rpUnit : m_apCustomerUnits) rpUnit = TNULL;
  for (AAnimatableObject*& rpModel : m_apCustomers) rpModel = TNULL;
  for (TINT32 m = 0; m < ATapperGame::NUM_MUGS; m++) m_apFullMugs[m] = m_apEmptyMugs[m] = TNULL;
  for (AAnimatableObject*& rpModel : m_apCoins) rpModel = TNULL;
  for (AAnimatableObject*& rpModel : m_apTables) rpModel = TNULL;
  // A round played again is made before this one is deleted.
  TSingleton<ATapperMiniGameState>::ReleaseSingleton();
}

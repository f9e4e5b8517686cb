// Barn pool's set-up: the variant's table, the sixteen balls, the cue and
// the marker, the HUD, the rack with its camera views and the computer's
// table; the sequences, activation and teardown.
#include "MiniGame/Pool/APastRelPoolMiniGameState.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/APoolCamera.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Services/AGameLoaderService.h"
#include "Input/AInputHandler.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Render/ARenderer.h"
#include "Render/ASkinMaterial.h"
#include "Render/ASkyDome.h"
#include "Render/ASkyFlares.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TRenderInterface.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/APoolBallSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/MiniGameUnits/AUnitPoolBall.h"
#include "Units/MiniGameUnits/AUnitPoolBfa.h"
#include "Units/MiniGameUnits/AUnitPoolCue.h"

using namespace Vorlen;

namespace {

// A missing locator gives the origin as a point with w = 1. Two missing spots therefore coincide,
// a case ReadTable handles when it builds the table's axis.
TVector4 PoolLocator(const char* a_szName)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain && pTerrain->FindLocator(a_szName) ? pTerrain->GetLocatorPos(a_szName) : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

// The model drawn in one pass and lit as a plain model: material flag 8 off
// on every level, the skin flag off on the first level's skin materials.
void PoolPlainMaterials(AUnit* a_pUnit)
{
  // A null unit or one that is not animated is passed over, so the spawn functions can call this
  // without testing first.
  AAnimatableObject* pObject = a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
  if (!pObject) return;
  pObject->SetModelMaterialsFlag(TFALSE);
  AModelInstance* pInstance = pObject->GetModelInstance().Get();
  TModel* pModel = pInstance ? pInstance->GetLoadedModel() : TNULL;
  // The model must be loaded and have at least one level before level 0 is taken.
  if (!pModel || pModel->GetNumLODs() <= 0) return;
  const TModelLOD& rLOD = pModel->GetLOD(0);
  for (TINT32 m = 0; rLOD.m_ppMeshes && m < rLOD.m_iNumMeshes; m++)
  {
    TMaterial* pMaterial = rLOD.m_ppMeshes[m] ? rLOD.m_ppMeshes[m]->GetMaterial() : TNULL;
    if (pMaterial && pMaterial->IsA(&TGetClass(ASkinMaterial))) static_cast<ASkinMaterial*>(pMaterial)->SetFlag(TFALSE);
  }
}

}  // namespace

APastRelPoolMiniGameState::APastRelPoolMiniGameState()
{
  SetInputMapIfKnown("APastRelPoolMiniGame");
  // Heights and places are read from this array, so it holds valid points even before the first
  // rack fills it.
  for (TVector4& rStart : m_avStarts) rStart = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

APastRelPoolMiniGameState::~APastRelPoolMiniGameState()
{
  delete m_pOverlay;
}

// Insertion and removal

void APastRelPoolMiniGameState::OnInsertion()
{
  m_fGuidePhase = 0.0f;
  SetPlayerFloatsShown(TFALSE);
  m_fInputLock = 0.0f;
  // The base goes first because the calls below work on its HUD, session and scene.
  AMiniGameState::OnInsertion();
  // No clock: its backing would stand over the portrait.
  GetTimeLeftHud().SetHidden(TTRUE);
  // The variant comes before the units and the rack, as ReadTable widens the bounds by its pocket
  // radius and SetUpComputer passes on its opponent level.
  SelectVariant();
  // The computer's aim errors follow the game's seed (the clock in play).
  if (ARandom* pRandom = ARandom::GetSingleton()) m_oComputer.SetRandomSeed(pRandom->m_oRandom.GetSeed());
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (pCameras)
  {
    GetSession().SetCameraHelper(TUINT32(CAMERA_HELPER));
    ACameraHelper* pHelper = pCameras->GetCameraHelper(TUINT32(CAMERA_HELPER));
    // The pointer stays null when the helper is missing or of another class, and the view code
    // tests it before use.
    m_pCamera = pHelper && pHelper->IsA(&TGetClass(APoolCamera)) ? static_cast<APoolCamera*>(pHelper) : TNULL;
  }
  GetSession().SetNearPlane(0.1f);
  CreateOverlay();
  CreateUnits();
  CreateHud();
  // Racking needs the camera, the units and the HUD from the steps above, because it places the
  // balls, registers the views and resets the power bar and the counts.
  RackBalls();
  GetSession().OverrideLighting("Pool");
  if (ASSeqController* pSequences = ASSeqController::GetSingleton()) pSequences->LoadSequence("sspool_intro.tso", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  ARenderer* pRenderer = ARenderer::GetSingleton();
  // The low three bits become 001 and the others are kept. OnGameRemoval sets the same bits to
  // 110: flags of 0x1E turn into 0x19 here and back into 0x1E there.
  if (ASkyDome* pSky = pRenderer ? pRenderer->GetSkyDome() : TNULL) pSky->SetFlags(TUINT8((pSky->GetFlags() & ~0x07) | 0x01));
  if (ASkyFlares* pFlares = ASkyFlares::GetSingleton()) pFlares->SetEnabled(TFALSE);
  CreateGuide();
}

void APastRelPoolMiniGameState::SelectVariant()
{
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  const TINT32 iVariant = pMiniGames ? pMiniGames->GetLevelIndex() : 0;
  // The level index is held to the range 0 to 5, so -1 gives 0 and 7 gives 5. Without a manager
  // the variant is 0.
  m_iVariant = iVariant < 0 ? 0 : iVariant > 5 ? 5 : iVariant;
  const APoolRules::Variant oVariant = APoolRules::GetVariant(m_iVariant);
  m_iOpponentLevel = oVariant.m_iOpponentLevel;
  m_fPocketRadius = oVariant.m_fPocketRadius;
  AStateStackService::Get().Request(AScreenRequest::Value(AScreenRequest::KIND_SCENE_TERRAIN, oVariant.m_iTerrainRow));
}

// An unknown type returns null. The scene takes the unit and releases it at removal, so the
// pointers kept by this state do not own anything.
AUnit* APastRelPoolMiniGameState::SpawnPoolUnit(const char* a_szType, TINT32 a_iLook)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits || !pUnits->FindUnitType(a_szType)) return TNULL;
  const AUnitSpawnParams oParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f), 0, a_iLook, -1, TTRUE);
  AUnit* pUnit = pUnits->SpawnUnitByName(TPString8(a_szType), oParams);
  GetScene().AddUnit(pUnit);
  PoolPlainMaterials(pUnit);
  return pUnit;
}

// A ball's follower: the ball's type in its fifth look, standing still.
AAnimatedUnit* APastRelPoolMiniGameState::SpawnFollower()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits || !pUnits->FindUnitType("poolball")) return TNULL;
  const AUnitSpawnParams oParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f), 0, FOLLOWER_LOOK, -1, TTRUE);
  AUnit* pUnit = pUnits->SpawnUnitByName(TPString8("poolball"), oParams);
  if (!pUnit) return TNULL;
  // The stationary steer keeps the follower from moving by itself, while PlaceFollowers sets its
  // position through that steer.
  pUnit->SetSteerType(&TGetClass(AStationarySteer));
  GetScene().AddUnit(pUnit);
  PoolPlainMaterials(pUnit);
  return pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit) : TNULL;
}

void APastRelPoolMiniGameState::CreateUnits()
{
  // A ball's index settles its kind for the whole game: 0 is the cue ball, 1 to 7 are red, 8 is
  // black and 9 upward are yellow. SetUpComputer relies on the same order when it names 0 and 8.
  for (TINT32 i = 0; i < NUM_BALLS; i++)
  {
    // A ball wears the type's look of its kind: the cue ball, the black and
    // each group tell apart on the table.
    const TINT32 iKind = i == 0 ? POOL_KIND_CUE : i == 8 ? POOL_KIND_BLACK : i < 8 ? POOL_KIND_RED : POOL_KIND_YELLOW;
    AUnit* pUnit = SpawnPoolUnit("poolball", iKind);
    // A failed spawn or a wrong class leaves the slot null rather than moving the later balls up,
    // because the index carries the meaning.
    m_apBalls[i] = pUnit && pUnit->IsA(&TGetClass(AUnitPoolBall)) ? static_cast<AUnitPoolBall*>(pUnit) : TNULL;
    if (!m_apBalls[i]) continue;
    // The steer has to exist before RackBalls runs, since PlaceRack passes over a ball without
    // one.
    m_apBalls[i]->InitSteer();
    m_apBalls[i]->SetKind(iKind);
  }
  for (AAnimatedUnit*& rpFollower : m_apFollowers) rpFollower = SpawnFollower();
  AUnit* pCue = SpawnPoolUnit("poolcue");
  m_pCue = pCue && pCue->IsA(&TGetClass(AUnitPoolCue)) ? static_cast<AUnitPoolCue*>(pCue) : TNULL;
  AUnit* pMarker = SpawnPoolUnit("poolbfa");
  m_pMarker = pMarker && pMarker->IsA(&TGetClass(AUnitPoolBfa)) ? static_cast<AUnitPoolBfa*>(pMarker) : TNULL;
  if (m_pCue) m_pCue->SetMaxPower(MAX_POWER);
}

void APastRelPoolMiniGameState::CreateHud()
{
  m_oPowerBar.Setup(0, 0, HUD_FLAGS);
  m_oPowerBar.SetPower(0.0f, TTRUE);
  m_oHud.Create(0, &GetHudLayer());
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL;
  const char* szPortrait = pProfile ? pProfile->GetHideTextureName(-1, 2) : TNULL;
  // Team 0 is the main profile's player and team 1 the opponent. A missing profile or portrait is
  // replaced by an empty text, so no null string is passed on.
  m_oHud.SetTeamPortrait(szPortrait ? szPortrait : "", pProfile ? pProfile->GetName().GetString() : u"", 0);
  m_oHud.SetTeamPortrait("Halvard", ALocaleManager::FindStringOrEmpty(TEXT_OPPONENT), 1);
  m_oHud.GetTeam(0).SetVisible(TFALSE);
  m_oHud.GetTeam(1).SetVisible(TFALSE);
}

void APastRelPoolMiniGameState::OnGameRemoval()
{
  // Props and guide are not units of the scene, so they are released here by hand before the base
  // takes the scene down.
  StopBoatProps();
  ReleaseGuide();
  AMiniGameState::OnGameRemoval();
  // The base call has released the units, so the pointers are stale until this line. Nothing that
  // uses a ball or the cue may be put between the two.
  ReleaseUnits();
  m_pCamera = TNULL;
  DestroyLevelAndUnits();
  if (AInputHandler* pInput = AInputHandler::GetSingleton())
  {
    pInput->StopAllRumbles();
    if (pInput->GetMainController()) pInput->StopRumble(pInput->GetMainController());
  }
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (ASkyDome* pSky = pRenderer ? pRenderer->GetSkyDome() : TNULL) pSky->SetFlags(TUINT8((pSky->GetFlags() & ~0x05) | 0x06));
  if (ASkyFlares* pFlares = ASkyFlares::GetSingleton()) pFlares->SetEnabled(TTRUE);
}

// The base's scene has released the units.
void APastRelPoolMiniGameState::ReleaseUnits()
{
  for (AUnitPoolBall*& rpBall : m_apBalls) rpBall = TNULL;
  for (AAnimatedUnit*& rpFollower : m_apFollowers) rpFollower = TNULL;
  m_pCue = TNULL;
  m_pMarker = TNULL;
  // The computer holds a list of balls of its own, which is emptied together with the pointers.
  m_oComputer.SetBalls(0, TNULL, BALL_RADIUS);
}

void APastRelPoolMiniGameState::OnActivate()
{
  // Activation during the start HUD leaves the team panels alone, and OnStartHudFinished shows
  // them when it ends.
  if (IsStartFinished())
  {
    m_oHud.GetTeam(0).SetVisible(TTRUE);
    m_oHud.GetTeam(1).SetVisible(TTRUE);
  }
  AMiniGameState::OnActivate();
}

void APastRelPoolMiniGameState::OnDeactivate()
{
  m_oHud.GetTeam(0).SetVisible(TFALSE);
  m_oHud.GetTeam(1).SetVisible(TFALSE);
  AMiniGameState::OnDeactivate();
}

void APastRelPoolMiniGameState::OnStartHudFinished()
{
  AMiniGameState::OnStartHudFinished();
  m_oHud.GetTeam(0).SetVisible(TTRUE);
  m_oHud.GetTeam(1).SetVisible(TTRUE);
  ASoundService::Get().PlayCue(CUE_START);
}

// Hides the cue ball together with its follower, which is a separate unit and would otherwise stay
// in view. OnPause shows both again.
void APastRelPoolMiniGameState::OnPreStart()
{
  if (m_apBalls[0]) m_apBalls[0]->SetVisible(TFALSE);
  if (m_apFollowers[0]) m_apFollowers[0]->SetVisible(TFALSE);
}

void APastRelPoolMiniGameState::OnPause()
{
  if (m_apBalls[0]) m_apBalls[0]->SetVisible(TTRUE);
  if (m_apFollowers[0]) m_apFollowers[0]->SetVisible(TTRUE);
  AMiniGameState::OnPause();
}

// The rack

void APastRelPoolMiniGameState::RackBalls()
{
  // The steps build on one another: the table's spots and axis give the rack, the rack gives the
  // cue its base, and the computer is set up last from balls that already stand in place. Moving a
  // step up would feed it the places of the frame before.
  APoolRules::ResetFrame(m_oGame);
  SetActive(TTRUE);
  for (TINT32& rCue : m_aiCues) rCue = -1;
  for (TBOOL& rCounted : m_abCounted) rCounted = TFALSE;
  m_iShotFirstHit = POOL_KIND_NONE;
  m_iMotion = 25;
  ReadTable();
  PlaceRack();
  // The first shot is aimed at the black spot, and the cue and its views start from this point.
  m_vAimPoint = m_vBlackSpot;
  if (m_pCue)
  {
    if (m_pCue->GetSteer()) m_pCue->GetSteer()->SetPosition(TVector4(14.0f, 5.69f, 35.0f, 1.0f));
    m_pCue->SetBasePosition(m_avStarts[0]);
    m_pCue->SetAimPoint(m_vAimPoint);
    m_pCue->SetMaxPower(MAX_POWER);
    m_pCue->SetVisible(TFALSE);
    m_pCue->TakePower();
  }
  AddCameraViews();
  m_oPowerBar.SetPower(0.0f, TTRUE);
  ShowMessage(TEXT_START_0, TFALSE);
  SetUpComputer();
  // The computer's players are what remains of the total after the humans.
  APoolRules::SetUpTeams(m_oGame, GetNumHumanPlayers(), GetNumPlayers() - GetNumHumanPlayers());
  m_oGame.m_fGameOverTimer = 0.0f;
  m_oHud.SetBallCount(0, 0);
  m_oHud.SetBallCount(1, 0);
  m_oHud.GetTeam(0).SetVisible(TTRUE);
  m_oHud.GetTeam(1).SetVisible(TTRUE);
  m_oHud.Reset();
  // On a later rack this call returns at once, because the props are already started.
  StartBoatProps();
}

void APastRelPoolMiniGameState::ReadTable()
{
  m_vTableLocator = PoolLocator("bn_pool_table_add");
  m_vBlackSpot = PoolLocator("ball_black");
  m_vWhiteSpot = PoolLocator("ball_white");
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // All pockets share one height, taken from the ground under the black spot, or from the spot
  // itself when there is no terrain.
  const TFLOAT fPocketY = (pTerrain ? pTerrain->GetGroundHeight(m_vBlackSpot, 0) : m_vBlackSpot.y) - 0.06f;
  // The bounds start at a point on the table, so that the pockets can only widen them.
  m_vBoundsMin = m_vBoundsMax = m_vWhiteSpot;
  for (TINT32 i = 0; i < NUM_POCKETS; i++)
  {
    char acName[16] = "hole_0X";
    // The X at index 6 becomes the digit, so i = 0 reads hole_01. One digit limits this to nine
    // pockets.
    acName[6] = char('1' + i);
    m_avPockets[i] = PoolLocator(acName);
    m_avPockets[i].y = fPocketY;
    m_vBoundsMin.x = TMath::Min(m_vBoundsMin.x, m_avPockets[i].x);
    m_vBoundsMin.z = TMath::Min(m_vBoundsMin.z, m_avPockets[i].z);
    m_vBoundsMax.x = TMath::Max(m_vBoundsMax.x, m_avPockets[i].x);
    m_vBoundsMax.z = TMath::Max(m_vBoundsMax.z, m_avPockets[i].z);
  }
  // The bounds grow by two pocket radii on each side in x and z, while y is left alone. A radius
  // of 0.1 widens them by 0.2 each way.
  const TFLOAT fWiden = 2.0f * m_fPocketRadius;
  m_vBoundsMin.x -= fWiden;
  m_vBoundsMin.z -= fWiden;
  m_vBoundsMax.x += fWiden;
  m_vBoundsMax.z += fWiden;
  // The axis runs from the white spot to the black one. If both are the same point, as when the
  // locators are missing, +Z is used so that later code gets a direction of length 1.
  m_vTableAxis = m_vBlackSpot - m_vWhiteSpot;
  m_vTableAxis.w = 0.0f;
  if (m_vTableAxis.MagnitudeSq() > 0.0f)
    m_vTableAxis.Normalise();
  else
    m_vTableAxis = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
}

void APastRelPoolMiniGameState::PlaceRack()
{
  // Fills every start place, so it must come before the loop that parks and places the balls.
  APoolRules::RackPositions(m_vBlackSpot, m_vWhiteSpot, m_vTableAxis, m_avStarts);
  m_vBallInHandStart = m_avStarts[0];
  const TVector4 vCentre = (m_vWhiteSpot + m_vBlackSpot) * 0.5f;
  for (TINT32 i = 0; i < NUM_BALLS; i++)
  {
    AUnitPoolBall* pBall = m_apBalls[i];
    APoolBallSteer* pSteer = pBall ? pBall->GetBallSteer() : TNULL;
    if (!pSteer) continue;
    pSteer->ClearHits();
    TVector4 vParking = m_avStarts[i];
    // Each ball parks at its own start, 3 away in y, so no two share a parking place.
    vParking.y += 3.0f;
    pSteer->SetParkingPosition(vParking);
    pSteer->SetTablePoint(vCentre);
    pSteer->SetPockets(NUM_POCKETS, m_avPockets, m_fPocketRadius);
    pBall->SetPosition(m_avStarts[i]);
    pBall->SetVisible(TTRUE);
    AAnimatableObject* pObject = pBall->GetAnimatableObject();
    if (AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL) pInstance->SetSkinLightingTexture(SHINY_TEXTURE, 0, TNULL);
  }
  // Last, because the followers take their places from the balls just set.
  PlaceFollowers();
}

void APastRelPoolMiniGameState::AddCameraViews()
{
  const TVector4& W = m_vWhiteSpot;
  const TVector4& B = m_vBlackSpot;
  const TVector4& T = m_vTableLocator;
  // View 0 looks down the table from the white spot, view 2 looks back from beyond the black one,
  // and views 1 and 3 face the middle from opposite sides. The eyes have a smaller y than their
  // targets, which is the upper side here.
  m_avViewEyes[0] = TVector4(W.x, W.y - 3.0f, W.z - 2.0f, 1.0f);
  m_avViewLooks[0] = TVector4(W.x, W.y, W.z + 0.75f, 1.0f);
  m_avViewEyes[1] = TVector4(T.x + 1.0f, T.y - 4.25f, T.z, 1.0f);
  m_avViewLooks[1] = T;
  m_avViewEyes[2] = TVector4(B.x, B.y - 4.0f, B.z + 2.5f, 1.0f);
  m_avViewLooks[2] = TVector4(B.x, B.y, B.z - 0.25f, 1.0f);
  m_avViewEyes[3] = TVector4(T.x - 1.0f, T.y - 4.25f, T.z, 1.0f);
  m_avViewLooks[3] = T;
  // The remaining views start as copies of view 0, so they hold usable points before
  // UpdateCueViews first writes to 4, 5 and 6.
  for (TINT32 i = 4; i < NUM_VIEWS; i++)
  {
    m_avViewEyes[i] = m_avViewEyes[0];
    m_avViewLooks[i] = m_avViewLooks[0];
  }
  if (!m_pCamera) return;
  // Emptied first, or each new rack would add its views behind the old ones and the indexes would
  // no longer match.
  m_pCamera->ClearSetups();
  // The camera is given the addresses of array members, which stay in place as long as this state
  // lives.
  for (TINT32 i = 0; i < NUM_VIEWS; i++) m_pCamera->AddSetup(&m_avViewEyes[i], &m_avViewLooks[i], i < 4 ? 0 : 1);
  // View 5 is the middle one of the three behind the cue, the one with a rise of 2.
  m_pCamera->CutToSetup(5);
  m_iShotView = 5;
}

void APastRelPoolMiniGameState::SetUpComputer()
{
  // The computer's copies of the balls are refreshed from the rack before the array is handed
  // over.
  SyncComputerBalls();
  m_oComputer.Reset();
  m_oComputer.SetBalls(NUM_BALLS, m_aComputerBalls, BALL_RADIUS);
  m_oComputer.SetPockets(NUM_POCKETS, m_avPockets, m_fPocketRadius);
  m_oComputer.SetMaxPower(MAX_POWER);
  m_oComputer.SetDifficulty(m_iOpponentLevel);
  m_oComputer.SetCueBalls(0, 8);
  m_oComputer.SetTableAxis(m_vTableAxis);
  // The computer is a member of this state, so the pointer it gets here stays valid as long as the
  // computer itself.
  m_oComputer.SetTable(this);
}

// Tells whether the terrain stops a sphere before the given distance. The sweep shortens its own
// copy of the distance: asked for 2 and stopped at 1.5 the answer is true, while a copy still at 2
// gives false. Balls are not tested, and without terrain the way counts as free.
TBOOL APastRelPoolMiniGameState::SweepHits(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT a_fDistance) const
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return TFALSE;
  TFLOAT fDistance = a_fDistance;
  TVector4 vNormal;
  TFLOAT fStepGap = 0.0f;
  TFLOAT fPlane = 0.0f;
  return pTerrain->CollideSweptSphere(a_rStart, a_fRadius, a_rDirection, fDistance, vNormal, 0.01f, fStepGap, fPlane, 0u) && fDistance < a_fDistance;
}

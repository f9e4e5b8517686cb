// Darts' set-up: the data file, the board's models with their collision,
// the players and their darts, the HUD, the camera; the intro, the pause
// and teardown.
#include "MiniGame/Darts/ADartMiniGame.h"

#include <stdio.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AWeatherManager.h"
#include "HUD/AHudManager.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModelSet.h"
#include "Player/APlayerProfileManager.h"
#include "Render/ARenderer.h"
#include "Render/ASkyDome.h"
#include "Render/ASkyFlares.h"
#include "Render/TModelCollision.h"
#include "Services/AGameMode.h"
#include "Services/ALoadScreenService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Serves both as the axis the board's models turn about and as the facing given to units when they
// are spawned or placed. From x = -20, where the camera stands, it points at the board around the
// origin.
const TVector4 kDartAxisX(1.0f, 0.0f, 0.0f, 0.0f);

// The matrix turned about the world's x axis.
TMatrix44 DartTurnedAboutX(const TMatrix44& a_rMatrix, TFLOAT a_fAngle)
{
  // All four rows are turned, the translation with the axes, so a model away from the x axis
  // swings round it instead of spinning where it stands.
  TMatrix44 oOut = a_rMatrix;
  for (TINT32 r = 0; r < 4; r++)
  {
    TVector4 vRow = a_rMatrix.AsBasisVector4(r);
    // The row's w is put back after the turn, so only x, y and z can change and the result is
    // still a proper transform.
    const TFLOAT fW = vRow.w;
    TVector4::RotateAroundAxis(vRow, kDartAxisX, a_fAngle, vRow);
    vRow.w = fW;
    oOut.SetBasisVector4(r, vRow);
  }
  return oOut;
}

}  // namespace

ADartMiniGame::ADartMiniGame()
{
  SetInputMapIfKnown("ADartMiniGame");
  // Side 1 is the barman, played by the computer with the second plate colour; side 0 keeps the
  // defaults of ADartsPlayer, a human with colour 1.
  m_oGame.m_aPlayers[1].m_iComputer = 1;
  m_oGame.m_aPlayers[1].m_iColour = 2;
}

ADartMiniGame::~ADartMiniGame()
{
  // OnGameRemoval has normally done this already. Each record is blank after the first call, so a
  // second one finds nothing to free.
  DestroyBoardModels();
}

TBOOL ADartMiniGame::LoadData()
{
  return m_oData.Load();
}

// Builds the whole scene in an order that counts: the large terrain is requested before BuildBoard
// looks up its locators, the gender is read before CreateUnits picks an arm by it, and the round
// is set to 0 before the rules start the board from it. The smaller sequence terrain is requested
// last, for the intro.
void ADartMiniGame::OnInsertion()
{
  SetPlayerFloatsShown(TFALSE);
  ARenderer* pRenderer = ARenderer::GetSingleton();
  // Clears the low three bits and sets bit 0, leaving the rest: 0x0E becomes 0x09. OnGameRemoval
  // sets the same three bits again.
  if (ASkyDome* pSky = pRenderer ? pRenderer->GetSkyDome() : TNULL) pSky->SetFlags(TUINT8((pSky->GetFlags() & ~0x07) | 0x01));
  if (ASkyFlares* pFlares = ASkyFlares::GetSingleton()) pFlares->SetEnabled(TFALSE);
  AStateStackService::Get().Request(AScreenRequest::Value(AScreenRequest::KIND_SCENE_TERRAIN, TERRAIN_LARGE));
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (pCameras) pCameras->DetachCameraHelpers();
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL) pCamera->SetPosition(TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  // Without its tuning the game does not start.
  m_bDataMissing = !LoadData();
  // Set-up still runs to its end, on zeroed rounds, so that removal finds the usual state to undo;
  // the request to leave the scene is made as the last step.
  if (m_bDataMissing) TUtil::Log(TUtil::LogType_Error, "ADartMiniGame: \"%s\" or its \"%s\" is missing; darts does not start\n", ADartsData::FILE_NAME, ADartsData::SYMBOL);
  BuildBoard();
  const AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // Kept for OnGameRemoval to put back; -1 means there was no time manager to ask, and nothing is
  // restored.
  m_iSavedDayPhase = pTime ? pTime->GetCurrentDayPhase() : -1;
  GetSession().OverrideLighting("DARTS");
  if (AWeatherManager* pWeather = AWeatherManager::GetSingleton()) pWeather->SetWeather(0);
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  m_oGame.m_aPlayers[0].m_iGender = pProfiles ? pProfiles->GetMainGender() : 0;
  m_oGame.m_iCurrentPlayer = 0;
  CreateUnits();
  CreateHud();
  AMiniGameState::OnInsertion();
  // No clock: its backing would stand over the portrait.
  GetTimeLeftHud().SetHidden(TTRUE);
  GetSession().SetNearPlane(0.1f);
  SetupDartsCamera();
  m_oGame.m_iRound = 0;
  ADartsRules::StartRoundBoard(m_oGame, m_oBoard, m_oData);
  ADartsRules::StartRoundPlayers(m_oGame);
  GetStartHud().Hide();
  AStateStackService::Get().Request(AScreenRequest::Value(AScreenRequest::KIND_SCENE_TERRAIN, TERRAIN_SEQUENCE));
  if (m_bDataMissing) AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_SCENE_LEAVE, TFALSE));
}

// Creates the models before the board is built, because the board's questions about its plates,
// rings and cogs are answered by this object from those models. Rings have no locator and stand at
// their default base; plates and cogs take theirs from the terrain.
void ADartMiniGame::BuildBoard()
{
  for (TINT32 r = 0; r < ADartBoard::NUM_RINGS; r++) CreateBoardModel(m_aRings[r], ADartBoard::GetRingModel(r), TNULL);
  for (TINT32 i = 0; i < ADartBoard::NUM_PLATES; i++)
  {
    char acLocator[32];
    // The plate type supplies the printf format and the plate its number. The buffer holds 31
    // characters and the terminator; a longer name would be cut and its locator not found.
    snprintf(acLocator, sizeof(acLocator), ADartBoard::GetPlateType(i).m_szLocatorFormat, int(ADartBoard::GetLocatorNumber(i)));
    CreateBoardModel(m_aPlates[i], ADartBoard::GetPlateType(i).m_szModel, acLocator);
  }
  for (TINT32 c = 0; c < ADartBoard::NUM_COGS; c++) CreateBoardModel(m_aCogs[c], ADartBoard::GetCogModel(c), ADartBoard::GetCogLocator(c));
  m_oBoard.SetScene(this);
  m_oBoard.Build();
}

// Fills one record step by step and stops where something is missing, leaving the later pointers
// null. The other methods test those pointers, so a model that failed to load is not drawn and is
// missed by rays, but does not stop the game.
void ADartMiniGame::CreateBoardModel(BoardModel& a_rModel, const char* a_szType, const char* a_szLocator)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(a_szType)) : TNULL;
  a_rModel.m_pObject = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // A locator the terrain does not know leaves m_oBase as it was, like a null name does.
  if (a_szLocator && pTerrain && pTerrain->FindLocator(a_szLocator)) pTerrain->GetLocatorTransform(a_szLocator, a_rModel.m_oBase);
  AModelInstance* pInstance = a_rModel.m_pObject ? a_rModel.m_pObject->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  a_rModel.m_pObject->SetVisible(TTRUE, TTRUE);
  PlaceModel(a_rModel, a_rModel.m_oBase);
  if (TModel* pModel = pInstance->GetLoadedModel())
  {
    // The record owns both the set and the data, and DestroyBoardModels deletes them. The data is
    // set up on the set and on the instance's scene object, so it must not outlive either.
    a_rModel.m_pSet = new ACollisionModelSet;
    a_rModel.m_pSet->Create(pModel);
    a_rModel.m_pData = new ACollisionData;
    a_rModel.m_pData->Setup(a_rModel.m_pSet, pInstance->GetSceneObject());
    a_rModel.m_pData->SetTransform(&pInstance->GetTransform());
  }
}

// Frees in the reverse order of creation: the collision data before the set it was made from, and
// both before the object whose instance they refer to. Blanking the record then makes a repeated
// call harmless.
void ADartMiniGame::DestroyBoardModels()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  for (BoardModel* pList : {m_aRings, m_aCogs, m_aPlates})
  {
    // The three arrays differ in length, so the count is chosen by comparing the array's address.
    const TINT32 iCount = pList == m_aRings ? ADartBoard::NUM_RINGS : pList == m_aCogs ? ADartBoard::NUM_COGS : ADartBoard::NUM_PLATES;
    for (TINT32 i = 0; i < iCount; i++)
    {
      BoardModel& rModel = pList[i];
      delete rModel.m_pData;
      delete rModel.m_pSet;
      if (rModel.m_pObject && pObjects) pObjects->DestroyAnimatableObject(rModel.m_pObject);
      rModel = BoardModel();
    }
  }
}

// Spawns two arms, ten darts for each side and the spare dart, all hidden at the camera's point. A
// unit type that is not known leaves its slots null, which the users of those slots test for.
void ADartMiniGame::CreateUnits()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return;
  for (TINT32 p = 0; p < 2; p++)
  {
    if (pUnits->FindUnitType("player_darts"))
    {
      // The arm by character: the player's (1 for a woman, else 0), the barman's 2.
      const TINT32 iArm = p == 1 ? 2 : m_oGame.m_aPlayers[0].m_iGender != 0 ? 1 : 0;
      m_apPlayers[p] = pUnits->SpawnUnitByName(TPString8("player_darts"), AUnitSpawnParams(TVector4(-20.0f, 0.0f, 0.0f, 1.0f), kDartAxisX, 0, iArm));
      GetScene().AddUnit(m_apPlayers[p]);
      if (AInteractionComponent* pInteraction = m_apPlayers[p] ? m_apPlayers[p]->GetComponent<AInteractionComponent>() : TNULL)
        pInteraction->SetInteractionDisabled(TTRUE);
      if (m_apPlayers[p]) ShowUnit(m_apPlayers[p], TFALSE);
    }
    // The type is tested in the loop's condition, so without a "dart" type the loop ends before
    // its first pass.
    for (TINT32 d = 0; d < ADartsPlayer::NUM_DARTS && pUnits->FindUnitType("dart"); d++)
    {
      m_apDarts[p][d] = pUnits->SpawnUnitByNameAt("dart", TVector4(-20.0f, 0.0f, 0.0f, 1.0f), kDartAxisX);
      GetScene().AddUnit(m_apDarts[p][d]);
      if (m_apDarts[p][d]) ShowUnit(m_apDarts[p][d], TFALSE);
    }
  }
  if (!pUnits->FindUnitType("dart")) return;
  m_pSpareDart = pUnits->SpawnUnitByNameAt("dart", TVector4(-20.0f, 0.0f, 0.0f, 1.0f), kDartAxisX);
  GetScene().AddUnit(m_pSpareDart);
  ShowUnit(m_pSpareDart, TFALSE);
}

void ADartMiniGame::CreateHud()
{
  // The HUD initialises each element and updates it under the game's mask
  // (the counters' fades, the round banner's hold); alone without a HUD.
  AHudManager* pHud = AHudManager::GetSingleton();
  const auto Add = [pHud](AHudElement& a_rElement) { return pHud ? pHud->AddElement(&a_rElement, TFALSE, TTRUE, TFALSE) : a_rElement.Initialise(); };
  m_oAimHud.SetParent(&GetHudLayer());
  // The second Add runs only if the first succeeded, and the flag is true only when both did; code
  // that touches the aim HUD or the counters' fade tests it first.
  m_bHudCreated = Add(m_oAimHud) && Add(m_oRoundHud);
  for (TINT32 p = 0; p < 2; p++)
  {
    // Parent and section names are given before Add, since adding an element also initialises it.
    m_aCounters[p].SetParent(&GetHudLayer());
    m_aCounters[p].SetEmptySection("Dart_Off");
    m_aCounters[p].SetFullSection("Dart_On");
    Add(m_aCounters[p]);
    if (p == 0)
      m_aCounters[p].SetColour(1.0f, 0.302f, 0.0275f);
    else
      m_aCounters[p].SetColour(0.392f, 0.302f, 0.949f);
  }
  m_aCounters[1].SetMirrored();
  // Comes after the counters are added because it also places them, at 1.7 portrait heights; their
  // scale and the barman's shift below build on that placement.
  CreatePortraits();
  for (ADartCountHudElement& rCounter : m_aCounters) rCounter.SetScale(66.0f);
  // The icons stand 20 (scaled) inside their column: the barman's is moved
  // in by that much twice over, so that both stand as far from their edge.
  T2GUITransform& rRight = m_aCounters[1].GetFrame().GetTransform();
  // With a frame scale of 0.5 the shift is -(15 + 40 * 0.5) = -35, negative because this counter
  // hangs from the right edge. The height set by the placement is kept.
  rRight.SetTranslation(-(15.0f + 40.0f * rRight.GetScaleX()), rRight.GetTranslation().y);
  m_oAimHud.SetTargetLockVisible(TFALSE);
  // The banner under the game's layer, held 2 s, hidden until a round starts.
  m_oRoundHud.SetParent(&GetHudLayer());
  m_oRoundHud.SetHoldTime(2.0f);
  m_oRoundHud.SetHidden(TTRUE);
  m_oRoundHud.Hide();
}

// Undoes OnInsertion. Darts are detached and the board's models destroyed while the units are
// still known; the unit pointers are cleared only after the base class has done its own removal.
void ADartMiniGame::OnGameRemoval()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // The range test also turns away the -1 of a phase that was not saved; resetting it afterwards
  // keeps a second call from changing the time of day again.
  if (pTime && m_iSavedDayPhase >= 0 && m_iSavedDayPhase < AGameTimeManager::NUM_DAY_PHASES) pTime->ChangePhaseOfDay(m_iSavedDayPhase, TTRUE, TTRUE);
  m_iSavedDayPhase = -1;
  if (m_bHudCreated)
  {
    m_oAimHud.Deinitialise();
    m_oRoundHud.Deinitialise();
  }
  // Lowered before the elements leave the HUD, so that HighlightPlayer, TintAimHud and
  // FollowSpareDart no longer touch them.
  m_bHudCreated = TFALSE;
  // The casts give the braced list a single element type, which the range loop needs to deduce it.
  for (AHudElement* pElement : {static_cast<AHudElement*>(&m_oAimHud), static_cast<AHudElement*>(&m_oRoundHud),
                                static_cast<AHudElement*>(&m_aCounters[0]), static_cast<AHudElement*>(&m_aCounters[1])})
    pElement->RemoveFromHud();
  RemovePortraits();
  // A dart still in hand is let go: the arm's end would take its object along.
  for (TINT32 p = 0; p < 2; p++)
  {
    AAnimatedUnit* pArm = GetArm(p);
    for (TINT32 d = 0; pArm && d < ADartsPlayer::NUM_DARTS; d++)
      if (AUnit* pDart = GetDartUnit(p, d); pDart && IsInHand(pDart)) pArm->DetachUnit(pDart, TFALSE, TFALSE);
  }
  DestroyBoardModels();
  // The models are gone by now, so the board must have no scene left to ask about them.
  m_oBoard.SetScene(TNULL);
  ARenderer* pRenderer = ARenderer::GetSingleton();
  // Leaves the low three bits at 0x06 whatever they were, so the 0x09 of the example in
  // OnInsertion becomes 0x0E again.
  if (ASkyDome* pSky = pRenderer ? pRenderer->GetSkyDome() : TNULL) pSky->SetFlags(TUINT8((pSky->GetFlags() & ~0x05) | 0x06));
  if (ASkyFlares* pFlares = ASkyFlares::GetSingleton()) pFlares->SetEnabled(TTRUE);
  AMiniGameState::OnGameRemoval();
  for (AUnit*& rpPlayer : m_apPlayers) rpPlayer = TNULL;
  for (auto& rDarts : m_apDarts)
    for (AUnit*& rpDart : rDarts) rpDart = TNULL;
  m_pSpareDart = TNULL;
}

// Clears the stage for the intro: arms and board hidden, the sequence terrain requested. OnPause
// reverses each of these steps before play.
void ADartMiniGame::OnPreStart()
{
  for (AUnit* pPlayer : m_apPlayers)
    if (pPlayer) ShowUnit(pPlayer, TFALSE);
  ShowBoard(TFALSE);
  AStateStackService::Get().Request(AScreenRequest::Value(AScreenRequest::KIND_SCENE_TERRAIN, TERRAIN_SEQUENCE));
}

void ADartMiniGame::OnPause()
{
  // The board's hall loads behind the load screen.
  AGameMode::SetRenderWorld(TFALSE);
  ALoadScreenService::Get().StartLoadScreen();
  AStateStackService::Get().Request(AScreenRequest::Value(AScreenRequest::KIND_SCENE_TERRAIN, TERRAIN_LARGE));
  ALoadScreenService::Get().EndLoadScreen();
  AGameMode::SetRenderWorld(TTRUE);
  // The view is set again here, since the intro may have left the camera elsewhere.
  SetupDartsCamera();
  for (AUnit* pPlayer : m_apPlayers)
    if (pPlayer) ShowUnit(pPlayer, TTRUE);
  ShowBoard(TTRUE);
  AStateStackService::Get().SetFlags(0x0004);
  AMiniGameState::OnPause();
}

// Switches every model, including plates that ShowPlate had hidden on their own, and leaves their
// positions alone.
void ADartMiniGame::ShowBoard(TBOOL a_bVisible)
{
  for (BoardModel* pList : {m_aRings, m_aCogs, m_aPlates})
  {
    const TINT32 iCount = pList == m_aRings ? ADartBoard::NUM_RINGS : pList == m_aCogs ? ADartBoard::NUM_COGS : ADartBoard::NUM_PLATES;
    for (TINT32 i = 0; i < iCount; i++)
      if (pList[i].m_pObject) pList[i].m_pObject->SetVisible(a_bVisible, TTRUE);
  }
}

void ADartMiniGame::SetupDartsCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (!pCamera) return;
  pCamera->LookAt(TVector4(-20.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  // The session takes radians: 45 degrees is about 0.785.
  GetSession().SetFieldOfView(45.0f * TMath::PI / 180.0f);
}

// Puts both arms back at the camera's point, facing the board; the darts are not touched.
void ADartMiniGame::PlaceUnits()
{
  for (AUnit* pPlayer : m_apPlayers)
    if (pPlayer && pPlayer->GetSteer())
    {
      pPlayer->GetSteer()->SetPosition(TVector4(-20.0f, 0.0f, 0.0f, 1.0f));
      pPlayer->GetSteer()->SetDirection(kDartAxisX);
    }
}

void ADartMiniGame::ShowUnit(AUnit* a_pUnit, TBOOL a_bVisible)
{
  // The type is checked before the cast because only an AVisibleUnit has SetVisible; null and
  // other units are passed over, so callers need not test.
  if (a_pUnit && a_pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(a_pUnit)->SetVisible(a_bVisible);
}

AUnit* ADartMiniGame::GetDartUnit(TINT32 a_iPlayer, TINT32 a_iDart) const
{
  // Out-of-range numbers give null instead of reading past the array, so a caller has one test for
  // both a bad number and a unit that was not spawned.
  if (a_iPlayer < 0 || a_iPlayer > 1 || a_iDart < 0 || a_iDart >= ADartsPlayer::NUM_DARTS) return TNULL;
  return m_apDarts[a_iPlayer][a_iDart];
}

// What the board asks of its models

TBOOL ADartMiniGame::RayHits(const BoardModel& a_rModel, const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT& a_rfDistance) const
{
  // A model without collision data counts as a miss, and a_rfDistance is then left as the caller
  // set it.
  return a_rModel.m_pData && a_rModel.m_pData->CollideRay(a_rStart, a_rDirection, a_rfDistance, 0u, TFALSE);
}

TBOOL ADartMiniGame::RayHitsPlate(TINT32 a_iPlate, const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT& a_rfDistance)
{
  // The remainder wraps a number past the last plate back to the first ones; it keeps a negative
  // sign, so the number must be 0 or more. The same holds for rings and cogs.
  return RayHits(m_aPlates[a_iPlate % ADartBoard::NUM_PLATES], a_rStart, a_rDirection, a_rfDistance);
}

TBOOL ADartMiniGame::RayHitsRing(TINT32 a_iRing, const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT& a_rfDistance)
{
  return RayHits(m_aRings[a_iRing % ADartBoard::NUM_RINGS], a_rStart, a_rDirection, a_rfDistance);
}

TBOOL ADartMiniGame::RayHitsCog(TINT32 a_iCog, const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT& a_rfDistance)
{
  return RayHits(m_aCogs[a_iCog % ADartBoard::NUM_COGS], a_rStart, a_rDirection, a_rfDistance);
}

// The name is that of the first group in the plate's first mesh, or null if there is none. The
// text belongs to the collision set, so it must not be kept beyond DestroyBoardModels.
const char* ADartMiniGame::GetPlateMeshName(TINT32 a_iPlate)
{
  const ACollisionModelSet* pSet = m_aPlates[a_iPlate % ADartBoard::NUM_PLATES].m_pSet;
  const TModelCollisionData* pMesh = pSet ? pSet->GetModel(0) : TNULL;
  return pMesh && pMesh->m_Groups.Size() > 0 ? pMesh->m_Groups[0].m_Name.GetString() : TNULL;
}

TVector4 ADartMiniGame::GetPlateCentre(TINT32 a_iPlate)
{
  const BoardModel& rModel = m_aPlates[a_iPlate % ADartBoard::NUM_PLATES];
  AModelInstance* pInstance = rModel.m_pObject ? rModel.m_pObject->GetModelInstance().Get() : TNULL;
  TVector4 vCentre = rModel.m_oBase.GetTranslation();
  // The instance gives where the plate is now, turned with its ring or moved; the base translation
  // stands in only when there is no instance.
  if (pInstance) pInstance->GetPosition(vCentre);
  vCentre.w = 1.0f;
  return vCentre;
}

// Moves the instance but leaves m_oBase alone, which lets the callers start each turn from the
// same base.
void ADartMiniGame::PlaceModel(BoardModel& a_rModel, const TMatrix44& a_rMatrix)
{
  AModelInstance* pInstance = a_rModel.m_pObject ? a_rModel.m_pObject->GetModelInstance().Get() : TNULL;
  if (pInstance) pInstance->SetTransform(a_rMatrix);
}

void ADartMiniGame::PlacePlate(TINT32 a_iPlate, TFLOAT a_fRingAngle)
{
  BoardModel& rModel = m_aPlates[a_iPlate % ADartBoard::NUM_PLATES];
  // The angle is the ring's whole angle, not a step: calls with 10 and then 15 leave the plate at
  // 15, and no rounding error builds up. Any offset from MovePlate is dropped.
  PlaceModel(rModel, DartTurnedAboutX(rModel.m_oBase, a_fRingAngle));
}

void ADartMiniGame::PlaceRing(TINT32 a_iRing, TFLOAT a_fAngle)
{
  BoardModel& rModel = m_aRings[a_iRing % ADartBoard::NUM_RINGS];
  PlaceModel(rModel, DartTurnedAboutX(rModel.m_oBase, a_fAngle));
}

void ADartMiniGame::TurnCog(TINT32 a_iCog, TFLOAT a_fAngle)
{
  BoardModel& rModel = m_aCogs[a_iCog % ADartBoard::NUM_COGS];
  // Here the angle is a step, and the base itself is turned: calls with 10 and then 15 add up to
  // 25.
  rModel.m_oBase.RotateX(a_fAngle);
  PlaceModel(rModel, rModel.m_oBase);
}

// Adds the offset to where the plate is now, so repeated calls add up to a fall. The base is not
// changed, which is how ShowPlate can later put the plate back.
void ADartMiniGame::MovePlate(TINT32 a_iPlate, const TVector4& a_rOffset)
{
  BoardModel& rModel = m_aPlates[a_iPlate % ADartBoard::NUM_PLATES];
  AModelInstance* pInstance = rModel.m_pObject ? rModel.m_pObject->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  TMatrix44 oMatrix;
  pInstance->GetTransform().GetLocalMatrixImp(oMatrix);
  oMatrix.SetTranslation(oMatrix.GetTranslation() + a_rOffset);
  pInstance->SetTransform(oMatrix);
  // The riding dart is no longer placed with the others: its unit moves here.
  const TINT32 iId = m_oBoard.GetPlateDart(a_iPlate);
  const ADartThrow* pDart = ADartsRules::RidePlate(m_oGame, iId, a_rOffset);
  // The id is thrower * 10 + index, so 13 is dart 3 of side 1. RidePlate gives null when no dart
  // rides, and the id is then not split.
  AUnit* pUnit = pDart ? GetDartUnit(iId / ADartsPlayer::NUM_DARTS, iId % ADartsPlayer::NUM_DARTS) : TNULL;
  if (pUnit && pUnit->GetSteer()) pUnit->GetSteer()->SetPosition(pDart->m_vPosition);
}

void ADartMiniGame::ShowPlate(TINT32 a_iPlate, TBOOL a_bVisible)
{
  BoardModel& rModel = m_aPlates[a_iPlate % ADartBoard::NUM_PLATES];
  if (rModel.m_pObject) rModel.m_pObject->SetVisible(a_bVisible, TTRUE);
  // A plate shown again goes to its ring's present angle, since the ring may have turned while it
  // was hidden; this also ends any fall.
  if (a_bVisible) PlacePlate(a_iPlate, m_oBoard.GetRingAngle(ADartBoard::GetPlateType(a_iPlate).m_iRing));
}

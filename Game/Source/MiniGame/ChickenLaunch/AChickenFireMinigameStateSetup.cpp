// Chicken launch's set-up and teardown (the range's models and score cards,
// the gauge, the saved settings set back on removal), the cameras and the
// scene's engine side.
#include "MiniGame/ChickenLaunch/AChickenFireMinigameState.h"

#include <stdio.h>
#include <string.h>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "HUD/AHudManager.h"
#include "Input/AInputHandler.h"
#include "Helpers/ATreeManager.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMiniGameSceneObjects.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionModelSet.h"
#include "Player/APlayerProfileManager.h"
#include "Render/TModelCollision.h"
#include "Services/AEffectService.h"
#include "Services/AGameLoaderService.h"
#include "Services/ASoundService.h"
#include "Sound/AMusicManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AWindmillHelper.h"

using namespace Vorlen;

namespace {

// Looks the camera up afresh on each call and gives null when there is no manager, so the camera
// methods below test the result and do nothing without one.
ACamera* ChickenCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  return pCameras ? pCameras->GetCurrentCamera() : TNULL;
}

// A missing terrain or locator gives the origin instead of an error, so a distance between two
// missing locators comes out as 0. GetLocator below is the variant that tells its caller whether
// the name was found.
TVector4 ChickenLocator(const char* a_szName)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain && pTerrain->FindLocator(a_szName) ? pTerrain->GetLocatorPos(a_szName) : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

// The mesh group's name and the face's type of a hit.
void DescribeChickenHit(const ACollisionModelRayHit& a_rHit, AChickenFireHit& a_rOut)
{
  // Each link from the hit to its mesh may be absent. Distance and normal are filled in before
  // that is tested, so a hit without a mesh still carries both, while its type and surface keep
  // what the caller had put there.
  const ACollisionModelSet* pSet = a_rHit.m_pData ? a_rHit.m_pData->GetSet() : TNULL;
  const TModelCollisionData* pMesh = pSet ? pSet->GetModel(a_rHit.m_iMeshIndex) : TNULL;
  a_rOut.m_fDistance = a_rHit.m_fDistance;
  a_rHit.GetNormal(a_rOut.m_vNormal);
  // A negative face index is turned away while still signed, since the calls below take it as
  // unsigned.
  if (!pMesh || a_rHit.m_iFaceIndex < 0 || TUINT32(a_rHit.m_iFaceIndex) >= pMesh->GetNumFaces()) return;
  a_rOut.m_iType = ACollisionModel::GetFaceType(*pMesh, TUINT32(a_rHit.m_iFaceIndex));
  const TINT32 iGroup = pMesh->GetGroupIndexFromFace(TUINT32(a_rHit.m_iFaceIndex));
  if (iGroup >= 0 && iGroup < pMesh->m_Groups.Size()) a_rOut.m_szSurface = pMesh->m_Groups[iGroup].m_Name.GetString();
}

// Rays are cast one at a time on the main thread.
ACollisionModelRayHitList s_oChickenHits;

}  // namespace

AChickenFireMinigameState::AChickenFireMinigameState()
{
  SetInputMapIfKnown("AChickenFireMinigameState");
}

// OnGameRemoval disconnects the listener too; this covers a state destroyed without that call.
AChickenFireMinigameState::~AChickenFireMinigameState() { m_oReleaseListener.Disconnect(); }

// The order matters throughout. The terrain comes first because the locators are read from it, the
// chicken's body before its goggles, the level number before the spectators and rings, and the
// tuning before the gauge marks. StartTurn comes near the end, when everything a turn uses has
// been made.
void AChickenFireMinigameState::OnInsertion()
{
  SetPlayerFloatsShown(TFALSE);
  // The game gets at least one player, even when the count of human players is 0.
  m_oGame.m_iPlayerCount = TMath::Max(GetNumHumanPlayers(), 1);
  for (AChickenFireInput& rInput : m_oGame.m_aInput) rInput = AChickenFireInput();
  ATreeManager* pTrees = ATreeManager::GetSingleton();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  // The range is loaded here when it is not the terrain already (a restart
  // comes after the last round's removal destroyed it), its trees with
  // collision.
  const TBOOL bCreateTreeCollision = pTrees && pTrees->GetCreateCollision();
  if (pTrees)
  {
    // Read before it is switched on two lines below, for OnGameRemoval to put back. The create
    // flag next to it is needed just for the load and is restored right after it.
    m_bSavedTreeCollision = pTrees->IsCollisionEnabled();
    pTrees->SetCreateCollision(TTRUE);
    pTrees->SetCollisionEnabled(TTRUE);
  }
  AGameLoaderService::Get().SetTerrain(TERRAIN, TFALSE, TTRUE);
  if (pTrees)
  {
    pTrees->SetCreateCollision(bCreateTreeCollision);
    // The distances are saved after the load, so what is kept is what held once the range was in
    // place. OnGameRemoval sets them back.
    pTrees->GetDistances(m_afSavedTreeDistances[0], m_afSavedTreeDistances[1], m_afSavedTreeDistances[2]);
    pTrees->SetDistances(25.0f, 100.0f, 65.0f);
  }
  // The game drives the camera itself.
  if (pCameras) pCameras->DetachCameraHelpers();
  GetSession().SetFarPlane(FAR_PLANE);
  // The wind direction is a static shared by all windmills, so it is kept here and restored when
  // the game is removed.
  m_fSavedWindDirection = AWindmillHelper::ms_fWindDirection;
  AWindmillHelper::ms_fWindDirection = 0.0f;
  // From here on the saved tree settings are valid; OnGameRemoval restores them just when this is
  // set.
  m_bSaved = TTRUE;
  // This position is used in three stages. The unit and the sounds take the locator itself, the
  // models take it moved 1.25 along z, and play goes on from there with 3.5 taken off y. A locator
  // at (4, 0, 170) gives a unit at z 170, models at z 171.25 and a final (4, -3.5, 171.25).
  m_oGame.m_vChicken = ChickenLocator("player_start");
  SpawnChicken(m_oGame.m_vChicken);
  SetUpSounds(m_oGame.m_vChicken);
  m_oGame.m_vChicken.z += 1.25f;
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Any gender other than 0 selects the female model; without a profile manager the male one is
  // used.
  m_pPlayerModel = CreateObject(pProfiles && pProfiles->GetMainGender() != 0 ? "cfp_americanf" : "cfp_americanm", m_oGame.m_vChicken, TTRUE);
  if (m_pPlayerModel && pProfiles) m_pPlayerModel->ApplyTextureSwap(pProfiles->GetMainCostume(), TTRUE);
  // Made hidden; ShowUlric places him and brings him into view.
  m_pUlric = CreateObject("cfp_ulric", m_oGame.m_vChicken, TFALSE);
  // Needs the body from SpawnChicken, and has to run before y is changed below, because goggles
  // that find no head bone are placed at the chicken's present position.
  DressChicken();
  // Remembers whether the HUD took the gauge, so that removal takes out just what was added.
  if (AHudManager* pHud = AHudManager::GetSingleton()) m_bGaugeAdded = pHud->AddElement(&m_oGauge, TFALSE, TTRUE, TFALSE);
  ShowGauge(TFALSE);
  SetUpHud();
  m_oGame.m_vTarget = ChickenLocator("target_point00");
  // Up is -y in this scene, so this raises the position by 3.5.
  m_oGame.m_vChicken.y -= 3.5f;
  // Both target measures come from locators. With target_point01 lying 10 from the centre and
  // target_point02 4 from target_point01, the inner radius is 10 and the ring width 4.
  m_oGame.m_fInnerRadius = TVector4::Distance(ChickenLocator("target_point01"), m_oGame.m_vTarget);
  m_oGame.m_fRingWidth = TVector4::Distance(ChickenLocator("target_point01"), ChickenLocator("target_point02"));
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  // The manager counts levels from 0 and the game from 1, so index 3 is level 4; without a manager
  // it is level 1. SetUpSpectators and CreateRings depend on this value.
  m_oGame.m_iLevel = (pMiniGames ? pMiniGames->GetLevelIndex() : 0) + 1;
  if (m_oGame.m_iLevel == 4) SetUpSpectators();
  CreateRings();
  CreateScoreCards();
  GetSession().OverrideLighting("OrmondRange");
  AChickenFireData::LoadData(m_oGame.m_oTuning);
  const AChickenFireTuning& rTuning = m_oGame.m_oTuning;
  m_oGauge.m_fMinBash = rTuning.m_fMinBash;
  // The two failure marks are held within 0 to 1, so a tuned 1.2 is drawn at 1. The minimum and
  // the ideal mark are taken as they are.
  m_oGauge.m_fUnderPowerMark = TMath::Min(TMath::Max(rTuning.m_fUnderPowerBash, 0.0f), 1.0f);
  m_oGauge.m_fOverPowerMark = TMath::Min(TMath::Max(rTuning.m_fOverPowerBash, 0.0f), 1.0f);
  m_oGauge.m_fIdealMark = rTuning.m_fIdealPowerBash;
  SetUpWindmills();
  AMiniGameState::OnInsertion();
  // No clock: its backing would stand over the portrait.
  GetTimeLeftHud().SetHidden(TTRUE);
  StartTurn(TFALSE);
  if (m_oGame.m_iLevel == 4) GetPickUpHud().SetHidden(TFALSE);
}

// Unlike NewObject, this makes the object through the scene, which takes it out again. Such
// pointers are just cleared on removal and must not go to DeleteObject.
AAnimatableObject* AChickenFireMinigameState::CreateObject(const char* a_szType, const TVector4& a_rPosition, TBOOL a_bShown)
{
  AAnimatableObject* pObject = AMiniGameSceneObjects::Create(GetScene(), a_szType, TTRUE);
  if (!pObject) return TNULL;
  if (AModelInstance* pInstance = pObject->GetModelInstance().Get()) pInstance->SetPositionAndDirection(a_rPosition, TVector4(0.0f, 0.0f, -1.0f, 0.0f));
  pObject->SetVisible(a_bShown, TTRUE);
  return pObject;
}

// The chicken unit standing at the launch facing down the range, without a
// shadow; the state moves its body.
void AChickenFireMinigameState::SpawnChicken(const TVector4& a_rPosition)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8("ormondFireProgram"), AUnitSpawnParams(a_rPosition, TVector4(0.0f, 0.0f, -1.0f, 0.0f), 0, 0, 0, TTRUE))
                        : TNULL;
  // Cleared before the spawn is checked, so a failed spawn leaves no old body behind. The methods
  // that use the body test this pointer.
  m_pChicken = TNULL;
  if (!pUnit) return;
  pUnit->RemoveShadow();
  pUnit->GetProxyRef(m_oChickenUnit);
  pUnit->SetSteerType(&TGetClass(AStationarySteer));
  GetScene().AddUnit(pUnit);
  // The type is tested before the cast. A unit of another kind still stands in the scene, but the
  // state then has no body to animate or place.
  if (pUnit->IsA(&TGetClass(AAnimatedUnit))) m_pChicken = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject();
}

// The unit goes, its body and the goggles on it with it.
void AChickenFireMinigameState::DestroyChicken()
{
  AUnit* pUnit = GetChickenUnit();
  // Goggles the body does not wear are not taken with it.
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // This happens when DressChicken found no head bone and left the goggles standing by themselves.
  // It has to come before the unit is destroyed, while the link to the body can still be asked
  // for.
  if (m_pGoggles && pObjects && !m_pGoggles->GetAttachedParent()) pObjects->DestroyAnimatableObject(m_pGoggles);
  if (AUnitManager* pUnits = pUnit ? AUnitManager::GetSingleton() : TNULL) pUnits->DestroyUnit(pUnit);
  m_oChickenUnit = TNULL;
  m_pChicken = m_pGoggles = TNULL;
}

// The cards "ch_scorecard_01" to "ch_scorecard_10" at the origin facing +z,
// hidden, their model flag clear.
void AChickenFireMinigameState::CreateScoreCards()
{
  for (TINT32 i = 0; i < NUM_SCORE_CARDS; i++)
  {
    char acName[32];
    snprintf(acName, sizeof(acName), "ch_scorecard_%02d", int(i + 1));
    // A card left from an earlier call is destroyed first, so calling this again does not pile up
    // models.
    DeleteObject(m_apScoreCards[i]);
    AAnimatableObject* pCard = m_apScoreCards[i] = NewObject(acName, TFALSE);
    if (!pCard) continue;
    if (AModelInstance* pInstance = pCard->GetModelInstance().Get())
      pInstance->SetPositionAndDirection(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f));
    pCard->SetVisible(TFALSE, TTRUE);
  }
}

// Gives null for an unknown type or a missing manager. The result belongs to the caller, who
// releases it with DeleteObject unless, like worn goggles, it goes with the object it is attached
// to.
AAnimatableObject* AChickenFireMinigameState::NewObject(const char* a_szType, TBOOL a_bFlag1)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(a_szType)) : TNULL;
  AAnimatableObject* pObject = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  if (pObject) pObject->SetModelInstanceFlag1(a_bFlag1);
  return pObject;
}

// Takes the pointer by reference and clears it in every case, so an array slot can be deleted
// twice or filled again without a stale pointer.
void AChickenFireMinigameState::DeleteObject(AAnimatableObject*& a_rpObject)
{
  if (a_rpObject)
    if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->DestroyAnimatableObject(a_rpObject);
  a_rpObject = TNULL;
}

// All cards are first hidden and put back at the origin, so at most one shows afterwards, whatever
// was shown before.
void AChickenFireMinigameState::ShowScoreCard(TINT32 a_iScore)
{
  for (AAnimatableObject* pCard : m_apScoreCards)
  {
    if (!pCard) continue;
    if (AModelInstance* pInstance = pCard->GetModelInstance().Get()) pInstance->SetPositionAndDirection(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f));
    pCard->SetVisible(TFALSE, TTRUE);
    pCard->SetModelInstanceFlag1(TFALSE);
  }
  AAnimatableObject* pCard = GetScoreCard(a_iScore);
  // A score without a card ends here, with all of them hidden.
  if (!pCard) return;
  // In Ulric's hand, looking along the hand's second axis reversed, turned
  // about +y.
  AModelInstance* pUlric = m_pUlric ? m_pUlric->GetModelInstance().Get() : TNULL;
  // Without Ulric or his hand bone the card is still shown, at the origin where the reset above
  // left it.
  const TINT32 iBone = pUlric ? pUlric->GetBoneID(TPString8("cb_llocator")) : -1;
  if (iBone >= 0)
  {
    TMatrix44 oBone;
    // The hand is read once, as it is now. The card is not attached and does not follow later
    // movement, so Ulric has to be in place before this is called.
    pUlric->GetBoneWorldMatrix(iBone, oBone);
    TVector4 vFacing = oBone.AsBasisVector4(1) * -1.0f;
    vFacing.w = 0.0f;
    vFacing = AChickenFireRules::Rotate(vFacing, TVector4(0.0f, 1.0f, 0.0f, 0.0f), 5156.62f);
    if (AModelInstance* pInstance = pCard->GetModelInstance().Get()) pInstance->SetPositionAndDirection(oBone.GetTranslation(), vFacing);
  }
  pCard->SetVisible(TTRUE, TTRUE);
  pCard->SetModelInstanceFlag1(TTRUE);
}

// Copies the hand's current position into the game's chicken position, so it must be called again
// for as long as the chicken is to follow the hand. Without the bone, the last known position is
// used. The facing stays -z whatever the hand does.
void AChickenFireMinigameState::AttachChickenToHand()
{
  AModelInstance* pPlayer = m_pPlayerModel ? m_pPlayerModel->GetModelInstance().Get() : TNULL;
  const TINT32 iBone = pPlayer ? pPlayer->GetBoneID(TPString8("ormondattachpoint")) : -1;
  if (iBone >= 0)
  {
    TMatrix44 oBone;
    pPlayer->GetBoneWorldMatrix(iBone, oBone);
    m_oGame.m_vChicken = oBone.GetTranslation();
  }
  PlaceChicken(m_oGame.m_vChicken, TVector4(0.0f, 0.0f, -1.0f, 0.0f));
}

void AChickenFireMinigameState::PlaceEndCamera()
{
  if (ACamera* pCamera = ChickenCamera())
  {
    // Brings the view back to the 60 degrees of the start, from the 75 or 90 used in flight.
    GetSession().SetFieldOfView(START_FOV);
    pCamera->LookAt(ChickenLocator("end_cam_pos"), ChickenLocator("end_cam_lookat"));
  }
}

// The camera's place moved by the offset, the chicken kept in sight.
void AChickenFireMinigameState::ShakeCamera(const TVector4& a_rOffset)
{
  // The offset is added to wherever the camera stands now, so repeated calls add up until
  // something places the camera again.
  if (ACamera* pCamera = ChickenCamera()) pCamera->LookAt(pCamera->GetPosition() + a_rOffset, m_oGame.m_vChicken);
}

void AChickenFireMinigameState::PlaceStartCamera()
{
  if (ACamera* pCamera = ChickenCamera())
  {
    pCamera->LookAt(ChickenLocator("start_cam_pos"), ChickenLocator("start_cam_lookat"));
    GetSession().SetFieldOfView(START_FOV);
  }
}

// Only turns the camera, by the given share of the way towards the chicken; its position is left
// alone.
void AChickenFireMinigameState::LookAtChicken(TFLOAT a_fFactor)
{
  ACamera* pCamera = ChickenCamera();
  if (!pCamera) return;
  TVector4 vView = pCamera->GetMatrix().AsBasisVector4(2);
  TVector4 vWanted = m_oGame.m_vChicken - pCamera->GetPosition();
  // A camera exactly at the chicken has no direction to turn to, so the view is kept.
  if (vWanted.MagnitudeSq() == 0.0f) return;
  AChickenFireRules::SlerpDirection(vView, vWanted, a_fFactor);
  pCamera->LookAtDirection(vView);
}

// Eases the camera towards a point behind and above the chicken, swings it sideways with the turn,
// then limits its distance. The view follows the flight direction and not the chicken itself.
void AChickenFireMinigameState::UpdateFollowCamera(TFLOAT a_fDeltaTime)
{
  ACamera* pCamera = ChickenCamera();
  if (!pCamera) return;
  const TVector4 vSide = AChickenFireRules::GetSideAxis(m_oGame.m_vDirection) * m_oGame.m_fTurnRate;
  // The goal lies 1 behind the chicken along its flight and 1.5 above it.
  const TVector4 vGoal = m_oGame.m_vChicken - m_oGame.m_vDirection * 1.0f + TVector4(0.0f, -1.5f, 0.0f, 0.0f);
  TVector4 vPosition = pCamera->GetPosition();
  // The share covered grows with the frame time: 0.02 s moves the camera a tenth of the way to the
  // goal.
  vPosition.Lerp3(vGoal, 5.0f * a_fDeltaTime);
  vPosition += vSide * 0.5f;
  const TVector4 vAway = vPosition - m_oGame.m_vChicken;
  // A leash of 3 applied after the sideways swing, so that the swing cannot stretch it. A camera 6
  // away has its offset halved, which keeps the direction and makes the distance 3.
  if (vAway.Magnitude() > 3.0f) vPosition = m_oGame.m_vChicken + vAway * (3.0f / vAway.Magnitude());
  const TBOOL bFast = m_oGame.m_bBoosting || m_oGame.m_fPower > 1.0f;
  // The view widens to 90 degrees while boosting or with power above 1, and otherwise settles at
  // 75. Easing from the present value avoids a jump when a boost starts or ends.
  GetSession().SetFieldOfView(AChickenFireRules::Lerp(pCamera->GetFOV(), bFast ? 1.5707964f : 1.3089969f, 1.5f * a_fDeltaTime));
  pCamera->SetPosition(vPosition);
  pCamera->LookAtDirection(m_oGame.m_vDirection);
}

// The camera stays where it is and turns after the chicken's direction until the chicken is more
// than 3 away; from then on it is dragged along.
void AChickenFireMinigameState::UpdateTumbleCamera(TFLOAT a_fDeltaTime)
{
  ACamera* pCamera = ChickenCamera();
  if (!pCamera) return;
  TVector4 vView = pCamera->GetMatrix().AsBasisVector4(2);
  AChickenFireRules::SlerpDirection(vView, m_oGame.m_vDirection, 5.0f * a_fDeltaTime);
  pCamera->LookAtDirection(vView);
  const TVector4 vAway = pCamera->GetPosition() - m_oGame.m_vChicken;
  // The lift of 0.15 is applied just when the leash pulls, so a camera within reach does not drift
  // upwards.
  if (vAway.Magnitude() > 3.0f) pCamera->SetPosition(m_oGame.m_vChicken + vAway * (3.0f / vAway.Magnitude()) + TVector4(0.0f, -0.15f, 0.0f, 0.0f));
  GetSession().SetFieldOfView(1.3089969f);
}

void AChickenFireMinigameState::UpdateChaseCamera(TFLOAT a_fFactor)
{
  ACamera* pCamera = ChickenCamera();
  if (!pCamera) return;
  // The height part of the direction is dropped, so a steep climb or dive does not change how far
  // behind the chicken the camera aims to be. The goal is 3 behind and 3 above.
  TVector4 vFlat(m_oGame.m_vDirection.x, 0.0f, m_oGame.m_vDirection.z, 0.0f);
  vFlat.Normalise();
  TVector4 vPosition = pCamera->GetPosition();
  vPosition.Lerp3(m_oGame.m_vChicken - vFlat * 3.0f + TVector4(0.0f, -3.0f, 0.0f, 0.0f), a_fFactor);
  pCamera->LookAt(vPosition, m_oGame.m_vChicken);
}

// Activation and removal

void AChickenFireMinigameState::OnStart()
{
  AEffectService::Get().StartScreenFade(0xFF000000u, 0x00000000u, 1.0f);
  AMiniGameState::OnStart();
}

// The gauge, portrait and feathers were made hidden in OnInsertion and first appear here, once the
// opening HUD has finished.
void AChickenFireMinigameState::OnStartHudFinished()
{
  ShowGauge(TTRUE);
  if (m_oGame.m_iLevel == 4) GetPickUpHud().SetHidden(TFALSE);
  ShowPortraitAndFeathers(TTRUE);
  AMiniGameState::OnStartHudFinished();
}

void AChickenFireMinigameState::OnActivate()
{
  if (m_pChicken) m_pChicken->SetVisible(TTRUE, TTRUE);
  if (m_pPlayerModel) m_pPlayerModel->SetVisible(TTRUE, TTRUE);
  // A return in the failure phase starts a new turn under a fade from black. In the two phases
  // before the throw just the camera needs placing again.
  if (m_oGame.m_iPhase == AChickenFireGame::PHASE_FAIL_SEQUENCE)
  {
    AEffectService::Get().StartScreenFade(0xFF000000u, 0x00000000u, 1.0f);
    StartTurn(TFALSE);
  }
  else if (m_oGame.m_iPhase == AChickenFireGame::PHASE_READY || m_oGame.m_iPhase == AChickenFireGame::PHASE_BASHING)
    PlaceStartCamera();
  m_oGame.m_fLabelTime = 0.2f;
  m_oGame.m_iLastWholeSecond = 4;
  PauseRumbleAndImpact(TFALSE);
  // The phase is read again here because StartTurn above may have changed it.
  if (m_oGame.m_iPhase == AChickenFireGame::PHASE_BASHING)
  {
    // The pull-backs where the bash had wound them.
    AAnimatableObject* apObjects[2] = {m_pPlayerModel, m_pChicken};
    // The times come from ScrubPullBack, which stores them as it winds. An animation no longer
    // playing is left alone.
    for (TINT32 i = 0; i < 2; i++)
      if (apObjects[i] && apObjects[i]->IsAnimationPlaying(TPString8(PULL_BACKS[i]), 0.0f))
        apObjects[i]->SetAnimationTime(TPString8(PULL_BACKS[i]), m_afPullBackTimes[i]);
    // The pause is counted afresh, since ScrubPullBack begins to unwind once the phase time
    // reaches 0.35 s.
    m_oGame.m_fPhaseTime = 0.0f;
  }
  else
    m_oGame.m_fTimer = 0.0f;
  ShowPortraitAndFeathers(TTRUE);
  AMiniGameState::OnActivate();
}

void AChickenFireMinigameState::OnDeactivate()
{
  PauseRumbleAndImpact(TTRUE);
  ShowPortraitAndFeathers(TFALSE);
  AMiniGameState::OnDeactivate();
}

// The pad's rumble and a playing impact cue wait while another state is on
// top.
void AChickenFireMinigameState::PauseRumbleAndImpact(TBOOL a_bPaused)
{
  if (AInputHandler* pInput = AInputHandler::GetSingleton()) pInput->SetRumblePaused(a_bPaused);
  const TINT32 iImpact = m_oGame.m_aiCues[AChickenFireGame::CUE_IMPACT];
  // A handle of -1 or a cue that is no longer in use is passed over, so this can be called whether
  // or not an impact was heard.
  if (IsCueUsed(iImpact)) ASoundService::Get().PauseCue(iImpact, a_bPaused);
}

// Undoes OnInsertion. What the state owns itself goes before the level and its units, while the
// pointers to it still hold; the saved tree distances are set back after the level is gone.
void AChickenFireMinigameState::OnGameRemoval()
{
  AWindmillHelper::ms_fWindDirection = m_fSavedWindDirection;
  ATreeManager* pTrees = ATreeManager::GetSingleton();
  if (m_bSaved && pTrees) pTrees->SetCollisionEnabled(m_bSavedTreeCollision);
  if (m_bGaugeAdded) m_oGauge.RemoveFromHud();
  m_bGaugeAdded = TFALSE;
  m_oReleaseListener.Disconnect();
  // Comes before DestroyLevelAndUnits, so that the state destroys its own unit and any loose
  // goggles first.
  DestroyChicken();
  DestroyRings();
  DestroyCoins();
  DestroyLevelAndUnits();
  AMiniGameState::OnGameRemoval();
  if (m_bSaved && pTrees) pTrees->SetDistances(m_afSavedTreeDistances[0], m_afSavedTreeDistances[1], m_afSavedTreeDistances[2]);
  // Cleared so that a second removal does not write the saved tree settings over newer ones.
  m_bSaved = TFALSE;
  AChickenFireRules::StopSounds(m_oGame, *this, TFALSE);
  // Drops the two feather pointers before DestroyAllEffects below ends whatever effects are left.
  ReleaseBoostFeathers();
  if (AInputHandler* pInput = AInputHandler::GetSingleton())
  {
    pInput->StopAllRumbles();
    if (pInput->GetMainController()) pInput->StopRumble(pInput->GetMainController());
  }
  TearDownSounds();
  TearDownHud();
  ClearForcedMusic(TFALSE);
  AEffectService::Get().DestroyAllEffects();
  // These models belong to the scene, so just the pointers are cleared.
  m_pPlayerModel = m_pUlric = TNULL;
  m_pWindmills = TNULL;
  // The camera at 60 degrees again, whatever it had before the game.
  if (ACamera* pCamera = ChickenCamera()) pCamera->SetFOV(START_FOV);
}

// The scene's engine side

TINT32 AChickenFireMinigameState::PlayCue(TINT32 a_iCue, const TVector4& a_rPosition, TFLOAT a_fVolume)
{
  return ASoundService::Get().PlayCueAtPositionEx(a_iCue, a_rPosition, a_fVolume, TFALSE, 0, -1);
}

TINT32 AChickenFireMinigameState::PlayCueEx(TINT32 a_iCue, TFLOAT a_fVolume)
{
  ASoundService& rSound = ASoundService::Get();
  const TINT32 iHandle = rSound.PlayCue(a_iCue);
  // The volume is set after the cue has started, and just when there is a handle; -1 means that
  // nothing plays and is returned as it is.
  if (iHandle != -1) rSound.SetCueVolume(iHandle, a_fVolume);
  return iHandle;
}

TBOOL AChickenFireMinigameState::IsCueUsed(TINT32 a_iHandle) { return a_iHandle != -1 && ASoundService::Get().IsCueUsed(a_iHandle); }

void AChickenFireMinigameState::StopCue(TINT32 a_iHandle, TBOOL a_bFade)
{
  // Since -1 stands for no cue, callers may pass a handle without testing it first.
  if (a_iHandle == -1) return;
  if (a_bFade)
    ASoundService::Get().FadeOutCue(a_iHandle, 0.5f, TTRUE, 3.0f);
  else
    ASoundService::Get().StopCue(a_iHandle);
}

void AChickenFireMinigameState::MoveCue(TINT32 a_iHandle, const TVector4& a_rPosition) { ASoundService::Get().SetCuePosition(a_iHandle, a_rPosition); }

void AChickenFireMinigameState::SetForcedMusic(TINT32 a_iMusic)
{
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetForcedSound(a_iMusic);
}

void AChickenFireMinigameState::ClearForcedMusic(TBOOL a_bFade)
{
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->ClearForcedSound(a_bFade);
}

void AChickenFireMinigameState::ApplyForcedMusic()
{
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->ForceUpdate();
}

// An animation already playing is not queued again, so this can be called each frame without
// piling up entries. A number without a name does nothing.
void AChickenFireMinigameState::PlayChicken(TINT32 a_iAnimation)
{
  const char* szName = AChickenFireRules::GetAnimationName(a_iAnimation);
  if (m_pChicken && szName && !IsChickenPlaying(a_iAnimation)) m_pChicken->QueueAnimation(TPString8(szName));
}

void AChickenFireMinigameState::SetChickenSpeed(TINT32 a_iAnimation, TFLOAT a_fSpeed)
{
  const char* szName = AChickenFireRules::GetAnimationName(a_iAnimation);
  if (m_pChicken && szName) m_pChicken->SetAnimationSpeed(TPString8(szName), a_fSpeed);
}

TBOOL AChickenFireMinigameState::IsChickenPlaying(TINT32 a_iAnimation)
{
  const char* szName = AChickenFireRules::GetAnimationName(a_iAnimation);
  return m_pChicken && szName && m_pChicken->IsAnimationPlaying(TPString8(szName), 0.0f);
}

void AChickenFireMinigameState::SetCountdown(TINT32 a_iNumber)
{
  TWCHAR awszText[8];
  TINT32 i = 0;
  char acDigits[8];
  snprintf(acDigits, sizeof(acDigits), "%d", int(a_iNumber));
  // The digits are widened one by one, at most 7 of them, which leaves room for the closing 0: 12
  // becomes '1', '2', 0.
  for (; acDigits[i] && i < 7; i++) awszText[i] = TWCHAR(acDigits[i]);
  awszText[i] = 0;
  m_oGauge.SetPopupText(awszText);
}

void AChickenFireMinigameState::SetGaugeMessage(TINT32 a_iText) { m_oGauge.SetCaption(ALocaleManager::FindStringOrEmpty(a_iText)); }

void AChickenFireMinigameState::ShowGauge(TBOOL a_bShown)
{
  m_oGauge.SetHidden(!a_bShown);
  if (a_bShown)
    m_oGauge.Show();
  else
    m_oGauge.Hide();
}

void AChickenFireMinigameState::HideHud()
{
  GetHUDParams().SetFlags(0);
  GetHudLayer().Hide();
  ShowPortraitAndFeathers(TFALSE);
}

void AChickenFireMinigameState::SetRingOpacity(TINT32 a_iRing, TFLOAT a_fOpacity)
{
  if (a_iRing < 0 || a_iRing >= AChickenFireGame::MAX_RINGS) return;
  // Kept apart from the models, so GetRingOpacity answers even for a ring whose models could not
  // be made.
  m_afRingOpacity[a_iRing] = a_fOpacity;
  for (AAnimatableObject* pRing : {m_apRingsA[a_iRing], m_apRingsB[a_iRing]})
    if (pRing)
    {
      pRing->SetOpacity(a_fOpacity, TTRUE);
      // A ring that has all but faded is taken out of view altogether: 0.01 is hidden, 0.02 is
      // drawn.
      pRing->SetVisible(a_fOpacity > 0.01f, TTRUE);
    }
}

TFLOAT AChickenFireMinigameState::GetRingOpacity(TINT32 a_iRing) { return a_iRing >= 0 && a_iRing < AChickenFireGame::MAX_RINGS ? m_afRingOpacity[a_iRing] : 0.0f; }

// Gathers the hits along the ray and describes the nearest one less than 50 away. When it returns
// false, the caller's hit is left untouched.
TBOOL AChickenFireMinigameState::CastTerrain(const TVector4& a_rFrom, const TVector4& a_rDirection, TFLOAT a_fLength, AChickenFireHit& a_rHit)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return TFALSE;
  // The list is shared with GetContactNormalSum, so it is emptied before each cast, and its
  // entries must be read before the next one.
  s_oChickenHits.Clear();
  TFLOAT fLength = a_fLength;
  pTerrain->CollideRay(a_rFrom, a_rDirection, fLength, &s_oChickenHits, 0u, TFALSE);
  const ACollisionModelRayHit* pBest = TNULL;
  // The hits are not taken to be sorted. Hits at 12, 7 and 60 give the one at 7; a single hit at
  // 60 counts as none, however long the ray. The second bound keeps the loop inside the array
  // whatever the count says.
  for (TINT32 i = 0; i < s_oChickenHits.m_iNumHits && i < ACollisionModelRayHitList::MAX_HITS; i++)
    if (s_oChickenHits.m_aHits[i].m_fDistance < 50.0f && (!pBest || s_oChickenHits.m_aHits[i].m_fDistance < pBest->m_fDistance)) pBest = &s_oChickenHits.m_aHits[i];
  if (!pBest) return TFALSE;
  DescribeChickenHit(*pBest, a_rHit);
  return TTRUE;
}

// The normals of the 0.5 sphere's contacts that face against the
// direction, summed.
TVector4 AChickenFireMinigameState::GetContactNormalSum(const TVector4& a_rCentre, const TVector4& a_rDirection)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TVector4 vSum(0.0f, 0.0f, 0.0f, 0.0f);
  s_oChickenHits.Clear();
  // The sphere's radius travels in w. Without terrain or contact the sum is the zero vector, which
  // callers can take as no contact.
  if (!pTerrain || !pTerrain->CollideSphere(TVector4(a_rCentre.x, a_rCentre.y, a_rCentre.z, 0.5f), &s_oChickenHits, -1, 0u)) return vSum;
  for (TINT32 i = 0; i < s_oChickenHits.m_iNumHits && i < ACollisionModelRayHitList::MAX_HITS; i++)
  {
    TVector4 vNormal;
    s_oChickenHits.m_aHits[i].GetNormal(vNormal);
    vNormal.w = 0.0f;
    // Only faces that oppose the movement count. Moving along (0, 1, 0), a floor normal (0, -1, 0)
    // gives -1 and is added, while a ceiling normal (0, 1, 0) gives 1 and is left out. The sum is
    // not normalised, so two such floor faces give (0, -2, 0).
    if (TVector4::DotProduct3(vNormal, a_rDirection) < 0.0f) vSum += vNormal;
  }
  return vSum;
}

void AChickenFireMinigameState::PushOutSphere(TVector4& a_rCentre)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The result goes into a copy, so the centre changes just when the terrain reports a push.
  TVector4 vOut = a_rCentre;
  if (pTerrain && pTerrain->PushOutSphere(TVector4(a_rCentre.x, a_rCentre.y, a_rCentre.z, 0.5f), vOut, -1, 0u)) a_rCentre = vOut;
}

TBOOL AChickenFireMinigameState::SweepSphere(const TVector4& a_rFrom, const TVector4& a_rDirection, TFLOAT a_fLength, AChickenFireHit& a_rHit)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return TFALSE;
  TFLOAT fDistance = a_fLength, fGap = 0.0f, fPlane = 0.0f;
  TVector4 vNormal(0.0f, -1.0f, 0.0f, 0.0f);
  // The sweep takes the whole movement as one vector, so the direction should have length 1 for
  // the length to be the distance covered. On a hit just distance and normal are written; surface
  // and type keep the caller's values.
  if (!pTerrain->CollideSweptSphere(a_rFrom, 0.5f, a_rDirection * a_fLength, fDistance, vNormal, 0.0f, fGap, fPlane, 0u)) return TFALSE;
  a_rHit.m_fDistance = fDistance;
  a_rHit.m_vNormal = vNormal;
  return TTRUE;
}

void AChickenFireMinigameState::CreateEffect(const char* a_szEffect, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  AEffectService& rEffects = AEffectService::Get();
  const TINT32 iType = rEffects.FindEffectType(a_szEffect);
  // An unknown effect name is skipped. No pointer is kept, so an effect made here cannot be
  // stopped singly later; OnGameRemoval clears what remains.
  if (iType != -1) rEffects.CreateEffect(iType, a_rPosition, a_rDirection);
}

// Ulric at the place and turn of his locator.
void AChickenFireMinigameState::ShowUlric(const char* a_szAnimation)
{
  if (!m_pUlric) return;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const ATerrainLocator* pLocator = pTerrain ? pTerrain->FindLocator("CFP_ulric_position") : TNULL;
  AModelInstance* pInstance = m_pUlric->GetModelInstance().Get();
  // Without his locator Ulric is still shown, where he last stood.
  if (pInstance && pLocator && pTerrain->GetLocatorList())
  {
    TMatrix44 oPlace;
    pTerrain->GetLocatorList()->GetWorldMatrix(*pLocator, oPlace);
    pInstance->SetTransform(oPlace);
  }
  m_pUlric->SetVisible(TTRUE, TTRUE);
  if (a_szAnimation) m_pUlric->QueueAnimation(TPString8(a_szAnimation));
}

// Moves the body alone and ignores a zero direction, which gives no facing. PlaceFlyingChicken
// moves the unit as well.
void AChickenFireMinigameState::PlaceChicken(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  AModelInstance* pInstance = m_pChicken ? m_pChicken->GetModelInstance().Get() : TNULL;
  if (pInstance && a_rDirection.MagnitudeSq() > 0.0f) pInstance->SetPositionAndDirection(a_rPosition, a_rDirection);
}

void AChickenFireMinigameState::PlaceFlyingChicken(const TMatrix44& a_rTransform)
{
  if (AModelInstance* pInstance = m_pChicken ? m_pChicken->GetModelInstance().Get() : TNULL) pInstance->SetTransform(a_rTransform);
  // The chicken unit goes along.
  if (AUnit* pUnit = GetChickenUnit()) pUnit->SetPosition(a_rTransform.GetTranslation());
}

// When the locator is missing the caller's position is left as it was, so a default set beforehand
// survives.
TBOOL AChickenFireMinigameState::GetLocator(const char* a_szName, TVector4& a_rPosition)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain || !pTerrain->FindLocator(a_szName)) return TFALSE;
  a_rPosition = pTerrain->GetLocatorPos(a_szName);
  return TTRUE;
}

TBOOL AChickenFireMinigameState::GetLocatorAxis(const char* a_szName, TINT32 a_iAxis, TVector4& a_rAxis)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain || !pTerrain->FindLocator(a_szName)) return TFALSE;
  TVector4 vPosition;
  pTerrain->GetLocatorPosAndAxis(a_szName, vPosition, a_rAxis, a_iAxis);
  // An axis is a direction, so w is set to 0 to keep it from acting as a position.
  a_rAxis.w = 0.0f;
  return TTRUE;
}

void AChickenFireMinigameState::HideChicken()
{
  if (m_pChicken) m_pChicken->SetVisible(TFALSE, TTRUE);
}

TFLOAT AChickenFireMinigameState::RandomFloat()
{
  ARandom* pRandom = ARandom::GetSingleton();
  // Without the shared generator the middle value 0.5 is returned; in CreateCoins that turns each
  // coin by half a circle.
  return pRandom ? pRandom->m_oRandom.GetFloat() : 0.5f;
}

// An angle within one full turn in radians, drawn from the state's own generator, so camera shakes
// do not use up numbers of the shared one.
TFLOAT AChickenFireMinigameState::RandomShakeAngle() { return m_oRandom.GetFloat() * 6.2831855f; }

void AChickenFireMinigameState::SetRangeLighting() { GetSession().OverrideLighting("OrmondRange"); }

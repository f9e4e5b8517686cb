/*
 * Sets up a swarm, places it on its path, draws its alert colours and runs its update. Initialise
 * must come first, since it hands over the game, path and network that the rest relies on and
 * resets the swarm. Each UpdateMovement then serves the sound, runs the current state's step and
 * moves the model and the view model to match. The view model's collision mesh decides what
 * CanSeePlayer reports, and CanChasePlayer combines that with the game's conditions. The states
 * leave a wanted pitch in m_fPitch, which a later update passes to the looping cue.
 */
#include "Units/MiniGameUnits/ABeeSwarm.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Helpers/ASpline.h"
#include "Math/TMatrix44.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Player/APlayerManager.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Services/ABeeSwarmGame.h"
#include "Services/AStateStackService.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ABeeSwarm, AAnimatedUnit, 0, 1)

ABeeSwarm::ABeeSwarm()
    : m_eState(STATE_IDLE),
      m_iLoopCue(-1),
      m_iCueHandle(-1),
      m_fPollenTimer(0.0f),
      m_fWaitTimer(0.0f),
      m_vTarget(0.0f, 0.0f, 0.0f, 0.0f),
      m_iDeliveries(0),
      m_fStateTime(0.0f),
      m_bIgnorePlayer(TFALSE),
      m_vReturnPoint(0.0f, 0.0f, 0.0f, 0.0f),
      m_pPath(TNULL),
      m_fPathParam(0.0f),
      m_pNetwork(TNULL),
      m_fStingTimer(0.0f),
      m_fPollenParam(-1.0f),
      m_fPollenCooldown(0.0f),
      m_iMapIcon(-1),
      m_iRangeIcon(-1),
      m_bAlert(TFALSE),
      m_pfnSavedRenderMethod(TNULL),
      m_pSavedRenderUserData(TNULL),
      m_fDisperseTime(0.0f),
      m_fIdleTime(0.0f),
      m_pFOVModel(TNULL),
      m_pFOVCollision(TNULL),
      m_fFadeInTime(0.0f),
      m_fFadeOutTime(0.0f),
      m_fPitch(1.0f),
      m_fCurrentPitch(1.0f),
      m_fWobbleTime(0.0f)
{
}

ABeeSwarm::~ABeeSwarm()
{
  if (m_pFOVModel)
    if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(m_pFOVModel);
  delete m_pFOVCollision;
}

TBOOL ABeeSwarm::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  SetStateBit6(TTRUE);
  return AAnimatedUnit::OnSpawn(a_rParams);
}

TClass* ABeeSwarm::GetSteerClass()
{
  return &TGetClass(AInteriorSteer);
}

ABeeSwarmGame* ABeeSwarm::GetGame() const
{
  return m_pGame && m_pGame->IsSwarmsGameActive() ? m_pGame : TNULL;
}

TBOOL ABeeSwarm::Initialise(ABeeSwarmGame* a_pGame, AInteriorNetwork* a_pNetwork, ASpline* a_pPath, TINT32 a_iMapIcon, TINT32 a_iRangeIcon)
{
  m_pGame = a_pGame;
  m_pPath = a_pPath;
  m_pNetwork = a_pNetwork;
  m_iMapIcon = a_iMapIcon;
  m_iRangeIcon = a_iRangeIcon;
  // Reset comes before the render method is saved. For a swarm still alert it puts the model's own
  // method back; saving RenderAlert instead would make RenderAlert call itself.
  Reset();
  if (TModelInstance* pInstance = GetEngineInstance())
  {
    m_pfnSavedRenderMethod = pInstance->GetCustomRenderMethod();
    m_pSavedRenderUserData = pInstance->GetCustomRenderUserData();
  }
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  if (!m_pFOVModel && pRepos) m_pFOVModel = pRepos->InstantiateNewModel(TPString8("data\\models\\pie_fov"), TNULL);
  if (m_pFOVModel)
  {
    TMatrix44 oTransform = TMatrix44::IDENTITY;
    oTransform.RotateX(TMath::HALF_PI);
    m_pFOVModel->SetTransform(oTransform);
    m_pFOVModel->SetVisible(TTRUE);
    if (!m_pFOVCollision && m_pFOVModel->GetSceneObject())
    {
      m_pFOVCollision = new ACollisionObjectMesh;
      m_pFOVCollision->CreateFromSceneObject(m_pFOVModel->GetSceneObject());
    }
  }
  if (AAnimatableObject* pObject = GetAnimatableObject()) pObject->QueueAnimation(TPString8("wingsBuzz"));
  return TTRUE;
}

void ABeeSwarm::PlaceOnPath(TFLOAT a_fParam, TFLOAT a_fGroundBlend)
{
  ASteer* pSteer = GetSteer();
  if (!pSteer || !m_pPath) return;
  TVector4 vPosition, vFacing;
  m_pPath->GetPositionAndDirection(a_fParam, vPosition, vFacing);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (pTerrain)
  {
    const TFLOAT fGround = pTerrain->GetGroundHeight(vPosition, 0);
    // A blend of 0 keeps the path's height, 1 puts the swarm on the ground. Path height 10 over
    // ground at 4 with blend 0.5 gives 10 + (4 - 10) * 0.5 = 7.
    vPosition.y += (fGround - vPosition.y) * a_fGroundBlend;
  }
  // Only the heading counts, so the facing is flattened. A vertical path direction leaves a zero
  // vector, which has no length to normalise by.
  vFacing.y = 0.0f;
  vFacing.w = 0.0f;
  if (vFacing.MagnitudeSq() > 0.0f) vFacing.Normalise();
  pSteer->SetPosition(vPosition);
  pSteer->SetDirection(vFacing);
}

void ABeeSwarm::Reset()
{
  // The state is set directly, without SetState, so no entry action runs and the looping cue is
  // left as it is.
  m_eState = STATE_IDLE;
  SetSteerType(&TGetClass(AStationarySteer));
  m_fPathParam = 0.0f;
  PlaceOnPath(0.0f, 1.0f);
  SetStateBit3(TTRUE);
  // m_strAnimation has to name what was queued, because SwitchAnimation skips a name equal to it.
  m_strAnimation = TPString8("swarm_lp");
  if (AAnimatableObject* pObject = GetAnimatableObject()) pObject->QueueAnimation(m_strAnimation);
  // An alert swarm's model gets its own render method back.
  if (m_bAlert) SetAlert(TFALSE);
  m_bAlert = TFALSE;
  m_fIdleTime = 0.0f;
}

TModelInstance* ABeeSwarm::GetEngineInstance() const
{
  AAnimatableObject* pObject = GetAnimatableObject();
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL;
  return pSceneObject ? pSceneObject->GetInstance() : TNULL;
}

void ABeeSwarm::SetAlert(TBOOL a_bAlert)
{
  TModelInstance* pInstance = GetEngineInstance();
  if (a_bAlert)
  {
    if (pInstance) pInstance->SetCustomRenderMethod(&ABeeSwarm::RenderAlert, this);
  }
  else if (pInstance)
    pInstance->SetCustomRenderMethod(m_pfnSavedRenderMethod, m_pSavedRenderUserData);
  // The flag is set even without a model, as speed, cue and pitch depend on it too.
  m_bAlert = a_bAlert;
}

TVector4 ABeeSwarm::AlertColour(TFLOAT a_fTime)
{
  // The factor s swings between 0 and 1. Time 0 gives s = 0.5 and the colour (0.9, 0.6, 0.6); time
  // 0.25 gives s = 1 and (0.8, 0.2, 0.2); time 0.75 gives s = 0 and white.
  const TFLOAT s = (TMath::Sin(TMath::TWO_PI * a_fTime) + 1.0f) * 0.5f;
  return TVector4(1.0f - 0.2f * s, 1.0f - 0.8f * s, 1.0f - 0.8f * s, 1.0f);
}

void ABeeSwarm::RenderAlert(TModelInstance* a_pInstance, void* a_pSwarm)
{
  const ABeeSwarm* pSwarm = static_cast<const ABeeSwarm*>(a_pSwarm);
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  if (!pSwarm || !pRender) return;
  TRenderContext* pContext = pRender->GetCurrentContext();
  // Light and ambient colour belong to the renderer, not to this model, so both are saved here and
  // put back after the draw; otherwise the pulse would carry over to what is drawn next.
  const TMatrix44 oSavedLight = pRender->GetLightColour();
  const TVector4 vSavedAmbient = pContext ? pContext->GetAmbientColour() : TVector4::VEC_ZERO;
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  const TVector4 vColour = AlertColour(pScheduler ? pScheduler->GetTotalTime() : 0.0f);
  TMatrix44 oLight = TMatrix44::IDENTITY;
  for (TINT32 i = 0; i < 4; i++) oLight.AsBasisVector4(i) = TVector4::VEC_ZERO;
  oLight.AsBasisVector4(0) = vColour;
  if (pContext) pContext->SetAmbientColour(vColour);
  pRender->SetLightColourMatrix(oLight);
  if (pSwarm->m_pfnSavedRenderMethod) pSwarm->m_pfnSavedRenderMethod(a_pInstance, pSwarm->m_pSavedRenderUserData);
  if (pContext) pContext->SetAmbientColour(vSavedAmbient);
  pRender->SetLightColourMatrix(oSavedLight);
}

void ABeeSwarm::SetPollenPoint(const TVector4& a_rPoint)
{
  m_vReturnPoint = a_rPoint;
  // The parameter is worked out once, so the path has to be set first. Without a path it is -1 and
  // UpdatePatrol makes no pollen stop.
  m_fPollenParam = m_pPath ? m_pPath->FindClosestParameter(a_rPoint, PATH_SEARCH) : -1.0f;
}

void ABeeSwarm::PauseSound(TBOOL a_bPause)
{
  if (m_iCueHandle != -1) ASoundService::Get().PauseCue(m_iCueHandle, a_bPause);
}

TBOOL ABeeSwarm::GetPlayerPosition(TVector4& a_rOut) const
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayer(0) : TNULL;
  // On failure a_rOut is left untouched, so a caller that ignores the result keeps the value it
  // put there.
  if (!pPlayer || !pPlayer->GetSteer()) return TFALSE;
  a_rOut = pPlayer->GetSteer()->GetPositionRef();
  return TTRUE;
}

TBOOL ABeeSwarm::CanSeePlayer() const
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayer(0) : TNULL;
  ACollisionObject* pBody = GetBody(pPlayer);
  // GetBody returns null for a null player, so the body test also covers pPlayer before its steer
  // is asked for.
  if (!pBody || !m_pFOVCollision || !pPlayer->GetSteer()) return TFALSE;
  TFLOAT fT = 1.0f, fGap = 0.0f;
  return pBody->SweepAgainstNoNormal(m_pFOVCollision, fT, pPlayer->GetSteer()->GetFacingRef(), pPlayer->GetSteer()->GetPositionRef(), 0.0f, fGap);
}

ACollisionObject* ABeeSwarm::GetBody(AUnit* a_pUnit)
{
  return a_pUnit ? a_pUnit->GetCollisionObject() : TNULL;
}

ABeeSwarm::STATE ABeeSwarm::ChooseOnDetection(TBOOL a_bAlert, const TVector4& a_rSwarm, const TVector4& a_rPlayer)
{
  if (a_bAlert) return STATE_ATTACK;
  // Height is left out. Offsets of 3 and 4 give 25, which still attacks; 4 and 4 give 32 and raise
  // the alarm.
  const TFLOAT fX = a_rPlayer.x - a_rSwarm.x, fZ = a_rPlayer.z - a_rSwarm.z;
  return fX * fX + fZ * fZ <= ATTACK_RANGE_SQ ? STATE_ATTACK : STATE_ALARM;
}

TBOOL ABeeSwarm::CanChasePlayer() const
{
  ABeeSwarmGame* pGame = GetGame();
  return pGame && !m_bIgnorePlayer && !pGame->IsPlayerHidden() && CanSeePlayer() && !pGame->IsLost();
}

TBOOL ABeeSwarm::IsPlaying(const char* a_szName) const
{
  AAnimatableObject* pObject = GetAnimatableObject();
  return pObject && pObject->IsAnimationPlaying(TPString8(a_szName), 0.0f);
}

void ABeeSwarm::UpdateSound()
{
  ASoundService& rSound = ASoundService::Get();
  if (m_iCueHandle != -1 && GetSteer()) rSound.SetCuePosition(m_iCueHandle, GetSteer()->GetPositionRef());
  // The pitch is sent only when it differs from the last one sent. While the cue is not active the
  // difference stays, so a later update tries again.
  if (m_fPitch != m_fCurrentPitch && rSound.IsStreamCueActive(m_iCueHandle))
  {
    rSound.SetCueFrequency(m_iCueHandle, m_fPitch);
    m_fCurrentPitch = m_fPitch;
  }
}

TBOOL ABeeSwarm::UpdateMovement(TFLOAT a_fDeltaTime)
{
  // The sound and the flag are served before the state's step, so a pitch or state changed by the
  // step reaches them on the next update.
  UpdateSound();
  if (m_eState == STATE_DISPERSE || m_eState == STATE_DISPERSE_SHORT)
    RemoveFlags(STATE_MINIGAME_MARK);
  else
    AddFlags(STATE_MINIGAME_MARK);
  UpdateState(a_fDeltaTime);
  AModelInstance* pModel = GetModelInstance();
  // The stationary steer leaves the model where it is: the swarm places it.
  ASteer* pSteer = GetSteer();
  if (pModel && pSteer && pSteer->IsA(&TGetClass(AStationarySteer))) pModel->SetPositionAndDirection(pSteer->GetPositionRef(), pSteer->GetFacingRef());
  if (m_pFOVModel && pModel)
  {
    TMatrix44 oMatrix;
    pModel->GetLocalMatrix(oMatrix);
    // The view model takes the swarm model's matrix plus a half turn about z, in place of the
    // transform set in Initialise.
    oMatrix.RotateZ(TMath::PI);
    m_pFOVModel->SetTransform(oMatrix);
  }
  return AAnimatedUnit::UpdateMovement(a_fDeltaTime);
}

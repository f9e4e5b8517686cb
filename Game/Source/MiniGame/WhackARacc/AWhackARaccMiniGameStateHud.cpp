// Whack-a-raccoon's scene in play: the pop-ups' models, the mallet and its
// impact, the target and stun rings (drawn red while stunned), the score
// dials and the dial hand, the camera and its shake, the mouse's aim.
#include "MiniGame/WhackARacc/AWhackARaccMiniGameState.h"

#include <math.h>
#include <string.h>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Input/AInputHandler.h"
#include "Math/TMath.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSkeletonInstance.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

namespace {

// Carries out in the scene what the rules ask for, and feeds impacts, collected coins and the
// mouse's aim back to them. The rules name a model by kind and index; GetModel turns that into an
// object, and a missing model is passed over quietly, so the rules can run with an incomplete
// scene. A swing scores through the mallet's animation: its breakpoint calls OnImpactBreakpoint,
// which lets the rules resolve the hit. UpdateRings advances shake and stun before it places the
// target ring, and the score dials copy angles which the rules keep in the game's record.
constexpr TFLOAT kWhackRingHalfPi = 1.5707964f;

// The identity with its translation at the point, turned about x.
TMatrix44 WhackUprightMatrix(const TVector4& a_rPoint, TFLOAT a_fAngle)
{
  // The point goes in before the turn. Callers add their own scale or second turn afterwards, so
  // changing the order here affects the rings, the dials and the hand alike.
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(a_rPoint);
  oMatrix.RotateX(a_fAngle);
  return oMatrix;
}

void WhackSetMatrix(AAnimatableObject* a_pObject, const TMatrix44& a_rMatrix)
{
  // Does nothing for a null object or one without a model instance, which spares the callers their
  // own checks.
  if (AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : TNULL) pInstance->SetTransform(a_rMatrix);
}

}  // namespace

// The pop-ups' models

AAnimatableObject* AWhackARaccMiniGameState::GetModel(TINT32 a_iKind, TINT32 a_iIndex) const
{
  // An index out of range gives null rather than a neighbour's model.
  if (a_iKind == AWhackARaccGame::KIND_CHARACTER) return a_iIndex >= 0 && a_iIndex < AWhackARaccGame::NUM_CHARACTERS ? m_apCharacters[a_iIndex] : TNULL;
  if (a_iKind == AWhackARaccGame::KIND_BARNBUCK) return a_iIndex >= 0 && a_iIndex < AWhackARaccGame::NUM_BARNBUCKS ? m_apBarnbucks[a_iIndex] : TNULL;
  // Any kind other than character or barnbuck is taken as a raccoon.
  return a_iIndex >= 0 && a_iIndex < AWhackARaccGame::NUM_RACCOONS ? m_apRaccoons[a_iIndex] : TNULL;
}

TBOOL AWhackARaccMiniGameState::HasAnimation(TINT32 a_iKind, TINT32 a_iIndex, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetModel(a_iKind, a_iIndex);
  // Lets the rules ask before they rely on an animation; a missing model has none.
  return pObject && pObject->HasNamedAnimation(TPString8(a_szAnimation));
}

TBOOL AWhackARaccMiniGameState::IsStopped(TINT32 a_iKind, TINT32 a_iIndex, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetModel(a_iKind, a_iIndex);
  // A missing model or animation counts as stopped, so a rule that waits for an animation to end
  // is not held up for good.
  return !pObject || !pObject->HasNamedAnimation(TPString8(a_szAnimation)) || pObject->IsAnimationStopped(TPString8(a_szAnimation));
}

TBOOL AWhackARaccMiniGameState::IsPlaying(TINT32 a_iKind, TINT32 a_iIndex, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetModel(a_iKind, a_iIndex);
  // Here a missing model counts as not playing, which agrees with IsStopped reporting it as
  // stopped.
  return pObject && pObject->IsAnimationPlaying(TPString8(a_szAnimation), 0.0f);
}

void AWhackARaccMiniGameState::Queue(TINT32 a_iKind, TINT32 a_iIndex, const char* a_szAnimation)
{
  if (AAnimatableObject* pObject = GetModel(a_iKind, a_iIndex)) pObject->QueueAnimation(TPString8(a_szAnimation));
}

void AWhackARaccMiniGameState::StopAnimation(TINT32 a_iKind, TINT32 a_iIndex, const char* a_szAnimation)
{
  if (AAnimatableObject* pObject = GetModel(a_iKind, a_iIndex)) pObject->GetAnimationInterface().StopAnimation(TPString8(a_szAnimation));
}

TBOOL AWhackARaccMiniGameState::IsVisible(TINT32 a_iKind, TINT32 a_iIndex)
{
  AAnimatableObject* pObject = GetModel(a_iKind, a_iIndex);
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  // A model without an instance counts as hidden.
  return pInstance && pInstance->IsVisible();
}

void AWhackARaccMiniGameState::SetVisible(TINT32 a_iKind, TINT32 a_iIndex, TBOOL a_bVisible)
{
  if (AAnimatableObject* pObject = GetModel(a_iKind, a_iIndex)) pObject->SetVisible(a_bVisible, TTRUE);
}

void AWhackARaccMiniGameState::PlaceModel(TINT32 a_iKind, TINT32 a_iIndex, const TVector4& a_rPosition)
{
  AAnimatableObject* pObject = GetModel(a_iKind, a_iIndex);
  if (AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL) pInstance->SetPosition(a_rPosition);
}

void AWhackARaccMiniGameState::SetModelMatrix(TINT32 a_iKind, TINT32 a_iIndex, const TMatrix44& a_rMatrix)
{
  WhackSetMatrix(GetModel(a_iKind, a_iIndex), a_rMatrix);
}

void AWhackARaccMiniGameState::SetOpacity(TINT32 a_iKind, TINT32 a_iIndex, TFLOAT a_fOpacity)
{
  if (AAnimatableObject* pObject = GetModel(a_iKind, a_iIndex)) pObject->SetOpacity(a_fOpacity, TTRUE);
}

void AWhackARaccMiniGameState::SetScale(TINT32 a_iKind, TINT32 a_iIndex, TFLOAT a_fScale)
{
  AAnimatableObject* pObject = GetModel(a_iKind, a_iIndex);
  // The same factor goes on all three axes, so the model keeps its proportions.
  if (AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL) pInstance->SetScale(TVector4(a_fScale, a_fScale, a_fScale, 1.0f));
}

void AWhackARaccMiniGameState::OnObjectCollected(AAnimatableObject* a_pObject)
{
  // Finds the coin by its pointer and hands its index to the rules. Objects that are not this
  // game's barnbucks, and null, are ignored.
  for (TINT32 b = 0; a_pObject && b < AWhackARaccGame::NUM_BARNBUCKS; b++)
    if (m_apBarnbucks[b] == a_pObject)
    {
      AWhackARaccRules::OnBarnbuckCollected(m_oGame, *this, b);
      return;
    }
}

void AWhackARaccMiniGameState::CollectBarnbuck(TINT32 a_iIndex)
{
  // The opposite direction to OnObjectCollected: here the rules ask for a coin's collect effect.
  if (AAnimatableObject* pObject = GetModel(AWhackARaccGame::KIND_BARNBUCK, a_iIndex)) StartCollectEffect(pObject, 1, 30.0f);
}

// The mallet

TBOOL AWhackARaccMiniGameState::IsMalletPlaying(const char* a_szAnimation)
{
  return m_pMallet && m_pMallet->IsAnimationPlaying(TPString8(a_szAnimation), 0.0f);
}

TBOOL AWhackARaccMiniGameState::IsMalletStopped(const char* a_szAnimation)
{
  // Without a mallet the answer is stopped, so a swing does not wait for a model that is not
  // there.
  return !m_pMallet || m_pMallet->IsAnimationStopped(TPString8(a_szAnimation));
}

void AWhackARaccMiniGameState::QueueMallet(const char* a_szAnimation)
{
  if (m_pMallet) m_pMallet->QueueAnimation(TPString8(a_szAnimation));
}

// Taken off at once rather than blended out: an impact still fading would
// be found running by the swing queued in the same frame, which would then
// play no impact of its own (a swing 0.3 s after the last hit nothing).
void AWhackARaccMiniGameState::StopMallet(const char* a_szAnimation)
{
  if (m_pMallet) m_pMallet->GetAnimationInterface().RemoveAnimation(TPString8(a_szAnimation));
}

// Ties the impact breakpoint of the current mallet to this state. StartGame and NextLevel call it,
// and it can be called again at any time.
void AWhackARaccMiniGameState::ReconnectImpact()
{
  // Lets go of the old connection first, so that one breakpoint cannot resolve an impact twice.
  m_oImpactListener.Disconnect();
  AAnimationBreakpointCallback* pBreakpoint = m_pMallet ? m_pMallet->FindBreakpoint(TPString8("impactbp")) : TNULL;
  // If the mallet or its "impactbp" breakpoint is missing, the listener stays unconnected and
  // swings resolve no hit by this way.
  if (pBreakpoint) m_oImpactListener.Connect(pBreakpoint->GetEmitter(), this, &AWhackARaccMiniGameState::OnImpactBreakpoint, 0);
}

TBOOL AWhackARaccMiniGameState::OnImpactBreakpoint(void* a_pCaller, void*, void*)
{
  // a_pCaller is the state that ReconnectImpact gave to Connect.
  AWhackARaccMiniGameState* pState = static_cast<AWhackARaccMiniGameState*>(a_pCaller);
  // The player is read when the mallet lands, not when the swing starts.
  AWhackARaccRules::ResolveImpact(pState->m_oGame, *pState, pState->m_oGame.m_iCurrentPlayer);
  return TTRUE;
}

// Sounds, effects, floaters, rumble, lives

TINT32 AWhackARaccMiniGameState::PlayCue(TINT32 a_iCue)
{
  return ASoundService::Get().PlayCue(a_iCue);
}

TBOOL AWhackARaccMiniGameState::IsCueUsed(TINT32 a_iHandle)
{
  // -1 stands for no cue and is answered here without asking the sound service.
  return a_iHandle != -1 && ASoundService::Get().IsCueUsed(a_iHandle);
}

void AWhackARaccMiniGameState::StopCue(TINT32& a_riHandle)
{
  if (a_riHandle != -1) ASoundService::Get().StopCue(a_riHandle);
  // The caller's own handle is cleared through the reference, so a second stop does nothing and
  // IsCueUsed then answers no.
  a_riHandle = -1;
}

void AWhackARaccMiniGameState::CreateEffect(TINT32 a_iEffect, const TVector4& a_rPosition)
{
  // The rules use their own effect numbers; m_aiEffectTypes maps them to the service's types.
  // Numbers outside the table create nothing.
  if (a_iEffect >= 0 && a_iEffect < AWhackARaccRules::NUM_EFFECTS)
    AEffectService::Get().CreateEffect(m_aiEffectTypes[a_iEffect], a_rPosition, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
}

void AWhackARaccMiniGameState::AddFloater(const TWCHAR* a_wszText, TUINT32 a_uiColour)
{
  // The hole's position is the fallback when the target ring has no model instance. The remainder
  // keeps the index within the nine holes.
  TVector4 vAt = m_oGame.m_aHoles[GetCurrentPlayer().m_iTargetHole % AWhackARaccGame::NUM_HOLES].m_vPosition;
  if (AModelInstance* pInstance = m_pTargetRing ? m_pTargetRing->GetModelInstance().Get() : TNULL) pInstance->GetPosition(vAt);
  m_oFloats.AddFloater(a_wszText, a_uiColour, vAt, 1.0f, -0.1f, 1.0f);
}

void AWhackARaccMiniGameState::Rumble(TFLOAT a_fStrength)
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  TInputDeviceController* pPad = pInput ? pInput->GetMainController() : TNULL;
  // Without a main controller there is no rumble. In turn play it is the same controller for all
  // players.
  if (!pPad) return;
  const AInputHandler::RumbleParams oParams = {1.0f, 0.0f, 0.0f, a_fStrength, 0.0f, 1.0f, 1.0f, 2};
  pInput->SetRumble(pPad, oParams);
}

void AWhackARaccMiniGameState::ChangeLives(TINT32 a_iDelta)
{
  // Changes the lives display and leaves the player's m_iLives alone.
  if (m_pLives) m_pLives->ChangeLives(a_iDelta);
}

TFLOAT AWhackARaccMiniGameState::RandomFloat()
{
  ARandom* pRandom = ARandom::GetSingleton();
  // Without a generator the middle value is returned, so the rules run on but do not vary.
  return pRandom ? pRandom->m_oRandom.GetFloat() : 0.5f;
}

TINT32 AWhackARaccMiniGameState::RandomInt(TINT32 a_iUpper)
{
  ARandom* pRandom = ARandom::GetSingleton();
  // An upper bound of zero or less gives 0 instead of reaching the generator.
  return pRandom && a_iUpper > 0 ? pRandom->m_oRandom.GetInt(TUINT32(a_iUpper)) : 0;
}

// The rings

void AWhackARaccMiniGameState::ShowStunRing(const TVector4& a_rPosition)
{
  // The stun itself does not depend on the ring, so a missing model just leaves it unseen.
  if (!m_pStunRing) return;
  m_pStunRing->SetVisible(TTRUE, TTRUE);
  m_pStunRing->SetOpacity(1.0f, TTRUE);
  WhackSetMatrix(m_pStunRing, WhackUprightMatrix(a_rPosition, kWhackRingHalfPi));
}

// Called once per frame of play, after the mouse has aimed and before the rules move the pop-ups.
void AWhackARaccMiniGameState::UpdateRings(TFLOAT a_fDeltaTime)
{
  AWhackARaccRules::UpdateShake(m_oGame, *this, a_fDeltaTime);
  if (m_oGame.m_bStunned && m_pStunRing)
  {
    // The share of the stun time on the timer, with a guard against a stun length of zero. With
    // 0.5 on the timer out of 2 seconds it is 0.25, which gives a scale of 1.75 and an opacity of
    // 0.25.
    const TFLOAT fStun = m_oGame.GetFloat(0) > 0.0f ? m_oGame.m_fStunTimer / m_oGame.GetFloat(0) : 0.0f;
    TMatrix44 oMatrix = WhackUprightMatrix(GetCurrentPlayer().m_vStunPosition, kWhackRingHalfPi);
    oMatrix.Scale(2.0f - fStun, 2.0f - fStun, 2.0f - fStun);
    WhackSetMatrix(m_pStunRing, oMatrix);
    m_pStunRing->SetOpacity(fStun, TTRUE);
  }
  // The order of the tests matters: UpdateStun has to run even without a ring model, or the stun
  // would not advance. When it returns false the stun is over and the ring is hidden.
  if (m_oGame.m_bStunned && !AWhackARaccRules::UpdateStun(m_oGame, a_fDeltaTime) && m_pStunRing) m_pStunRing->SetVisible(TFALSE, TTRUE);
  const AWhackARaccPlayer& rPlayer = GetCurrentPlayer();
  TVector4 vTarget = m_oGame.m_aHoles[rPlayer.m_iTargetHole % AWhackARaccGame::NUM_HOLES].m_vPosition;
  vTarget.y -= 0.01f;
  TMatrix44 oRing = WhackUprightMatrix(vTarget, kWhackRingHalfPi);
  // The sine keeps the scale between 0.8 and 1.2; a phase of 0 gives the plain size.
  const TFLOAT fScale = 1.0f + 0.2f * sinf(rPlayer.m_fRingPhase);
  oRing.Scale(fScale, fScale, fScale);
  WhackSetMatrix(m_pTargetRing, oRing);
}

void AWhackARaccMiniGameState::RenderTargetRing(TModelInstance* a_pInstance, void* a_pUserData)
{
  const AWhackARaccMiniGameState* pState = static_cast<const AWhackARaccMiniGameState*>(a_pUserData);
  // The model is drawn even when no state was given, then in its usual colour.
  DrawRing(a_pInstance, pState && pState->m_oGame.m_bStunned);
}

void AWhackARaccMiniGameState::RenderStunRing(TModelInstance* a_pInstance, void* a_pUserData)
{
  const AWhackARaccMiniGameState* pState = static_cast<const AWhackARaccMiniGameState*>(a_pUserData);
  // A second guard beside the ring's visibility: outside a stun nothing is drawn.
  if (pState && pState->m_oGame.m_bStunned) DrawRing(a_pInstance, TTRUE);
}

// Draws a ring's meshes itself, so that the light colour can be swapped around them. Between the
// swap and the restore there must be no early return.
void AWhackARaccMiniGameState::DrawRing(TModelInstance* a_pInstance, TBOOL a_bRed)
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (!a_pInstance || !pRenderer) return;
  // A copy, not a reference, since the renderer's own matrix is about to be replaced.
  const TMatrix44 oSaved = pRenderer->GetLightColour();
  if (a_bRed)
  {
    TMatrix44 oRed;
    // All entries start at zero, so green and blue get no light; the two entries set below give
    // red alone.
    memset(&oRed, 0, sizeof(oRed));
    oRed.m_f11 = 1.0f;
    oRed.m_f14 = 1.0f;
    pRenderer->SetLightColourMatrix(oRed);
  }
  // The skeleton's state is brought up to date before the context takes it, and the context has to
  // hold it before the meshes render.
  if (TSkeletonInstance* pSkeleton = a_pInstance->GetSkeletonInstance()) pSkeleton->UpdateState(TTRUE);
  if (TRenderContext* pContext = pRenderer->GetCurrentContext()) pContext->SetSkeletonInstance(a_pInstance->GetSkeletonInstance());
  if (TModel* pModel = a_pInstance->GetModel())
  {
    const TModelLOD& rLOD = pModel->GetLOD(TUINT32(a_pInstance->GetLOD()));
    // Empty mesh slots are skipped, and a level of detail without a mesh table draws nothing.
    for (TINT32 i = 0; rLOD.m_ppMeshes && i < rLOD.m_iNumMeshes; i++)
      if (TMesh* pMesh = rLOD.m_ppMeshes[i]) pMesh->Render();
  }
  // Without this, whatever is rendered afterwards with this light colour would turn red as well.
  if (a_bRed) pRenderer->SetLightColourMatrix(oSaved);
}

// The dials and the hand

void AWhackARaccMiniGameState::ResetScoreDials()
{
  for (TINT32 i = 0; i < AWhackARaccGame::NUM_DIALS; i++)
  {
    // The stored angle and the model are reset together; otherwise the next UpdateScoreDialModels
    // would turn the dial back to its old angle.
    m_oGame.m_afDialAngles[i] = 0.0f;
    if (AModelInstance* pInstance = m_apDials[i] ? m_apDials[i]->GetModelInstance().Get() : TNULL)
      pInstance->SetPositionAndDirection(m_avDialPositions[i], TVector4(0.0f, 0.0f, -1.0f, 0.0f));
  }
}

void AWhackARaccMiniGameState::UpdateScoreDialModels()
{
  // The portrait takes the score as a number, while the dials show the angles that the rules move.
  m_oPortrait.SetScore(GetCurrentPlayer().m_iTotalScore);
  for (TINT32 i = 0; i < AWhackARaccGame::NUM_DIALS; i++)
  {
    TMatrix44 oMatrix = WhackUprightMatrix(m_avDialPositions[i], kWhackRingHalfPi);
    // The turn about y comes after the upright turn about x; swapping them would turn the dial
    // about another axis. The minus sign reverses the direction of the stored angle.
    oMatrix.RotateY(-m_oGame.m_afDialAngles[i]);
    WhackSetMatrix(m_apDials[i], oMatrix);
  }
}

// Sets the hand to an absolute angle rather than turning it on, so repeated calls with one value
// leave it still.
void AWhackARaccMiniGameState::UpdateDialHand(TFLOAT a_fAngle)
{
  WhackSetMatrix(m_pHand, WhackUprightMatrix(m_vHandPosition, a_fAngle));
}

// The camera and the mouse

void AWhackARaccMiniGameState::PlaceCamera()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  // Both locators are needed, one for the position and one for the direction. If something is
  // missing, the camera stays as it is.
  if (!pTerrain || !pCamera || !pTerrain->FindLocator("camera") || !pTerrain->FindLocator("camera_target")) return;
  pCamera->LookAt(pTerrain->GetLocatorPos("camera"), pTerrain->GetLocatorPos("camera_target"));
}

// Puts the camera at its fixed place, then shifts it by the shake offset that the rules keep in
// the game's record.
void AWhackARaccMiniGameState::ShakeCamera()
{
  // Begins from the fixed place so that the offsets of successive frames do not add up and carry
  // the camera away.
  PlaceCamera();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (!pCamera) return;
  TMatrix44& rMatrix = pCamera->GetMatrix();
  TVector4 vPosition = pCamera->GetPosition();
  // Read after PlaceCamera, so the axes belong to the unshaken view.
  const TVector4 vRight = rMatrix.AsBasisVector4(0);
  const TVector4 vUp = rMatrix.AsBasisVector4(1);
  // The first offset moves the camera along its right axis, the second against its up axis:
  // offsets of 2 and 1 give 2 * right - 1 * up. The viewing direction is not changed.
  vPosition.x += m_oGame.m_afShakeOffset[0] * vRight.x - m_oGame.m_afShakeOffset[1] * vUp.x;
  vPosition.y += m_oGame.m_afShakeOffset[0] * vRight.y - m_oGame.m_afShakeOffset[1] * vUp.y;
  vPosition.z += m_oGame.m_afShakeOffset[0] * vRight.z - m_oGame.m_afShakeOffset[1] * vUp.z;
  pCamera->SetPosition(vPosition);
}

TINT32 AWhackARaccMiniGameState::PickHole(const AWhackARaccGame& a_rGame, const TVector4& a_rFrom, const TVector4& a_rTo)
{
  TINT32 iBest = -1;
  // The limit of 50 squared, because the distances compared are squared too. A hole at exactly 50
  // is not taken.
  TFLOAT fBest = 2500.0f;
  for (TINT32 n = 0; n < AWhackARaccGame::NUM_HOLES; n++)
  {
    TFLOAT fT;
    const TFLOAT fDistance = TMath::PointLineDistanceSq(a_rGame.m_aHoles[n].m_vPosition, a_rFrom, a_rTo, fT);
    // Of two holes at the same distance the lower number wins. With squared distances of 900, 400
    // and 400 for holes 0, 1 and 2, the result is 1.
    if (fDistance >= fBest) continue;
    fBest = fDistance;
    iBest = n;
  }
  return iBest;
}

// Aims by the mouse: casts a ray through the cursor and takes the hole nearest to it. UpdateGame
// calls it in mouse mode alone, so stick and keys are not overruled.
void AWhackARaccMiniGameState::UpdateMouseAim()
{
  ACameraService& rCameras = ACameraService::Get();
  TVector2 vScreen;
  TVector4 vFrom, vDirection;
  // With no cursor position or no ray, the last aim stands.
  if (!rCameras.GetCursorScreenPosition(vScreen) || !rCameras.GetScreenRay(vScreen, vFrom, vDirection)) return;
  // PickHole wants two points, so the second is set 100 direction lengths along the ray.
  const TVector4 vTo(vFrom.x + 100.0f * vDirection.x, vFrom.y + 100.0f * vDirection.y, vFrom.z + 100.0f * vDirection.z, 1.0f);
  const TINT32 iHole = PickHole(m_oGame, vFrom, vTo);
  // Pointing away from the holes keeps the last target instead of clearing it.
  if (iHole < 0) return;
  // Hole 5 gives column 2 and row 1, and 1 * 3 + 2 leads back to 5.
  GetCurrentPlayer().m_iColumn = iHole % 3;
  GetCurrentPlayer().m_iRow = iHole / 3;
  // Row, column and target are written together, since ProcessCommand derives the target from the
  // other two at the next command.
  GetCurrentPlayer().m_iTargetHole = iHole;
}

/*
 * Draws the trail and the broken ground around a burrowing gopher. As the unit moves underground,
 * its movement update lays sods from a fixed ring at regular distances, and each fades out with
 * its own animation. Breakpoints in the gopher's animations raise a ring of chunks when it
 * surfaces and sink them when it dives or strikes; the update also sinks them when the gopher is
 * no longer tunnelling or plays an ending. Both sets of objects are created hidden at spawn,
 * reused throughout and destroyed at despawn.
 */
#include "Units/MiniGameUnits/AGolfGopherUnit.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "Assets/AModelInstance.h"
#include "Services/AEffectService.h"
#include "UnitMovement/Steering/AGopherMoundSteer.h"

using namespace Vorlen;

TDEFINE_CLASS(AGolfGopherUnit, AAnimatedUnit, 0, 1)

namespace {

const char* const kGopherSodTypes[] = {"sod_1", "sod_2", "sod_3"};
const char* const kGopherSurfaceBreakpoints[] = {"inground_surface", "aboveground_surface", "surface", "aboveground_dive", "victory_surface", "lose_surface"};
const char* const kGopherDiveBreakpoints[] = {"inground_dive", "strike"};
const char* const kGopherEndAnimations[] = {"victory", "lose", "victory_end", "lose_end"};
const TVector4 kGopherDustDirection(0.0f, -1.0f, 0.0f, 0.0f);

TVector4 GopherTurned(const TVector4& a_rFacing, TFLOAT a_fAngle)
{
  TVector4 vFacing = a_rFacing;
  vFacing.RotateAroundAxis(TVector4(0.0f, 1.0f, 0.0f, 0.0f), a_fAngle);
  return vFacing;
}

void GopherPlace(AAnimatableObject* a_pObject, const TVector4& a_rPosition, const TVector4& a_rFacing)
{
  AModelInstance* pModel = a_pObject->GetModelInstance();
  if (pModel) pModel->SetPositionAndDirection(a_rPosition, a_rFacing);
}

}  // namespace

// The group owns the node and deletes it in Clear. The receiver given to the constructor is handed
// to the listener, and the static callbacks cast it back to the gopher.
void AGolfGopherUnit::ListenerGroup::Add(TGenericEmitter& a_rEmitter)
{
  auto* pNode = new ListenerNode;
  pNode->m_pEmitter = &a_rEmitter;
  pNode->m_oListener.Connect(a_rEmitter, m_pReceiver, m_fnCallback, 0);
  m_oNodes.PushBack(pNode);
}

void AGolfGopherUnit::ListenerGroup::Clear()
{
  m_oNodes.DeleteAll();
}

TINT32 AGolfGopherUnit::ListenerGroup::GetCount() const
{
  return m_oNodes.Size();
}

AGolfGopherUnit::AGolfGopherUnit()
    : m_oSurfaceListeners(this, &AGolfGopherUnit::OnSurfaceBreakpoint),
      m_oDiveListeners(this, &AGolfGopherUnit::OnDiveBreakpoint),
      m_vLastSodPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_iNextSod(0),
      m_bFlipSod(TFALSE),
      m_bChunksShown(TFALSE),
      m_pMoveEffect(AEffectService::Get().FindEffectType("gopher_move")),
      m_pMoveChunksEffect(AEffectService::Get().FindEffectType("gopher_move_chunks"))
{
  // The slots start null because spawning may fail before they are filled, and the loops over them
  // skip null entries.
  for (AAnimatableObject*& rpSod : m_apSods) rpSod = TNULL;
  for (AAnimatableObject*& rpChunk : m_apChunks) rpChunk = TNULL;
}

AGolfGopherUnit::~AGolfGopherUnit()
{
  m_oSurfaceListeners.Clear();
  m_oDiveListeners.Clear();
}

// Avoids the same type twice in a row by stepping to the next one. With three types, drawing 2
// after 2 gives 0, while drawing 1 after 2 stays 1. A last type of -1 matches no draw, so the
// first pick is free.
TINT32 AGolfGopherUnit::NextSodType(TINT32 a_iRandom, TINT32 a_iLastType)
{
  return a_iRandom == a_iLastType ? (a_iRandom + 1) % NUM_SOD_TYPES : a_iRandom;
}

// Creates one hidden piece of a random type. The last type is updated even when creation fails,
// and null is a normal result that the users of the slots allow for.
AAnimatableObject* AGolfGopherUnit::CreateSod(AAnimatableObjectType* const* a_ppTypes, TINT32& a_riLastType)
{
  ARandom* pRandom = ARandom::GetSingleton();
  const TINT32 iType = NextSodType(pRandom ? pRandom->m_oRandom.GetInt(NUM_SOD_TYPES) : 0, a_riLastType);
  a_riLastType = iType;
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pSod = pObjects && a_ppTypes[iType] ? pObjects->CreateAnimatableObject(a_ppTypes[iType], TNULL, 0) : TNULL;
  if (!pSod) return TNULL;
  GopherPlace(pSod, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  pSod->SetVisible(TFALSE, TTRUE);
  pSod->SetModelInstanceFlag1(TTRUE);
  return pSod;
}

TBOOL AGolfGopherUnit::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  AddFlags(STATE_UPDATE_COMPONENTS | STATE_MOVEMENT);
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* apTypes[NUM_SOD_TYPES];
  for (TINT32 i = 0; i < NUM_SOD_TYPES; i++) apTypes[i] = pObjects ? pObjects->FindAnimatableObjectType(TPString8(kGopherSodTypes[i])) : TNULL;
  // The same variable runs through both loops, so the first chunk also differs in type from the
  // last sod.
  TINT32 iLastType = -1;
  for (AAnimatableObject*& rpSod : m_apSods) rpSod = CreateSod(apTypes, iLastType);
  for (AAnimatableObject*& rpChunk : m_apChunks) rpChunk = CreateSod(apTypes, iLastType);
  m_iNextSod = 0;
  m_bFlipSod = TFALSE;
  m_bChunksShown = TFALSE;
  // Measuring starts where the gopher spawns; otherwise the distance from the origin could lay a
  // sod on the first update.
  if (ASteer* pSteer = GetSteer()) m_vLastSodPosition = pSteer->GetPositionRef();
  ConnectBreakpoints();
  return TTRUE;
}

// A missing breakpoint is only logged, so the remaining ones still get connected.
void AGolfGopherUnit::ConnectBreakpoint(ListenerGroup& a_rGroup, const char* a_szName)
{
  AAnimatableObject* pObject = GetAnimatableObject();
  AAnimationBreakpointCallback* pBreakpoint = pObject ? pObject->FindBreakpoint(TPString8(a_szName)) : TNULL;
  if (!pBreakpoint)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGolfGopherUnit: no breakpoint \"%s\" in the gopher's animations; skipped\n", a_szName);
    return;
  }
  a_rGroup.Add(pBreakpoint->GetEmitter());
}

void AGolfGopherUnit::ConnectBreakpoints()
{
  if (!GetAnimatableObject()) return;
  for (const char* szName : kGopherSurfaceBreakpoints) ConnectBreakpoint(m_oSurfaceListeners, szName);
  for (const char* szName : kGopherDiveBreakpoints) ConnectBreakpoint(m_oDiveListeners, szName);
}

void AGolfGopherUnit::OnDespawn()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // The slots are nulled even when the manager is gone, so no later loop can touch an old pointer.
  for (AAnimatableObject*& rpSod : m_apSods)
  {
    if (rpSod && pObjects) pObjects->DestroyAnimatableObject(rpSod);
    rpSod = TNULL;
  }
  for (AAnimatableObject*& rpChunk : m_apChunks)
  {
    if (rpChunk && pObjects) pObjects->DestroyAnimatableObject(rpChunk);
    rpChunk = TNULL;
  }
  m_oSurfaceListeners.Clear();
  AAnimatedUnit::OnDespawn();
}

// Moves the measuring point without laying anything, so a jump to a new place does not count as
// distance dug.
void AGolfGopherUnit::ResetTrail(const TVector4& a_rPosition)
{
  m_vLastSodPosition = a_rPosition;
  m_bChunksShown = TFALSE;
}

TBOOL AGolfGopherUnit::IsTunnelling() const
{
  ASteer* pSteer = GetSteer();
  return pSteer && pSteer->IsA(&TGetClass(AGopherMoundSteer)) && static_cast<AGopherMoundSteer*>(pSteer)->IsUnderground();
}

TBOOL AGolfGopherUnit::IsPlaying(AAnimatableObject* a_pObject, const char* a_szName) const
{
  return a_pObject && a_pObject->IsAnimationPlaying(TPString8(a_szName), 0.0f);
}

void AGolfGopherUnit::MakeDust(const TVector4& a_rPosition) const
{
  AEffectService& rEffects = AEffectService::Get();
  if (m_pMoveEffect >= 0) rEffects.CreateEffect(m_pMoveEffect, a_rPosition, kGopherDustDirection);
  if (m_pMoveChunksEffect >= 0) rEffects.CreateEffect(m_pMoveChunksEffect, a_rPosition, kGopherDustDirection);
}

// Sods alternate sides: every second one is turned half a circle and plays the left animation
// instead of the right. The first after a spawn is a left one, as the flag is flipped before use.
void AGolfGopherUnit::LaySod(const TVector4& a_rPosition, TVector4 a_vFacing)
{
  m_bFlipSod = !m_bFlipSod;
  if (m_bFlipSod) a_vFacing = GopherTurned(a_vFacing, TMath::PI);
  if (AAnimatableObject* pSod = m_apSods[m_iNextSod])
  {
    GopherPlace(pSod, a_rPosition, a_vFacing);
    pSod->SetVisible(TTRUE, TTRUE);
    pSod->QueueAnimation(TPString8(m_bFlipSod ? "l_tunnel" : "r_tunnel"));
  }
  m_vLastSodPosition = a_rPosition;
  // The index wraps around, so the oldest sod is taken again once all have been used. It advances
  // past an empty slot too, which keeps the spacing even.
  m_iNextSod = (m_iNextSod + 1) % NUM_SODS;
  MakeDust(a_rPosition);
}

// Opacity is the rest of the running animation: at progress 0.25 a sod is at 0.75. Once neither
// animation plays, the sod is hidden and made opaque again, ready for its next use.
void AGolfGopherUnit::FadeSods()
{
  const TPString8 strLeft("l_tunnel"), strRight("r_tunnel");
  for (AAnimatableObject* pSod : m_apSods)
  {
    if (!pSod) continue;
    if (pSod->IsAnimationPlaying(strLeft, 0.0f))
      pSod->SetOpacity(1.0f - pSod->GetAnimationProgress(strLeft), TTRUE);
    else if (pSod->IsAnimationPlaying(strRight, 0.0f))
      pSod->SetOpacity(1.0f - pSod->GetAnimationProgress(strRight), TTRUE);
    else
    {
      pSod->SetOpacity(1.0f, TTRUE);
      pSod->SetVisible(TFALSE, TTRUE);
    }
  }
}

void AGolfGopherUnit::FadeChunks()
{
  const TPString8 strSubmerge("submerge");
  // The first chunk stands for the whole ring, since all chunks are started together.
  const TBOOL bSinking = IsPlaying(m_apChunks[0], "submerge");
  const TFLOAT fOpacity = bSinking ? 1.0f - m_apChunks[0]->GetAnimationProgress(strSubmerge) : 1.0f;
  for (AAnimatableObject* pChunk : m_apChunks)
  {
    if (!pChunk) continue;
    pChunk->SetOpacity(fOpacity, TTRUE);
    // SubmergeChunks clears m_bChunksShown at the start of the sinking. Applying the flag while
    // the animation runs would make the chunks vanish at once instead of fading.
    if (!bSinking) pChunk->SetVisible(m_bChunksShown, TTRUE);
  }
}

// Catches the cases in which no dive breakpoint sinks the chunks. It waits for their surfacing
// animation to end, and because SubmergeChunks clears the flag, it starts the sinking only once.
void AGolfGopherUnit::SinkChunks()
{
  if (!m_bChunksShown || IsPlaying(m_apChunks[0], "surface")) return;
  AAnimatableObject* pGopher = GetAnimatableObject();
  TBOOL bSink = !IsTunnelling() || IsPlaying(pGopher, "aboveground_dive");
  for (const char* szName : kGopherEndAnimations) bSink = bSink || IsPlaying(pGopher, szName);
  if (bSink) SubmergeChunks();
}

TBOOL AGolfGopherUnit::UpdateMovement(TFLOAT a_fDeltaTime)
{
  // The base class goes first so that the distance below is taken from this frame's position.
  const TBOOL bResult = AAnimatedUnit::UpdateMovement(a_fDeltaTime);
  if (ASteer* pSteer = GetSteer())
  {
    const TVector4 vPosition = pSteer->GetPositionRef();
    const TVector4 vMoved = vPosition - m_vLastSodPosition;
    const TFLOAT fDistanceSq = vMoved.x * vMoved.x + vMoved.y * vMoved.y + vMoved.z * vMoved.z;
    // The measuring point moves only when a sod is laid, so short steps add up over several
    // frames. Both sides are squared, which saves a square root.
    if (fDistanceSq > SOD_SPACING_SQ && IsTunnelling()) LaySod(vPosition, pSteer->GetFacingRef());
  }
  // Runs after LaySod and hides every sod without a running tunnel animation, so a sod must have
  // its animation queued when it is laid.
  FadeSods();
  FadeChunks();
  SinkChunks();
  return bResult;
}

// Places the ring at the gopher's position, each chunk turned by CHUNK_TURN from the one before.
// An empty slot still uses up its turn, so the others keep their places.
void AGolfGopherUnit::ShowChunks()
{
  ASteer* pSteer = GetSteer();
  if (!pSteer) return;
  const TVector4 vPosition = pSteer->GetPositionRef();
  TVector4 vFacing = pSteer->GetFacingRef();
  const TPString8 strSurface("surface");
  for (AAnimatableObject* pChunk : m_apChunks)
  {
    if (pChunk)
    {
      GopherPlace(pChunk, vPosition, vFacing);
      pChunk->SetVisible(TTRUE, TTRUE);
      // Stopping everything first cuts off a submerge animation still running from the last dive,
      // which FadeChunks would otherwise go on fading by.
      pChunk->GetAnimationInterface().StopAllAnimations();
      pChunk->GetAnimationInterface().PlayAnimation(strSurface, -1.0f, TFALSE);
    }
    vFacing = GopherTurned(vFacing, CHUNK_TURN);
  }
  MakeDust(vPosition);
  m_bChunksShown = TTRUE;
}

// Starts the sinking but hides nothing itself: the chunks stay visible until FadeChunks finds the
// animation finished and applies the cleared flag.
void AGolfGopherUnit::SubmergeChunks()
{
  const TPString8 strSubmerge("submerge");
  for (AAnimatableObject* pChunk : m_apChunks)
  {
    if (!pChunk) continue;
    pChunk->KillAllAnimations();
    AVorlenAnimationRef* pEntry = pChunk->GetAnimationInterface().PlayAnimation(strSubmerge, -1.0f, TFALSE);
    // The speed can be set only on an animation that really started, hence the check for null.
    if (pEntry) pChunk->GetAnimationInterface().SetAnimationSpeed(pEntry, SUBMERGE_SPEED);
  }
  m_bChunksShown = TFALSE;
}

// Reacts only when the event comes from this gopher's own animatable object; events of other
// objects on the same emitter are ignored.
TBOOL AGolfGopherUnit::OnSurfaceBreakpoint(void* a_pReceiver, void*, void* a_pEvent)
{
  auto* pGopher = static_cast<AGolfGopherUnit*>(a_pReceiver);
  auto* pEvent = static_cast<AAnimationBreakpointCallback::Event*>(a_pEvent);
  if (pGopher && pEvent && pEvent->m_pObject == pGopher->GetAnimatableObject()) pGopher->ShowChunks();
  return TTRUE;
}

// The same object check as for surfacing, so another gopher's dive does not sink these chunks.
TBOOL AGolfGopherUnit::OnDiveBreakpoint(void* a_pReceiver, void*, void* a_pEvent)
{
  auto* pGopher = static_cast<AGolfGopherUnit*>(a_pReceiver);
  auto* pEvent = static_cast<AAnimationBreakpointCallback::Event*>(a_pEvent);
  if (pGopher && pEvent && pEvent->m_pObject == pGopher->GetAnimatableObject()) pGopher->SubmergeChunks();
  return TTRUE;
}

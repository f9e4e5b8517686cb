// The mini-game base state: its frame, its result table, the collect
// effects and the charity variant's spectators.
#include "MiniGame/AMiniGameState.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "FX/AAniEffectManager.h"
#include "FX/ASwirlTrackHudAniEffect.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "GameInterface/Play/ASSeqState.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMinigamePlayerAi.h"
#include "Player/APlayerProfileManager.h"
#include "Services/AGameMode.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// The spectators of a charity variant, by the flag given.
const char* const kCharityActorTypes[2][2] = {{"charity_spectator_m1", "charity_spectator_m2"},
                                              {"charity_spectator_f1", "charity_spectator_f2"}};

}  // namespace

// The frame

void AMiniGameState::UpdateTimeLeft()
{
  // A hidden time HUD is left as it is, so the limit and the elapsed time are not even read for
  // it.
  if (m_oTimeLeftHud.IsHidden()) return;
  TFLOAT fShown = m_fElapsedTime;
  // Counting up shows the elapsed time itself. Counting down shows what is left, held at zero:
  // with a limit of 60 and 61.5 elapsed, -1.5 is shown as 0.
  if (!m_bCountUp)
  {
    fShown = m_fTimeLimit - m_fElapsedTime;
    if (fShown < 0.0f) fShown = 0.0f;
  }
  m_oTimeLeftHud.SetTimeLeft(fShown);
}

void AMiniGameState::FinishStartHud()
{
  ShowPlayerFloats(TFALSE);
  m_bStartFinished = TTRUE;
  // Cleared here so that the next update does not take the end of this same countdown for a later
  // one and call ShowHudAgain.
  m_bCountdownSeen = TFALSE;
  // The limit as it stands when play begins. ResetRound puts it back, so a game that changes
  // m_fTimeLimit during a round still replays with the first one.
  m_fRoundTimeLimit = m_fTimeLimit;
  m_oHudLayer.Show();
  OnStartHudFinished();
}

void AMiniGameState::ShowHudAgain()
{
  // A game's own countdown (its next level or player) hid its HUD: it
  // comes back with the countdown's end like the first time.
  m_bCountdownSeen = TFALSE;
  m_oHudLayer.Show();
  OnStartHudFinished();
}

TBOOL AMiniGameState::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateTimeLeft();
  FollowPlayerUnits();
  UpdateAlways(a_fDeltaTime);
  // The end of the first countdown goes to FinishStartHud, which sets m_bStartFinished; from then
  // on the end of a countdown goes to ShowHudAgain, once for each time m_bCountdownSeen was set.
  if (!m_oStartHud.IsFinished())
  {
    m_bCountdownSeen = TTRUE;
    UpdatePreStart(a_fDeltaTime);
  }
  else if (!m_bStartFinished)
    FinishStartHud();
  else if (m_bCountdownSeen)
    ShowHudAgain();
  // Under its result screens the game is over: it neither plays nor ends
  // again until it is played again, or its results are closed without
  // "Play Again" (a game that goes on by itself).
  if (m_bResultsShown && !m_bResultsPushed && !FindChildState(&TGetClass(AAnticGameOverState))) m_bResultsShown = TFALSE;
  // Read after the flag above may have been cleared, so a game whose results were closed plays on
  // in the same frame.
  const TBOOL bPlaying = m_bActive && !m_bResultsShown;
  if (m_bStartFinished && bPlaying && !AGameMode::IsPaused())
  {
    // The clock moves first, then the computer players, then the game, so both updates and the
    // limit test below see this frame's time.
    m_fElapsedTime += a_fDeltaTime;
    m_pPlayerAi->Update(a_fDeltaTime);
    UpdateGame(a_fDeltaTime);
  }
  // A limit of zero or less means no limit, and the test is strict: at exactly 60 of 60 the game
  // still runs. The pause is not asked here, so a game that is over is still handled while paused.
  if (bPlaying && (IsGameOver() || (m_fTimeLimit > 0.0f && m_fTimeLimit < m_fElapsedTime))) UpdateGameOver(a_fDeltaTime);
  return AGameState::OnUpdate(a_fDeltaTime);
}

void AMiniGameState::PlayAgain()
{
  ResetRound();
  SetActive(TTRUE);
  OnPreStart();
  Pause();
}

// Skips the OnPreStart and Pause of PlayAgain and goes straight to OnStart. The HUD layer stays
// hidden until OnUpdate finds the start HUD finished and shows it again.
void AMiniGameState::PlayAgainFromCountdown()
{
  ResetRound();
  m_oHudLayer.Hide();
  OnStart();
}

void AMiniGameState::ResetRound()
{
  // Must come before the pickups are set to zero below: ending the effects pays their amounts into
  // the profile, and paid later they would count for the new round.
  FinishCollectEffects();
  m_bActive = TTRUE;
  m_bResultsShown = m_bResultsPushed = TFALSE;
  m_bResultsPending = TFALSE;
  m_bLevelPassed = TFALSE;
  m_fElapsedTime = 0.0f;
  m_fTimeLimit = m_fRoundTimeLimit;
  m_oResults.m_bWon = TFALSE;
  m_oResults.m_iWinner = -1;
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetMiniGamePickups(0);
  TUtil::Log(TUtil::LogType_Info, "[minigame] play again: %s\n", m_oResults.m_szName);
}

// Results

AMiniGameState::S1::Player& AMiniGameState::GetPlayerResult(TINT32 a_iPlayer)
{
  TASSERT_TEXT(a_iPlayer < MAX_PLAYERS, "a_iPlayer < MAX_PLAYERS", "TASSERT");
  return m_oResults.GetPlayer(a_iPlayer);
}

void AMiniGameState::FinishPlayerResult(S1::Player& a_rRow)
{
  // Summed in 64 bits and cut to 32 only at the end: two lines of 2,000,000,000 make
  // 4,000,000,000, which a 32-bit sum could not hold. A negative sum is shown as 0, so lines of 50
  // and -80 total 0.
  TINT64 iTotal = 0;
  for (TINT32 i = 0; i < a_rRow.GetNumLines(); i++) iTotal += a_rRow.m_aLines[i].m_iValue;
  a_rRow.SetTotal(ALocaleManager::FindStringOrEmpty(TOTAL_TEXT), iTotal < 0 ? 0 : TMath::ClampToInt32(iTotal));
}

// The game's row picks how the results appear; a game without a row gets them as a child state.
void AMiniGameState::Finish(S1* a_pResults)
{
  m_bResultsPending = TFALSE;
  const AMiniGame* pRow = GetRow();
  if (pRow && pRow->m_bResultsPushed)
    PushResultScreen(a_pResults);
  else
    AddResultScreen(a_pResults);
}

const AMiniGame* AMiniGameState::GetRow() const { return AMiniGame::FindByStateClass(GetClass()->GetName()); }

ASSeqState* AMiniGameState::PlaySequence(const char* a_szName, const TVector4& a_rOrigin)
{
  const AMiniGame* pRow = GetRow();
  const AMiniGame::Sequence* pSequence = pRow ? pRow->FindSequence(a_szName) : TNULL;
  if (!pSequence)
  {
    // A null name is logged as an empty string, since printing a null through %s is undefined.
    TUtil::Log(TUtil::LogType_Warning, "[minigame] %s has no sequence '%s' in its row\n", GetClass()->GetName(), a_szName ? a_szName : "");
    return TNULL;
  }
  // A sequence without a file of its own is looked for in a file with the sequence's name.
  const char* szFile = pSequence->m_szFile ? pSequence->m_szFile : pSequence->m_szName;
  ASSeqState* pState = new ASSeqState(szFile, pSequence->m_szName, pSequence->m_szCamera, a_rOrigin, 1, 1, 1, pSequence->m_iMusic,
                                      pSequence->m_iLeaveMiniGame, TFALSE, 0, pSequence->m_iOpaqueOverlay, pSequence->m_iStartAtOnce);
  AStateStackService::Get().PushState(pState);
  return pState;
}

// Finds the role's sequence, then plays it by name, so the row is searched twice and the one
// played is the one its name finds. A role the row does not fill returns null without a log line,
// unlike an unknown name.
ASSeqState* AMiniGameState::PlaySequence(AMiniGame::SequenceRole a_eRole)
{
  const AMiniGame* pRow = GetRow();
  const AMiniGame::Sequence* pSequence = pRow ? pRow->FindSequence(a_eRole) : TNULL;
  return pSequence ? PlaySequence(pSequence->m_szName) : TNULL;
}

void AMiniGameState::PlayLoseSequence() { PlaySequence(AMiniGame::SEQUENCE_LOSE); }

void AMiniGameState::PlayWinSequence() { PlaySequence(AMiniGame::SEQUENCE_WIN); }

void AMiniGameState::LogResult(const S1& a_rResults)
{
  TUtil::Log(TUtil::LogType_Info, "[minigame] result: %s winner %d won %d total %d\n", a_rResults.m_szName, int(a_rResults.m_iWinner),
             int(a_rResults.m_bWon ? 1 : 0), int(a_rResults.GetPlayer(0).m_iTotal));
}

void AMiniGameState::MarkResultsShown(S1* a_pResults)
{
  m_bResultsShown = TTRUE;
  // The pickups still in flight are paid before the manager hears of the result below.
  FinishCollectEffects();
  // The per-player labels stay with the game, not over its results.
  for (AMiniGamePlayerFloat& rFloat : m_aPlayerFloats) rFloat.Hide();
  // Without results the game still counts as over, but nothing is logged or reported to the
  // manager.
  if (!a_pResults) return;
  LogResult(*a_pResults);
  if (AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton()) pMiniGames->OnMiniGameResult(a_pResults);
}

void AMiniGameState::AddResultScreen(S1* a_pResults)
{
  MarkResultsShown(a_pResults);
  AddChildState(new AAnticGameOverState(a_pResults, TFALSE));
}

void AMiniGameState::PushResultScreen(S1* a_pResults)
{
  MarkResultsShown(a_pResults);
  // OnUpdate looks for the result screen among the child states, where a pushed one is not found.
  // Without this flag it would clear m_bResultsShown on the next update and the game would play on
  // under its results.
  m_bResultsPushed = TTRUE;
  AStateStackService::Get().PushState(new AAnticGameOverState(a_pResults, TFALSE));
}

// Collect effects

void AMiniGameState::StartCollectEffect(AAnimatableObject* a_pObject, TINT32 a_iAmount, TFLOAT a_fSpeed)
{
  if (!a_pObject) return;
  ASoundService::Get().PlayCue(COLLECT_CUE);
  const CollectEffect oEffect = {a_pObject, a_iAmount, 0, 0};
  // With every slot flying, it arrives at once: the ones on their way keep
  // their slots.
  if (m_iNumCollectEffects >= MAX_COLLECT_EFFECTS)
  {
    PayCollected(oEffect);
    return;
  }
  CollectEffect& rEffect = m_aCollectEffects[m_iNumCollectEffects++];
  rEffect = oEffect;
  // The slot is taken before the flight is made, so a flight that cannot start ends through the
  // usual path: the new entry is the last one, and it is removed and paid at once.
  if (!FlyToCounter(rEffect, a_fSpeed)) EndCollectEffect(m_iNumCollectEffects - 1, TFALSE);
}

TBOOL AMiniGameState::FlyToCounter(CollectEffect& a_rEffect, TFLOAT a_fSpeed)
{
  AAniEffectManager* pEffects = AAniEffectManager::GetSingleton();
  // The flight and its arrival are only of use together, so room for both is asked for before
  // either is made.
  if (!pEffects || !pEffects->CanCreateEffects(2)) return TFALSE;
  ASwirlTrackHudAniEffect* pFlight = pEffects->CreateEffect<ASwirlTrackHudAniEffect>();
  AInventoryAniEffect* pArrival = pEffects->CreateEffect<AInventoryAniEffect>();
  if (!pFlight || !pArrival)
  {
    pEffects->ReleaseEffect(pFlight);
    pEffects->ReleaseEffect(pArrival);
    return TFALSE;
  }
  TVector2 vCounter;
  m_oPickUpHud.GetCoinScreenPosition(vCounter);
  pFlight->Setup(a_rEffect.m_pObject, vCounter, TQuaternion(), 5.0f, a_fSpeed, 0.0f, 0.25f);
  pFlight->SetSpinRate(5.0f);
  // The amount is paid here, by the object's kind, not by the effect.
  pArrival->SetCollect(a_rEffect.m_pObject, 0, &m_oCollectReceiver);
  pFlight->SetNext(pArrival);
  // Handles are kept instead of pointers: an effect may be gone by the time EndCollectEffect looks
  // for it, and the lookup can then come back empty.
  a_rEffect.m_uiFlight = pFlight->GetHandle();
  a_rEffect.m_uiArrival = pArrival->GetHandle();
  return TTRUE;
}

// Called by the arrival effect. An object that has no slot any more, because FinishCollectEffects
// paid it already, gives -1 and is not paid twice. Otherwise the index returned is the one the
// slot had before it was freed.
TINT32 AMiniGameState::CollectReceiver::OnObjectCollected(AAnimatableObject* a_pObject)
{
  const TINT32 iIndex = m_rState.FindCollectEffect(a_pObject);
  if (iIndex >= 0) m_rState.EndCollectEffect(iIndex, TFALSE);
  return iIndex;
}

// An object that is in two slots gives the lower one, so each arrival ends one of them.
TINT32 AMiniGameState::FindCollectEffect(const AAnimatableObject* a_pObject) const
{
  for (TINT32 i = 0; i < m_iNumCollectEffects; i++)
    if (m_aCollectEffects[i].m_pObject == a_pObject) return i;
  return -1;
}

void AMiniGameState::FinishCollectEffects()
{
  while (m_iNumCollectEffects > 0) EndCollectEffect(m_iNumCollectEffects - 1, TTRUE);
}

void AMiniGameState::EndCollectEffect(TINT32 a_iIndex, TBOOL a_bStopFlight)
{
  // Copied first, because the next line overwrites the slot with the last one.
  const CollectEffect oEffect = m_aCollectEffects[a_iIndex];
  // The last slot fills the gap, so the order is not kept: ending slot 0 of A, B, C leaves C, B.
  // The slot is freed before the payment, so OnObjectCollected may start a new effect without
  // upsetting this one.
  if (a_iIndex < m_iNumCollectEffects) m_aCollectEffects[a_iIndex] = m_aCollectEffects[--m_iNumCollectEffects];
  // A flight cut short ends here; one that arrived ends with its effects.
  AAniEffectManager* pEffects = AAniEffectManager::GetSingleton();
  if (a_bStopFlight && pEffects)
    for (const TUINT32 uiHandle : {oEffect.m_uiFlight, oEffect.m_uiArrival})
      if (AAniEffect* pEffect = pEffects->FindEffect(uiHandle)) pEffects->ReleaseEffect(pEffect);
  PayCollected(oEffect);
}

void AMiniGameState::PayCollected(const CollectEffect& a_rEffect)
{
  if (a_rEffect.m_pObject->GetModelInstance().Get()) a_rEffect.m_pObject->SetVisible(TFALSE, TTRUE);
  const AAnimatableObjectType* pType = a_rEffect.m_pObject->GetType();
  // Just these two kinds pay into the profile; an object of another kind is hidden and passed to
  // OnObjectCollected.
  const TBOOL bCoin = pType && (pType->GetName() == TPString8("barnbuck") || pType->GetName() == TPString8("car_coin"));
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (bCoin && pProfiles)
  {
    // A positive amount goes to the mini-game's own pickups, 5 adding 5. Zero or less adds a
    // single pickup towards the target instead.
    if (a_rEffect.m_iAmount > 0)
      pProfiles->GetMainProfile()->AddMiniGamePickups(a_rEffect.m_iAmount);
    else
      pProfiles->GetMainProfile()->AddPickupsToTarget(1);
  }
  OnObjectCollected(a_rEffect.m_pObject);
}

// The charity variant's spectators

void AMiniGameState::CreateCharityActors(TBOOL a_bFemale)
{
  // The earlier pair goes first, or its references would be overwritten and the units left
  // standing in the world.
  DestroyCharityActors();
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // Both start at the origin, facing along z, until one of the placing methods moves them. One
  // that fails to spawn leaves its reference empty.
  const TVector4 vOrigin(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 vFacing(0.0f, 0.0f, 1.0f, 0.0f);
  for (TINT32 i = 0; pUnits && i < 2; i++)
    if (AUnit* pActor = pUnits->SpawnUnitByNameAt(kCharityActorTypes[a_bFemale ? 1 : 0][i], vOrigin, vFacing)) pActor->GetProxyRef(m_aCharityActors[i]);
}

void AMiniGameState::PlaceCharityActors(const TVector4& a_rFirst, const TVector4& a_rSecond, const TVector4& a_rFirstFacing,
                                        const TVector4& a_rSecondFacing)
{
  const TVector4* apPlaces[2] = {&a_rFirst, &a_rSecond};
  const TVector4* apFacings[2] = {&a_rFirstFacing, &a_rSecondFacing};
  for (TINT32 i = 0; i < 2; i++)
  {
    AUnit* pActor = GetCharityActor(i);
    ASteer* pSteer = pActor ? pActor->GetSteer() : TNULL;
    // A missing spectator, or one that cannot be steered, is passed over; the other is still
    // placed.
    if (!pSteer) continue;
    pSteer->SetPosition(*apPlaces[i]);
    pSteer->SetDirection(*apFacings[i]);
  }
}

void AMiniGameState::PlaceCharityActorsFacing(const TVector4& a_rFirst, const TVector4& a_rSecond, TFLOAT a_fProbeY, const TVector4& a_rTarget)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TVector4 avPlaces[2] = {a_rFirst, a_rSecond};
  TVector4 avFacings[2];
  for (TINT32 i = 0; i < 2; i++)
  {
    // Only the height is replaced, by the ground found under x and z with the probe starting from
    // a_fProbeY. Without a terrain the height given is kept.
    if (pTerrain) avPlaces[i].y = pTerrain->GetGroundHeight(avPlaces[i].x, a_fProbeY, avPlaces[i].z, 0xFFFFFFFFu);
    avFacings[i] = a_rTarget - avPlaces[i];
    // Flattened so that a target above or below does not tilt the spectator. An offset of (3, 2,
    // 4) becomes (3, 0, 4), of length 5, and is normalised to (0.6, 0, 0.8).
    avFacings[i].y = avFacings[i].w = 0.0f;
    // A spectator standing right on the target has a zero offset, which cannot be normalised; its
    // facing then stays zero.
    if (avFacings[i].MagnitudeSq() > 0.0f) avFacings[i].Normalise();
  }
  PlaceCharityActors(avPlaces[0], avPlaces[1], avFacings[0], avFacings[1]);
}

// Goes through SetUnitActive, so it is the unit's active state that changes.
void AMiniGameState::SetCharityActorsSkeletonUpdating(TBOOL a_bUpdating)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (TINT32 i = 0; pUnits && i < 2; i++)
    if (AUnit* pActor = GetCharityActor(i)) pUnits->SetUnitActive(pActor, a_bUpdating);
}

void AMiniGameState::DestroyCharityActors()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (TINT32 i = 0; i < 2; i++)
  {
    // One the world has freed already is only let go.
    if (AUnit* pActor = GetCharityActor(i); pActor && pUnits) pUnits->DestroyUnit(pActor);
    // Let go in either case, so that a second call finds nothing left to destroy.
    m_aCharityActors[i].Release();
  }
}

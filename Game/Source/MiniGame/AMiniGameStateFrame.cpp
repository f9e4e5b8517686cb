// The mini-game base state: its frame, its result table, the collect
// effects and the charity variant's spectators.
#include "MiniGame/AMiniGameState.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMinigamePlayerAi.h"
#include "Player/APlayerProfileManager.h"
#include "Services/AGameMode.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/AUnit.h"
#include "Units/AUnitManager.h"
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
  if (m_oTimeLeftHud.IsHidden()) return;
  TFLOAT fShown = m_fElapsedTime;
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
  m_oHudLayer.Show();
  OnStartHudFinished();
}

TBOOL AMiniGameState::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateTimeLeft();
  UpdateAlways(a_fDeltaTime);
  UpdateCollectEffects(a_fDeltaTime);
  if (!m_oStartHud.IsFinished())
    UpdatePreStart(a_fDeltaTime);
  else if (!m_bStartFinished)
    FinishStartHud();
  if (m_bStartFinished && m_bActive && !AGameMode::IsPaused())
  {
    m_fElapsedTime += a_fDeltaTime;
    m_pPlayerAi->Update(a_fDeltaTime);
    UpdateGame(a_fDeltaTime);
  }
  if (m_bActive && (IsGameOver() || (m_fTimeLimit > 0.0f && m_fTimeLimit < m_fElapsedTime))) UpdateGameOver(a_fDeltaTime);
  return AGameState::OnUpdate(a_fDeltaTime);
}

// Results

AMiniGameState::S1::Player& AMiniGameState::GetPlayerResult(TINT32 a_iPlayer)
{
  TASSERT_TEXT(a_iPlayer < MAX_PLAYERS, "a_iPlayer < MAX_PLAYERS", "TASSERT");
  return m_oResults.GetPlayer(a_iPlayer);
}

void AMiniGameState::FinishPlayerResult(S1::Player& a_rRow)
{
  TINT64 iTotal = 0;
  for (TINT32 i = 0; i < a_rRow.GetNumLines(); i++) iTotal += a_rRow.m_aLines[i].m_iValue;
  a_rRow.SetTotal(ALocaleManager::FindStringOrEmpty(TOTAL_TEXT), iTotal < 0 ? 0 : TMath::ClampToInt32(iTotal));
}

void AMiniGameState::ShowResults()
{
  S1* pResults = GetResults();
  m_bResultsPending = TFALSE;
  // The game's HUD goes with the game's picture.
  m_oHudLayer.Hide();
  if (AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton()) pMiniGames->OnMiniGameResult(pResults);
  AddResultScreen(pResults);
}

void AMiniGameState::LogResult(const S1& a_rResults)
{
  TUtil::Log(TUtil::LogType_Info, "[minigame] result: %s winner %d won %d total %d\n", a_rResults.m_szName, int(a_rResults.m_iWinner),
             int(a_rResults.m_bWon ? 1 : 0), int(a_rResults.GetPlayer(0).m_iTotal));
}

void AMiniGameState::AddResultScreen(S1* a_pResults)
{
  if (a_pResults) LogResult(*a_pResults);
  AddChildState(new AAnticGameOverState(a_pResults, TFALSE));
}

void AMiniGameState::PushResultScreen(S1* a_pResults)
{
  if (a_pResults) LogResult(*a_pResults);
  AStateStackService::Get().PushState(new AAnticGameOverState(a_pResults, TFALSE));
}

// Collect effects

void AMiniGameState::StartCollectEffect(AAnimatableObject* a_pObject, TINT32 a_iAmount, TFLOAT a_fDuration)
{
  if (!a_pObject) return;
  ASoundService::Get().PlayCue(COLLECT_CUE);
  if (!TVERIFY_TEXT(m_iNumCollectEffects < MAX_COLLECT_EFFECTS, "m_iNumCollectEffects < MAX_COLLECT_EFFECTS", "TASSERT"))
  {
    m_aCollectEffects[0] = {a_pObject, a_iAmount, 0.0f, 0.0f};
    EndCollectEffect(0);
    return;
  }
  m_aCollectEffects[m_iNumCollectEffects++] = {a_pObject, a_iAmount, a_fDuration, 0.0f};
}

void AMiniGameState::UpdateCollectEffects(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < m_iNumCollectEffects;)
  {
    CollectEffect& rEffect = m_aCollectEffects[i];
    rEffect.m_fElapsed += a_fDeltaTime;
    // The object thins out on its way to the counter.
    const TFLOAT fLeft = rEffect.m_fDuration > 0.0f ? 1.0f - rEffect.m_fElapsed / rEffect.m_fDuration : 0.0f;
    if (fLeft > 0.0f)
    {
      rEffect.m_pObject->SetOpacity(fLeft, TTRUE);
      i++;
      continue;
    }
    EndCollectEffect(i);
  }
}

void AMiniGameState::FinishCollectEffects()
{
  while (m_iNumCollectEffects > 0) EndCollectEffect(0);
}

void AMiniGameState::EndCollectEffect(TINT32 a_iIndex)
{
  const CollectEffect oEffect = m_aCollectEffects[a_iIndex];
  if (a_iIndex < m_iNumCollectEffects) m_aCollectEffects[a_iIndex] = m_aCollectEffects[--m_iNumCollectEffects];
  if (oEffect.m_pObject->GetModelInstance().Get()) oEffect.m_pObject->SetVisible(TFALSE, TTRUE);
  const AAnimatableObjectType* pType = oEffect.m_pObject->GetType();
  const TBOOL bCoin = pType && (pType->GetName() == TPString8("barnbuck") || pType->GetName() == TPString8("car_coin"));
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (bCoin && pProfiles)
  {
    if (oEffect.m_iAmount > 0)
      pProfiles->GetMainProfile()->AddMiniGamePickups(oEffect.m_iAmount);
    else
      pProfiles->GetMainProfile()->AddPickupsToTarget(1);
  }
  OnObjectCollected(oEffect.m_pObject);
}

// The charity variant's spectators

void AMiniGameState::CreateCharityActors(TBOOL a_bFemale)
{
  DestroyCharityActors();
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  const TVector4 vOrigin(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 vFacing(0.0f, 0.0f, 1.0f, 0.0f);
  for (TINT32 i = 0; pUnits && i < 2; i++) m_apCharityActors[i] = pUnits->SpawnUnitByNameAt(kCharityActorTypes[a_bFemale ? 1 : 0][i], vOrigin, vFacing);
}

void AMiniGameState::PlaceCharityActors(const TVector4& a_rFirst, const TVector4& a_rSecond, const TVector4& a_rFirstFacing,
                                        const TVector4& a_rSecondFacing)
{
  const TVector4* apPlaces[2] = {&a_rFirst, &a_rSecond};
  const TVector4* apFacings[2] = {&a_rFirstFacing, &a_rSecondFacing};
  for (TINT32 i = 0; i < 2; i++)
  {
    ASteer* pSteer = m_apCharityActors[i] ? m_apCharityActors[i]->GetSteer() : TNULL;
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
    if (pTerrain) avPlaces[i].y = pTerrain->GetGroundHeight(avPlaces[i].x, a_fProbeY, avPlaces[i].z, 0xFFFFFFFFu);
    avFacings[i] = a_rTarget - avPlaces[i];
    avFacings[i].y = avFacings[i].w = 0.0f;
    if (avFacings[i].MagnitudeSq() > 0.0f) avFacings[i].Normalise();
  }
  PlaceCharityActors(avPlaces[0], avPlaces[1], avFacings[0], avFacings[1]);
}

void AMiniGameState::SetCharityActorsSkeletonUpdating(TBOOL a_bUpdating)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (AUnit* pActor : m_apCharityActors)
    if (pActor && pUnits) pUnits->SetUnitActive(pActor, a_bUpdating);
}

void AMiniGameState::DestroyCharityActors()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (AUnit*& rpActor : m_apCharityActors)
  {
    if (rpActor && pUnits) pUnits->DestroyUnit(rpActor);
    rpActor = TNULL;
  }
}

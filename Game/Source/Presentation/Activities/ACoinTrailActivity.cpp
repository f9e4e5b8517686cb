/*
 * Runs a timed coin hunt as an interaction activity. Parse reads the time limit and the coin
 * count, Start swaps the HUD mask, adds the countdown and spawns the coins along the spline, and
 * Update counts down and collects. m_bRunning links the two: Update finishes at once unless Start
 * has set it. A run ends when the time is up or the coins are gone, and either way Cleanup takes
 * back what Start set up.
 */
#include "Presentation/Activities/ACoinTrailActivity.h"

#include <cmath>
#include <cstring>

#include "ARandom.h"
#include "File/TFileManager.h"
#include "GameInterface/Stack/AGameState.h"
#include "HUD/AHudManager.h"
#include "Math/TMath.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/ACoinPickupCoinItem.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ACoinTrailActivity, AInteractionActivity, 0, 1)

ACoinTrailActivity::ACoinTrailActivity()
    : m_iNumCoins(0), m_apCoins(), m_iCoinsLeft(0), m_iCount(0), m_fTimeLeft(0.0f), m_fTime(0.0f), m_uiSavedHudFlags(0xFFFFFFFF), m_bRunning(TFALSE),
      m_bHudSaved(TFALSE)
{
  // Made by class before the file system exists, it has no spline.
  if (!TFileManager::IsSingletonCreated() || m_oSplineFile.Load(TString8("Data\\treasure\\coinspline1.kvz"), 0) != TKVZ::LOAD_OK) return;
  m_oSpline.Create(m_oSplineFile, "coinspline1");
  m_oSplineFile.DeleteSymbolTable();
}

ACoinTrailActivity::~ACoinTrailActivity()
{
  // Start gives the HUD the address of this member, so it has to leave the HUD before the member
  // dies.
  m_oTimeLeftElement.RemoveFromHud();
}

TBOOL ACoinTrailActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    // ReadNumber writes m_fTime as part of the condition. A valid time makes the test false after
    // it is stored, and the else branch then fails on the name; only a negative time enters the
    // body and becomes 0.
    if (strcmp(szName, "time") == 0 && AInteractionData::ReadNumber(pValue, m_fTime, "ACoinTrailActivity", szName) && m_fTime < 0.0f)
      m_fTime = 0.0f;
    else if (strcmp(szName, "count") == 0 && AInteractionData::IsInt(pValue))
    {
      const TINT32 iCount = TINT32(pValue->GetPayload());
      // The clamp keeps one run within m_apCoins: 250 becomes 100 and -3 becomes 0.
      m_iCount = iCount < 0 ? 0 : (iCount > MAX_COINS ? MAX_COINS : iCount);
    }
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 ACoinTrailActivity::Start(AInteractionSequence*)
{
  m_bRunning = HasSpline();
  if (!m_bRunning) return RESULT_FINISHED;
  m_fTimeLeft = m_fTime;
  AGameState* pState = AStateStackService::Get().GetCurrentState();
  // Remembers that a mask was read, so that Cleanup never writes the constructor's 0xFFFFFFFF into
  // a state.
  m_bHudSaved = pState != TNULL;
  if (pState)
  {
    m_uiSavedHudFlags = pState->GetHUDParams().GetFlags();
    pState->GetHUDParams().SetFlags(HUD_FLAGS);
  }
  if (AHudManager* pHud = AHudManager::GetSingleton()) pHud->AddElement(&m_oTimeLeftElement, TFALSE, TTRUE, TFALSE);
  // Stays hidden until the first Update that still has time left.
  m_oTimeLeftElement.SetHidden(TTRUE);
  m_oTimeLeftElement.GetTimer().SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
  m_oTimeLeftElement.SetTotalTime(m_fTime);
  m_oTimeLeftElement.SetTimeLeft(m_fTimeLeft);
  m_iCoinsLeft = 0;
  SpawnCoins();
  return RESULT_FINISHED;
}

void ACoinTrailActivity::SpawnCoins()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  ARandom* pRandom = ARandom::GetSingleton();
  if (!pUnits) return;
  for (TINT32 i = 0; i < m_iCount; i++)
  {
    TVector4 vPoint;
    // i / count spaces the coins evenly from the start: four coins sit at 0, 0.25, 0.5 and 0.75,
    // and parameter 1 gets none. With a count of 0 the loop never divides.
    m_oSpline.GetPosition(TFLOAT(i) / TFLOAT(m_iCount), vPoint);
    vPoint.w = 1.0f;
    // The factor is 2^-31, so a shifted draw of 2^30 becomes 0.5 and then half a turn in radians.
    // Without a generator the angle is 0 and the coin faces +Z.
    const TFLOAT fTurn = pRandom ? TFLOAT(pRandom->m_oRandom.RandRaw() >> 1) * 4.656612873077393e-10f * 6.2831855f : 0.0f;
    const TVector4 vDirection(sinf(fTurn), 0.0f, cosf(fTurn), 1.0f);
    AUnit* pUnit = pUnits->SpawnUnitByName(TPString8("precisioncoin"), AUnitSpawnParams(vPoint, vDirection, 0, -1, -1, TTRUE));
    if (!pUnit) continue;
    // A unit that gets no slot would be out of Cleanup's reach, so it is destroyed here.
    if (!pUnit->IsA(&TGetClass(ACoinPickupCoinItem)) || m_iNumCoins >= MAX_COINS)
    {
      pUnits->DestroyUnit(pUnit);
      continue;
    }
    ACoinPickupCoinItem* pCoin = static_cast<ACoinPickupCoinItem*>(pUnit);
    pCoin->SetSteerType(&TGetClass(AThrowItemSteer));
    pCoin->SetValue(1);
    pCoin->SetStateBit3(TTRUE);
    pCoin->SetHomePosition(vPoint);
    // m_iNumCoins counts used slots and m_iCoinsLeft uncollected coins. Collecting lowers only the
    // second, so collected coins stay within reach of IsAnyCoinVisible and Cleanup.
    m_apCoins[m_iNumCoins++] = pCoin;
    m_iCoinsLeft++;
  }
}

TINT32 ACoinTrailActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!m_bRunning) return RESULT_FINISHED;
  const TFLOAT fFrame = a_pSequence && a_pSequence->GetFrameTime() ? *a_pSequence->GetFrameTime() : 1.0f / 30.0f;
  m_fTimeLeft -= fFrame;
  // Expiry is tested before collecting, so a coin reached in the last frame does not count. A time
  // of 0 ends the run on the first update.
  if (m_fTimeLeft <= 0.0f)
  {
    m_fTimeLeft = 0.0f;
    Cleanup();
    return RESULT_FINISHED;
  }
  m_oTimeLeftElement.SetHidden(TFALSE);
  m_oTimeLeftElement.SetTimeLeft(m_fTimeLeft);
  CollectCoinsNearPlayer();
  // After the last pickup the run goes on while a coin is still visible, because Cleanup would
  // destroy it.
  if (m_iCoinsLeft > 0 || IsAnyCoinVisible()) return RESULT_RUNNING;
  Cleanup();
  return RESULT_FINISHED;
}

void ACoinTrailActivity::CollectCoinsNearPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers && pPlayers->GetCurrentPlayerSet() ? pPlayers->GetPlayerUnit(0) : TNULL;
  if (!pPlayer || !pPlayer->GetSteer()) return;
  TVector4 vPlayer;
  pPlayer->GetSteer()->GetPosition(vPlayer);
  for (TINT32 i = 0; i < m_iNumCoins; i++)
  {
    ACoinPickupCoinItem* pCoin = m_apCoins[i];
    // Skipping collected coins keeps m_iCoinsLeft from falling twice for one coin.
    if (!pCoin || pCoin->IsCollected() || !pCoin->GetSteer()) continue;
    TVector4 vCoin;
    pCoin->GetSteer()->GetPosition(vCoin);
    if (!TMath::SpheresIntersect(vCoin, COIN_RADIUS, vPlayer, COIN_RADIUS)) continue;
    pCoin->Collect(TTRUE);
    m_iCoinsLeft--;
    ASoundService::Get().PlayCue(CUE_COLLECT);
  }
}

TBOOL ACoinTrailActivity::IsAnyCoinVisible() const
{
  for (TINT32 i = 0; i < m_iNumCoins; i++)
    if (m_apCoins[i] && m_apCoins[i]->IsVisible()) return TTRUE;
  return TFALSE;
}

// May run again without harm: the slots are nulled, the count is zeroed, and m_bHudSaved lets the
// mask be written back only once per Start.
void ACoinTrailActivity::Cleanup()
{
  for (TINT32 i = 0; i < m_iNumCoins; i++)
  {
    if (m_apCoins[i]) m_apCoins[i]->Destroy();
    m_apCoins[i] = TNULL;
  }
  m_iNumCoins = 0;
  m_oTimeLeftElement.RemoveFromHud();
  AGameState* pState = AStateStackService::Get().GetCurrentState();
  if (pState && m_bHudSaved) pState->GetHUDParams().SetFlags(m_uiSavedHudFlags);
  m_bHudSaved = TFALSE;
  m_bRunning = TFALSE;
}

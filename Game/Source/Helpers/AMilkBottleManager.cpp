/*
 * Places milk bottles in a level, spins them, lets player 0 refill his ammunition from them and
 * brings them back after a delay. The AddBottles methods fill a fixed array and load the one
 * shared model; Update then tests the distance to the player and advances each bottle's own state,
 * and Render draws the same model once per present bottle. A bottle's m_bCollected flag decides
 * how its m_fSpin is read, so both are changed together through SetCollected.
 */
#include "Helpers/AMilkBottleManager.h"
#include "Vorlen/TUtil.h"

#include <cstring>

#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AInstanceManager.h"
#include "Math/TMath.h"
#include "Player/APlayerManager.h"
#include "Render/TSceneObject.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;

void AMilkBottle::SetCollected(TBOOL a_bCollected)
{
  m_bCollected = a_bCollected;
  m_fSpin = a_bCollected ? AMilkBottleManager::RESPAWN_TIME : 0.0f;
}

void AMilkBottle::Update(TFLOAT a_fDeltaTime)
{
  if (m_bCollected)
  {
    m_fSpin -= a_fDeltaTime;
    if (m_fSpin < 0.0f) SetCollected(TFALSE);
    return;
  }
  // A goal reports the largest float while it has no floor height yet.
  if (m_pGoal && m_vPosition.y == AInteriorGoal::UNKNOWN_HEIGHT)
  {
    m_fRetryTime += a_fDeltaTime;
    if (m_fRetryTime > AMilkBottleManager::GOAL_RETRY_TIME)
    {
      m_fRetryTime = 0.0f;
      // A successful call gives the bare goal point, so the lift has to be applied again; up is
      // -Y.
      if (m_pGoal->GetPosition(m_vPosition)) m_vPosition.y -= AMilkBottleManager::HEIGHT;
    }
  }
  m_fSpin += AMilkBottleManager::SPIN_SPEED * a_fDeltaTime;
}

AMilkBottleManager::~AMilkBottleManager()
{
  if (!m_pModel) return;
  if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(m_pModel);
  m_pModel = TNULL;
}

// Maps a point (x, y, z) to (x, -z, y), so a locator at (5, 2, 3) lands at (5, -3, 2).
const TMatrix44& AMilkBottleManager::GetAxisMatrix()
{
  static const TMatrix44 s_oAxis(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
  return s_oAxis;
}

AMilkBottle* AMilkBottleManager::AddBottle(const TVector4& a_rPosition, AInteriorGoal* a_pGoal)
{
  if (m_iNumBottles >= MAX_BOTTLES) return TNULL;
  TVector4 vPosition = a_rPosition;
  // An unknown goal height survives this: 0.75 is far below the precision of the largest float, so
  // the subtraction rounds back to the same value and the equality test in AMilkBottle::Update
  // still holds.
  vPosition.y -= HEIGHT;
  AMilkBottle* pBottle = new AMilkBottle(vPosition, a_pGoal);
  pBottle->SetCollected(TFALSE);
  m_apBottles[m_iNumBottles++] = pBottle;
  return pBottle;
}

TINT32 AMilkBottleManager::AddBottlesFromNetwork(AInteriorNetwork* a_pNetwork)
{
  if (!a_pNetwork) return 0;
  const TPString8 strBottle(BOTTLE_NAME);
  for (TINT32 i = a_pNetwork->GetNumGoals() - 1; i >= 0; i--)
  {
    AInteriorGoal* pGoal = a_pNetwork->GetGoalRecord(i);
    if (!pGoal || a_pNetwork->GetGoalName(i) != strBottle) continue;
    TVector4 vPosition;
    pGoal->GetPosition(vPosition);
    AddBottle(vPosition, pGoal);
  }
  LoadModel();
  return m_iNumBottles;
}

TINT32 AMilkBottleManager::AddBottlesFromLocators(const ATerrainLocatorList* a_pList)
{
  if (!a_pList) return 0;
  const size_t uiPrefix = strlen(BOTTLE_NAME);
  for (TINT32 i = 0; i < a_pList->GetNumLocators(); i++)
  {
    const char* szName = a_pList->GetLocatorName(i);
    const ATerrainLocator* pLocator = a_pList->GetLocator(i);
    // Only the prefix must match, so a name with a suffix such as "powerup_full_milk_02" counts
    // too, unlike the whole-name comparison used for goals.
    if (!szName || !pLocator || strncmp(szName, BOTTLE_NAME, uiPrefix) != 0) continue;
    TMatrix44 oLocator, oWorld;
    pLocator->GetMatrix(oLocator);
    oWorld.Multiply(GetAxisMatrix(), oLocator);
    AddBottle(oWorld.GetTranslation(), TNULL);
  }
  LoadModel();
  return m_iNumBottles;
}

// Does nothing once the model exists. After a failed load m_pModel stays null, Render draws
// nothing and the next fill tries again.
void AMilkBottleManager::LoadModel()
{
  if (m_pModel) return;
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  m_pModel = pRepos ? pRepos->InstantiateNewModel(TPString8(BOTTLE_MODEL), TNULL) : TNULL;
  if (!m_pModel) return;
  TFLOAT fLOD0 = 0.0f, fVisible = 0.0f, fFade = 0.0f;
  if (AInstanceManager* pInstances = AInstanceManager::GetSingleton()) pInstances->GetVisibilityDistances(fLOD0, fVisible, fFade);
  if (TSceneObject* pScene = m_pModel->GetSceneObject())
  {
    pScene->EnableDistanceCulling();
    pScene->GetFadeDistances().x = fFade;
    pScene->GetFadeDistances().y = fVisible;
    // Equal distances would divide by zero: no fade then.
    pScene->GetFadeParams().x = fVisible != fFade ? 1.0f / (fVisible - fFade) : 0.0f;
  }
  m_pModel->SetVisible(TFALSE);
}

void AMilkBottleManager::RemoveAll()
{
  // Pointers handed out by AddBottle, GetBottle or FindNearest are dangling after this.
  while (m_iNumBottles > 0)
  {
    m_iNumBottles--;
    delete m_apBottles[m_iNumBottles];
    m_apBottles[m_iNumBottles] = TNULL;
  }
}

void AMilkBottleManager::Update(TFLOAT a_fDeltaTime, TBOOL a_bAllowCollect)
{
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  if (pBikes && pBikes->IsActive()) return;
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  // Without a player position the whole update is skipped, so countdowns and spins stand still
  // too.
  if (!pPlayer || !pPlayer->GetSteer()) return;
  TVector4 vPlayer;
  pPlayer->GetSteer()->GetPosition(vPlayer);
  for (TINT32 i = 0; i < m_iNumBottles; i++)
  {
    AMilkBottle* pBottle = m_apBottles[i];
    if (a_bAllowCollect && !pBottle->m_bCollected && TVector4::DistanceSq(pBottle->m_vPosition, vPlayer) < COLLECT_DISTANCE_SQ)
    {
      AProjectileLauncher* pLauncher = pPlayer->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pPlayer)->GetActiveLauncher() : TNULL;
      // A bottle is used up only if there is ammunition to fill; otherwise it stays in place.
      if (ALaunchAmmo* pAmmo = pLauncher ? pLauncher->GetAmmo() : TNULL)
      {
        pAmmo->SetAmount(pAmmo->GetMaxAmount());
        ASoundService::Get().PlayCueAtPositionEx(COLLECT_CUE, pBottle->m_vPosition, 1.0f, TFALSE, 0.0f, -1);
        pBottle->SetCollected(TTRUE);
        TUtil::Log(TUtil::LogType_Info, "[milk] bottle %d taken, cue %d\n", i, COLLECT_CUE);
      }
    }
    // A bottle taken just above goes through here in the same frame, so its 16 seconds start
    // counting at once.
    pBottle->Update(a_fDeltaTime);
  }
}

void AMilkBottleManager::GetBottleMatrix(const AMilkBottle& a_rBottle, TMatrix44& a_rOut)
{
  TMatrix44 oBottle = TMatrix44::IDENTITY;
  oBottle.SetTranslation(a_rBottle.m_vPosition);
  oBottle.RotateY(a_rBottle.m_fSpin);
  // The right-hand matrix acts first: the model is turned from +Z up to -Y up, then spun and moved
  // to the bottle.
  a_rOut.Multiply(oBottle, GetAxisMatrix());
}

void AMilkBottleManager::Render()
{
  TSceneObject* pScene = m_pModel ? m_pModel->GetSceneObject() : TNULL;
  if (!pScene) return;
  pScene->EnableSkeletonUpdate();
  for (TINT32 i = 0; i < m_iNumBottles; i++)
  {
    const AMilkBottle* pBottle = m_apBottles[i];
    if (pBottle->m_bCollected) continue;
    m_pModel->DisableOpacity();
    TMatrix44 oWorld;
    GetBottleMatrix(*pBottle, oWorld);
    pScene->GetTransform().SetMatrix(oWorld);
    pScene->RenderIfVisible();
  }
  pScene->DisableSkeletonUpdate();
}

void AMilkBottleManager::SetAllCollected(TBOOL a_bCollected)
{
  for (TINT32 i = 0; i < m_iNumBottles; i++) m_apBottles[i]->SetCollected(a_bCollected);
}

AMilkBottle* AMilkBottleManager::FindNearest(const TVector4& a_rPosition, TFLOAT& a_rfMaxDistance)
{
  // Comparing squares leaves one square root for the end. With a limit of 10 and bottles at 8 and
  // 6, the best goes 100, 64, 36 and 6 is written back; a bottle exactly at the limit is not
  // found.
  TFLOAT fBest = a_rfMaxDistance * a_rfMaxDistance;
  AMilkBottle* pResult = TNULL;
  for (TINT32 i = 0; i < m_iNumBottles; i++)
  {
    AMilkBottle* pBottle = m_apBottles[i];
    if (pBottle->m_bCollected) continue;
    const TFLOAT fDistance = TVector4::DistanceSq(pBottle->m_vPosition, a_rPosition);
    if (fDistance < fBest)
    {
      fBest = fDistance;
      pResult = pBottle;
    }
  }
  if (pResult) a_rfMaxDistance = TMath::Sqrt(fBest);
  return pResult;
}

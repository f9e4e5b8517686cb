/*
 * Keeps the projectile pools, runs the flights each frame and measures the longest shot for the
 * HUD. Static registrations fill a table of makers, CreatePool uses it to fill a pool, and
 * AcquireProjectile and ReleaseProjectile then move projectiles between free and taken without
 * allocating. A pool index of -1 marks a free projectile; otherwise the index is its slot.
 * OnUpdate flies the live ones and, while tracking is on, passes the longest flight on to the
 * distance display.
 */
#include "Units/Projectiles/ASimpleProjectileManager.h"

#include "FSM/AFunctionTable.h"
#include "Services/AHudService.h"
#include "Units/Projectiles/AProjectile.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable ASimpleProjectileManager::ms_oFunctionTable(&TGetClass(ASimpleProjectileManager), TNULL);

TDEFINE_CLASS_CREATE(ASimpleProjectileManager)
TDEFINE_CLASS_RECORD(ASimpleProjectileManager, TTask, 0, 1)

void ASimpleProjectileManager::InitialiseClass()
{
  ms_oFunctionTable.Initialise(&ASimpleProjectileManager::GetScriptInstance);
}

void ASimpleProjectileManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// The singleton is looked up at each call, so the function table holds no pointer to a manager
// that may have gone.
void* ASimpleProjectileManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

AFunctionTable* ASimpleProjectileManager::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

ASimpleProjectileManager::ASimpleProjectileManager()
    : m_fShotDistance(0.0f),
      m_fLongestFlightTime(0.0f),
      m_fRecordDistance(DEFAULT_RECORD_DISTANCE),
      m_vShotVelocity(TVector4::VEC_ZERO),
      m_vShotPosition(TVector4::VEC_ZERO),
      m_bTracking(TFALSE),
      m_bNewRecord(TFALSE),
      m_iHighScoreId(-1),
      m_fIdleTime(0.0f)
{
  // A null pool pointer is what the other methods take as "no pool", so it must be set before any
  // of them runs.
  for (TINT32 i = 0; i < NUM_TYPES; i++)
  {
    m_apPools[i] = TNULL;
    m_aiPoolSizes[i] = 0;
    m_aiPoolUsed[i] = 0;
  }
}

ASimpleProjectileManager::~ASimpleProjectileManager()
{
  for (TINT32 i = NUM_TYPES - 1; i >= 0; i--) DestroyPool(i);
}

// Pools

AProjectile* ASimpleProjectileManager::CreateProjectile(TINT32 a_iType)
{
  return IsType(a_iType) && ms_apfnMakers[a_iType] ? ms_apfnMakers[a_iType]() : TNULL;
}

// A refused registration remembers that it was refused, so its destructor leaves the maker of the
// type's real holder in place.
ASimpleProjectileManager::TypeRegistration::TypeRegistration(TINT32 a_iType, ProjectileMaker a_pfnMake)
    : m_iType(a_iType), m_bRegistered(IsType(a_iType) && a_pfnMake && !ms_apfnMakers[a_iType])
{
  if (m_bRegistered) ms_apfnMakers[a_iType] = a_pfnMake;
}

ASimpleProjectileManager::TypeRegistration::~TypeRegistration()
{
  if (m_bRegistered) ms_apfnMakers[m_iType] = TNULL;
}

TBOOL ASimpleProjectileManager::CreatePool(TINT32 a_iCount, TINT32 a_iType)
{
  if (!IsType(a_iType) || !ms_apfnMakers[a_iType] || a_iCount < 0) return TFALSE;
  if (m_apPools[a_iType]) DestroyPool(a_iType);
  // A count of 0 still allocates one element, so the pointer is not null and the pool counts as
  // made. That element is never read, because the size stays 0 and AcquireProjectile returns null.
  m_apPools[a_iType] = new AProjectile*[a_iCount > 0 ? a_iCount : 1];
  m_aiPoolSizes[a_iType] = a_iCount;
  m_aiPoolUsed[a_iType] = 0;
  for (TINT32 i = a_iCount - 1; i >= 0; i--)
  {
    m_apPools[a_iType][i] = CreateProjectile(a_iType);
    m_apPools[a_iType][i]->SetPoolIndex(-1);
  }
  return TTRUE;
}

void ASimpleProjectileManager::DestroyPool(TINT32 a_iType)
{
  if (!IsType(a_iType) || !m_apPools[a_iType]) return;
  for (TINT32 i = m_aiPoolSizes[a_iType] - 1; i >= 0; i--)
  {
    if (m_apPools[a_iType][i]) m_apPools[a_iType][i]->Delete();
    m_apPools[a_iType][i] = TNULL;
  }
  m_aiPoolUsed[a_iType] = 0;
  m_aiPoolSizes[a_iType] = 0;
  delete[] m_apPools[a_iType];
  m_apPools[a_iType] = TNULL;
}

TBOOL ASimpleProjectileManager::CreateDefaultPools()
{
  const TBOOL bUnits = CreatePool(10, TYPE_UNIT);
  const TBOOL bMilk = CreatePool(25, TYPE_SIM_MILK);
  return bUnits && bMilk;
}

void ASimpleProjectileManager::DestroyAllPools()
{
  for (TINT32 i = NUM_TYPES - 1; i >= 0; i--) DestroyPool(i);
  m_bTracking = TFALSE;
  m_bNewRecord = TFALSE;
  AHudService::Get().HideShotDisplay();
}

// Takes the lowest free slot, which keeps the used range short. With slots 0 and 2 taken and the
// mark at 3, slot 1 is handed out and the mark stays at 3; the next call takes slot 3 and raises
// it to 4.
AProjectile* ASimpleProjectileManager::AcquireProjectile(TINT32 a_iType)
{
  if (!IsType(a_iType) || !m_apPools[a_iType] || m_aiPoolSizes[a_iType] < 1) return TNULL;
  AProjectile** ppPool = m_apPools[a_iType];
  for (TINT32 i = 0; i < m_aiPoolSizes[a_iType]; i++)
  {
    AProjectile* pProjectile = ppPool[i];
    if (pProjectile->GetPoolIndex() != -1) continue;
    pProjectile->SetPoolIndex(i);
    pProjectile->Reset();
    if (i >= m_aiPoolUsed[a_iType]) m_aiPoolUsed[a_iType] = i + 1;
    return pProjectile;
  }
  // Slot 0 is taken from whoever still holds it, so a launcher that kept the pointer now shares it
  // with the new shot. The mark needs no change, as slot 0 already lies below it.
  AProjectile* pFirst = ppPool[0];
  pFirst->Reset();
  pFirst->SetPoolIndex(0);
  return pFirst;
}

void ASimpleProjectileManager::ReleaseProjectile(AProjectile* a_pProjectile)
{
  if (!a_pProjectile) return;
  // Slot and type are read before Reset, and the index is set to -1 last, which frees the slot. A
  // second release of the same projectile stops at the negative slot.
  const TINT32 iSlot = a_pProjectile->GetPoolIndex();
  const TINT32 iType = a_pProjectile->GetProjectileType();
  if (iSlot < 0) return;
  // With the mark at 5, releasing slot 4 lowers it to 4, while releasing slot 2 leaves it at 5.
  // The mark may therefore lie above free slots, and the loops below it must still test IsLive.
  if (IsType(iType) && iSlot + 1 >= m_aiPoolUsed[iType]) m_aiPoolUsed[iType]--;
  a_pProjectile->Reset();
  a_pProjectile->SetPoolIndex(-1);
}

AProjectile* ASimpleProjectileManager::GetProjectile(TINT32 a_iType, TINT32 a_iSlot) const
{
  if (!IsType(a_iType) || a_iSlot < 0 || a_iSlot >= m_aiPoolSizes[a_iType]) return TNULL;
  return m_apPools[a_iType][a_iSlot];
}

TINT32 ASimpleProjectileManager::CountLive(TINT32 a_iType) const
{
  TINT32 iLive = 0;
  for (TINT32 i = 0; i < GetPoolSize(a_iType); i++) iLive += m_apPools[a_iType][i]->IsLive();
  return iLive;
}

AProjectile* ASimpleProjectileManager::FindClosestProjectile(const TVector4& a_rPoint, TFLOAT a_fMaxDistance)
{
  // Distances are compared squared, so a limit of 5 becomes 25. The test is strict, and a
  // projectile exactly at the limit is not returned.
  TFLOAT fBest = a_fMaxDistance * a_fMaxDistance;
  AProjectile* pBest = TNULL;
  for (TINT32 iType = NUM_TYPES - 1; iType >= 0; iType--)
    for (TINT32 i = m_aiPoolUsed[iType] - 1; i >= 0; i--)
    {
      AProjectile* pProjectile = m_apPools[iType][i];
      if (!pProjectile->IsLive()) continue;
      const TVector4& rPosition = pProjectile->GetPosition();
      TFLOAT fT;
      const TFLOAT fDistance = TMath::PointLineDistanceSq(a_rPoint, rPosition, rPosition + pProjectile->GetVelocity(), fT);
      if (fDistance < fBest)
      {
        fBest = fDistance;
        pBest = pProjectile;
      }
    }
  return pBest;
}

// The frame

TBOOL ASimpleProjectileManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  TBOOL bNewBest = TFALSE;
  // The mark is read once per type and the slots are walked downwards, so a projectile acquired
  // during the pass in a slot already passed or above the start first flies in the next frame.
  for (TINT32 iType = NUM_TYPES - 1; iType >= 0; iType--)
    for (TINT32 i = m_aiPoolUsed[iType] - 1; i >= 0; i--)
    {
      // A release during an earlier update may have lowered the mark.
      if (!m_apPools[iType] || i >= m_aiPoolSizes[iType]) continue;
      AProjectile* pProjectile = m_apPools[iType][i];
      if (!pProjectile->IsLive()) continue;
      pProjectile->Update(a_fDeltaTime);
      // Age is tested after the update, and velocity and position are taken at the same moment, so
      // the three values belong to one projectile. A later one in the same pass replaces them only
      // with a longer flight.
      if (m_bTracking && pProjectile->GetAge() > m_fLongestFlightTime)
      {
        m_fLongestFlightTime = pProjectile->GetAge();
        m_vShotVelocity = pProjectile->GetVelocity();
        m_vShotPosition = pProjectile->GetPosition();
        bNewBest = TTRUE;
      }
    }
  if (m_bTracking) UpdateDistanceDisplay(a_fDeltaTime, bNewBest);
  return TTRUE;
}

// The distance display

void ASimpleProjectileManager::StartDistanceTracking(TINT32 a_iHighScoreId)
{
  m_bTracking = TTRUE;
  AHudService::Get().StartShotDisplay();
  m_iHighScoreId = a_iHighScoreId;
  m_fRecordDistance = AHudService::Get().GetBestHighScore(a_iHighScoreId, DEFAULT_RECORD_DISTANCE);
}

void ASimpleProjectileManager::StopDistanceTracking()
{
  m_bTracking = TFALSE;
  AHudService::Get().HideShotDisplay();
  m_iHighScoreId = -1;
}

void ASimpleProjectileManager::UpdateDistanceDisplay(TFLOAT a_fDeltaTime, TBOOL a_bNewBest)
{
  AHudService& rHud = AHudService::Get();
  if (a_bNewBest)
  {
    m_fIdleTime = 0.0f;
    ShowNewBest();
  }
  else
    m_fIdleTime += a_fDeltaTime;
  // Clearing the longest time lets the next shot count as a new best, however short it is. With
  // frames of 0.5 seconds the idle time reaches 2.0 without effect and the display clears at 2.5.
  if (m_fIdleTime > DISPLAY_IDLE_TIME)
  {
    m_fIdleTime = 0.0f;
    m_fLongestFlightTime = 0.0f;
    rHud.ClearShotDisplay();
  }
  rHud.UpdateShotDisplay(a_fDeltaTime);
}

void ASimpleProjectileManager::ShowNewBest()
{
  AHudService& rHud = AHudService::Get();
  // The distance is an estimate, horizontal speed times flight time, not the gap between two
  // points. A speed of 12 after 2 seconds gives 24, which is above 16 and so shows its label.
  m_fShotDistance = m_vShotVelocity.MagnitudeXZ() * m_fLongestFlightTime;
  rHud.ShowShotDistance(m_vShotPosition, m_fShotDistance, m_fShotDistance > MIN_SHOWN_DISTANCE);
  TINT32 iStars = 0;
  // The record flag is only raised here; a later, shorter shot does not lower it, and
  // DestroyAllPools clears it.
  if (rHud.RateShot(m_fShotDistance, m_fRecordDistance, iStars)) m_bNewRecord = TTRUE;
  if (iStars > 0) rHud.SetPendingHighScore(m_iHighScoreId, m_fShotDistance, -2);
}

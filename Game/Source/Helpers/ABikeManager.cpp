/*
 * Spawns bike racks at goals of the interior network, stands bikes in the racks nearest player 0
 * and moves them to nearer racks as the player travels. CreateBikeRacks has to run before
 * SpawnBikes, which takes no more bikes than there are racks. UpdatePlayerBike and
 * RedistributeBikes choose which bikes may move and hand their indexes to PlaceCandidates, which
 * pairs them with the racks sorted by distance. The unlocked variant flags decide the variant
 * recorded for a spawned bike and the assets loaded.
 */
#include "Helpers/ABikeManager.h"

#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "FSM/AFunctionTable.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Helpers/ABikeRiderHelpers.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AWeatherManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "Assets/AModelInstance.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionObject.h"

#include <stdio.h>

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable ABikeManager::ms_oFunctionTable(&TGetClass(ABikeManager), TNULL);

TDEFINE_CLASS_CREATE(ABikeManager)
TDEFINE_CLASS_RECORD(ABikeManager, TTask, 1, 0)

const char* const ABikeManager::ms_aszVariantNames[NUM_VARIANTS] = {"bike1", "bike2", "bike3", "bike4", "bike5"};

void ABikeManager::InitialiseClass()
{
  ms_oFunctionTable.Initialise(&ABikeManager::GetScriptInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("StartupPlayerBike", &ABikeManager::StartupPlayerBike));
}

void ABikeManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// Both arguments are ignored: script calls act on the singleton.
void* ABikeManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

AFunctionTable* ABikeManager::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

// The bike count is 1 before anything is spawned, so loops over the entries have to cope with one
// that has no unit. A loaded variant of -1 means no assets are held.
ABikeManager::ABikeManager()
    : m_iNumBikes(1),
      m_iNumRacks(0),
      m_uiVariantFlags(2),
      m_fRackCheckTimer(0.0f),
      m_pFade(TNULL),
      m_bFadeOver(TFALSE),
      m_eState(STATE_IDLE),
      m_bDismountRequested(TFALSE),
      m_bHaveLastPosition(TFALSE),
      m_fDismountWait(0.0f),
      m_pHeadlight(TNULL),
      m_fSavedNearPlane(1.0f),
      m_bActive(TFALSE),
      m_fWalkTimer(0.0f),
      m_vMountDirection(TVector4::VEC_ZERO),
      m_vMountPosition(TVector4::VEC_ZERO),
      m_vWalkTarget(TVector4::VEC_ZERO),
      m_vLastPlayerPosition(TVector4::VEC_ZERO),
      m_pMilkDrip(TNULL),
      m_iLoadedVariant(-1),
      m_bRestoreMusic(TFALSE),
      m_bMusicMuted(TFALSE)
{
  for (TINT32 i = 0; i < NUM_VARIANTS; i++) m_aVariantNames[i] = TPString8(ms_aszVariantNames[i]);
}

ABikeManager::~ABikeManager()
{
  if (m_pHeadlight) RemoveHeadlight(m_pHeadlight);
}

TBOOL ABikeManager::OnCreate()
{
  m_bHaveLastPosition = TFALSE;
  return TTRUE;
}

// Player 0's unit, or null.
static AUnit* BikeManagerPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  return pSet ? pSet->GetPlayerUnit(0) : TNULL;
}

// Squared distance on the ground plane, height ignored, so limits compared with it have to be
// squared too: offsets of 3 and 4 give 25.
static TFLOAT BikeManagerDistanceSqXZ(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT fX = a_rA.x - a_rB.x, fZ = a_rA.z - a_rB.z;
  return fX * fX + fZ * fZ;
}

void ABikeManager::CreateBikeRacks()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // The count and the entries are cleared before the checks below, so a missing network or unit
  // manager leaves no racks rather than old ones.
  m_iNumRacks = 0;
  for (BikeRack& rRack : m_aRacks) rRack = BikeRack();
  if (!pNetwork || !pUnits) return;
  TINT32 iCount = pNetwork->CountGoalsMatching("bikepos");
  // The racks kept are the first 35.
  if (iCount > MAX_RACKS) iCount = MAX_RACKS;
  for (TINT32 i = 1; i <= iCount; i++)
  {
    char szName[16];
    // Goal numbers start at 1 and have two digits, as in "bikepos01".
    snprintf(szName, sizeof(szName), "bikepos%02d", i);
    const TPString8 strName(szName);
    if (!pNetwork->HasGoal(strName)) continue;
    AInteriorGoal* pGoal = pNetwork->GetGoal(strName);
    AUnit* pRack = pUnits->SpawnUnitInInterior(TPString8("bikerack"), TVector4::VEC_ZERO, pNetwork, pGoal, TNULL);
    // Entries are packed: a missing goal uses up no entry, so a rack's index can differ from its
    // goal number less one.
    BikeRack& rRack = m_aRacks[m_iNumRacks++];
    rRack.m_pGoal = pGoal;
    // The entry is already counted and has its goal, so a rack whose unit failed to spawn still
    // takes part in sorting and can have a bike spawned at it.
    if (!pRack) continue;
    TVector4 vDirection = pGoal->GetFacing();
    vDirection.w = 1.0f;
    if (vDirection.MagnitudeSq() < 0.01f) vDirection = TVector4(1.0f, 0.0f, 0.0f, 1.0f);
    if (pRack->GetSteer()) pRack->GetSteer()->SetDirection(vDirection);
    pRack->RemoveShadow();
    pRack->GetProxyRef(rRack.m_oRack);
    ACollisionObject* pCollision = pRack->GetCollisionObject();
    // The cast holds only after the type test. Any other unit leaves the model null, and the bone
    // is then not set.
    AModelInstance* pModel = pRack->IsA(&TGetClass(AVisibleUnit)) ? static_cast<AVisibleUnit*>(pRack)->GetModelInstance() : TNULL;
    if (pCollision && pCollision->GetCollisionData() && pModel) pCollision->GetCollisionData()->SetBone(pModel->FindBoneID(TPString8("collision_i_bikerack")));
  }
}

// Sorts indexes and leaves m_aRacks in place, because bike entries refer to racks by index. The
// caller's array needs room for MAX_RACKS. Without a player, distances are measured from the
// origin, and a rack without a goal counts as standing there.
void ABikeManager::SortRacksByDistance(TINT32* a_piOrder) const
{
  AUnit* pPlayer = BikeManagerPlayer();
  const TVector4 vPlayer = pPlayer && pPlayer->GetSteer() ? pPlayer->GetSteer()->GetPositionRef() : TVector4::VEC_ZERO;
  TFLOAT afDistance[MAX_RACKS];
  for (TINT32 i = 0; i < m_iNumRacks; i++)
  {
    a_piOrder[i] = i;
    TVector4 vRack = TVector4::VEC_ZERO;
    if (m_aRacks[i].m_pGoal) m_aRacks[i].m_pGoal->GetPosition(vRack);
    afDistance[i] = BikeManagerDistanceSqXZ(vRack, vPlayer);
  }
  // Insertion sort: equal distances keep rack order.
  for (TINT32 i = 1; i < m_iNumRacks; i++)
  {
    const TINT32 iRack = a_piOrder[i];
    TINT32 j = i;
    // Distances 9, 4 and 25 give the order 1, 0, 2: rack 1 moves ahead of rack 0, and rack 2 stays
    // last.
    for (; j > 0 && afDistance[a_piOrder[j - 1]] > afDistance[iRack]; j--) a_piOrder[j] = a_piOrder[j - 1];
    a_piOrder[j] = iRack;
  }
}

// The count is cut to the racks there are and to MAX_BIKES, and a negative one becomes 0, so every
// index into the order and the entries is in range. Entries are overwritten without destroying
// their units, so bikes that still exist have to go through DestroyBikes first.
void ABikeManager::SpawnBikes(TINT32 a_iCount)
{
  m_iNumBikes = a_iCount < m_iNumRacks ? a_iCount : m_iNumRacks;
  if (m_iNumBikes > MAX_BIKES) m_iNumBikes = MAX_BIKES;
  if (m_iNumBikes < 0) m_iNumBikes = 0;
  m_fRackCheckTimer = 0.0f;
  TINT32 aiOrder[MAX_RACKS];
  SortRacksByDistance(aiOrder);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  for (TINT32 i = 0; i < m_iNumBikes; i++)
  {
    BikeRack& rRack = m_aRacks[aiOrder[i]];
    AUnit* pBike = pUnits ? pUnits->SpawnUnitInInterior(TPString8("bike"), TVector4::VEC_ZERO, pNetwork, rRack.m_pGoal, TNULL) : TNULL;
    BikeEntry& rEntry = m_aBikes[i];
    rEntry.m_iVariant = GetBestVariant();
    rEntry.m_iRack = aiOrder[i];
    // Cleared first, so that a failed spawn does not leave the entry holding an earlier bike.
    rEntry.m_oBike = TNULL;
    if (pBike) pBike->GetProxyRef(rEntry.m_oBike);
    rEntry.m_bParked = TTRUE;
    rRack.m_oBike = rEntry.m_oBike;
  }
}

// Puts one bike at the origin with no rack: index -1 and not parked. UpdatePlayerBike then leaves
// it alone until it is far from the player or the call is forced.
void ABikeManager::SpawnSingleBike()
{
  m_iNumBikes = 1;
  m_fRackCheckTimer = 0.0f;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitSpawnParams oParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(-1.0f, 0.0f, 0.0f, 1.0f));
  AUnit* pBike = pUnits ? pUnits->SpawnUnitByName(TPString8("bike"), oParams) : TNULL;
  BikeEntry& rEntry = m_aBikes[0];
  rEntry.m_iVariant = GetBestVariant();
  rEntry.m_iRack = -1;
  rEntry.m_oBike = TNULL;
  if (pBike) pBike->GetProxyRef(rEntry.m_oBike);
  rEntry.m_bParked = TFALSE;
}

void ABikeManager::DestroyBikes()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (TINT32 i = 0; i < m_iNumBikes; i++)
  {
    if (AUnit* pBike = m_aBikes[i].GetBike(); pBike && pUnits) pUnits->DestroyUnit(pBike);
    m_aBikes[i].m_oBike = TNULL;
  }
  m_iNumBikes = 0;
}

void ABikeManager::PlaceBikeInRack(BikeEntry& a_rBike, BikeRack& a_rRack, TINT32 a_iRack)
{
  AUnit* pBike = a_rBike.GetBike();
  AUnit* pRack = a_rRack.GetRack();
  // The steer is swapped before the bike is placed, and GetSteer is asked again below, so the
  // position and direction go to the steer that stays.
  if (pBike && pBike->GetSteer() && pBike->GetSteer()->IsA(&TGetClass(ABikeSteer))) pBike->SetSteerType(&TGetClass(AStationarySteer));
  if (pBike && pRack && pBike->GetSteer() && pRack->GetSteer())
  {
    TVector4 vFacing;
    pRack->GetSteer()->GetFacing(vFacing);
    pBike->GetSteer()->SetPosition(pRack->GetSteer()->GetPositionRef());
    pBike->GetSteer()->SetDirection(vFacing);
  }
  // Recorded even when a unit is missing and nothing was moved.
  a_rBike.m_bParked = TTRUE;
  a_rBike.m_iRack = a_iRack;
}

// The first candidate gets the nearest rack, the second the next, until either list runs out. With
// candidates 0 and 2 and the rack order 4, 1, 3, bike 0 goes to rack 4 and bike 2 to rack 1.
// Without racks nothing moves.
void ABikeManager::PlaceCandidates(const TINT32* a_piCandidates, TINT32 a_iNumCandidates)
{
  TINT32 aiOrder[MAX_RACKS];
  SortRacksByDistance(aiOrder);
  for (TINT32 k = 0; k < m_iNumRacks && k < a_iNumCandidates; k++) PlaceBikeInRack(m_aBikes[a_piCandidates[k]], m_aRacks[aiOrder[k]], aiOrder[k]);
}

// While m_bActive is set nothing moves, forced or not. Otherwise calls add up to 2 s before a
// pass, and the call that reaches 2 s still only adds: at 0.5 s a call, the fifth call places the
// bikes.
void ABikeManager::UpdatePlayerBike(TFLOAT a_fDeltaTime, TBOOL a_bForce)
{
  if (m_bActive) return;
  if (m_fRackCheckTimer < 2.0f && !a_bForce)
  {
    m_fRackCheckTimer += a_fDeltaTime;
    return;
  }
  m_fRackCheckTimer = 0.0f;
  AUnit* pPlayer = BikeManagerPlayer();
  const TVector4 vPlayer = pPlayer && pPlayer->GetSteer() ? pPlayer->GetSteer()->GetPositionRef() : TVector4::VEC_ZERO;
  TINT32 aiCandidates[MAX_BIKES];
  TINT32 iNumCandidates = 0;
  for (TINT32 i = 0; i < m_iNumBikes; i++)
  {
    const BikeEntry& rEntry = m_aBikes[i];
    AUnit* pBike = rEntry.GetBike();
    // Parked bikes are candidates whatever their distance, so they are dealt out afresh in each
    // pass and follow the player from rack to rack.
    TBOOL bCandidate = rEntry.m_bParked || a_bForce;
    if (!bCandidate && pBike && pBike->GetSteer())
    {
      const TVector4& rBike = pBike->GetSteer()->GetPositionRef();
      const TFLOAT fHeight = rBike.y - vPlayer.y;
      // A bike left standing counts as far beyond 85 units on the ground or in height. Offsets of
      // 60 and 70 give 3600 + 4900 = 8500, which is over 85 squared, 7225.
      bCandidate = BikeManagerDistanceSqXZ(rBike, vPlayer) > 85.0f * 85.0f || fHeight > 85.0f || fHeight < -85.0f;
    }
    if (bCandidate) aiCandidates[iNumCandidates++] = i;
  }
  PlaceCandidates(aiCandidates, iNumCandidates);
}

// Takes every bike, parked or not, and unlike a forced UpdatePlayerBike does not look at
// m_bActive. The wait for the next timed pass starts again.
void ABikeManager::RedistributeBikes()
{
  m_fRackCheckTimer = 0.0f;
  TINT32 aiCandidates[MAX_BIKES];
  for (TINT32 i = 0; i < m_iNumBikes; i++) aiCandidates[i] = i;
  PlaceCandidates(aiCandidates, m_iNumBikes);
}

// Both outputs keep their values when no bike is found, so the caller has to set them beforehand.
// The starting limit is a squared distance: bikes 1000 units away or more are not found. Of two
// equally near, the earlier entry wins.
void ABikeManager::FindNearestBike(const TVector4& a_rPosition, AUnit*& a_rpBike, TINT32& a_riVariant) const
{
  TFLOAT fBest = 1000000.0f;
  for (TINT32 i = 0; i < m_iNumBikes; i++)
  {
    AUnit* pBike = m_aBikes[i].GetBike();
    if (!pBike || !pBike->GetSteer()) continue;
    const TFLOAT fDistance = BikeManagerDistanceSqXZ(pBike->GetSteer()->GetPositionRef(), a_rPosition);
    if (fDistance < fBest)
    {
      fBest = fDistance;
      a_rpBike = pBike;
      a_riVariant = m_aBikes[i].m_iVariant;
    }
  }
}

TBOOL ABikeManager::GetBikeEntryFlag(AUnit* a_pBike) const
{
  for (TINT32 i = 0; i < m_iNumBikes; i++)
  {
    // Without the null test, a null argument would match an entry that has no unit. An unknown
    // bike gives the same answer as one that is not parked.
    if (a_pBike && m_aBikes[i].GetBike() == a_pBike) return m_aBikes[i].m_bParked;
  }
  return TFALSE;
}

// Clearing the flag keeps timed passes from moving the bike while it is near the player. A null or
// unknown bike changes nothing.
void ABikeManager::SetBikeEntryFlag(AUnit* a_pBike, TBOOL a_bParked)
{
  for (TINT32 i = 0; i < m_iNumBikes; i++)
  {
    if (!a_pBike || m_aBikes[i].GetBike() != a_pBike) continue;
    m_aBikes[i].m_bParked = a_bParked;
    return;
  }
}

// Takes several flags at once and leaves the others alone: adding 0x0C to 0x02 gives 0x0E, and
// removing 0x04 then gives 0x0A.
void ABikeManager::SetVariantUnlocked(TUINT32 a_uiFlags, TBOOL a_bUnlocked)
{
  if (a_bUnlocked)
    m_uiVariantFlags |= a_uiFlags;
  else
    m_uiVariantFlags &= ~a_uiFlags;
}

// Searches from the last variant down, so the highest unlocked one wins. With no flag set the
// answer is variant 0, which is always a valid index into the names.
TINT32 ABikeManager::GetBestVariant() const
{
  for (TINT32 i = NUM_VARIANTS - 1; i >= 0; i--)
  {
    if (m_uiVariantFlags & GetVariantFlag(i)) return i;
  }
  return 0;
}

// Bikes already spawned keep their recorded variant, and loaded assets stay until
// UnloadBikeAssets.
void ABikeManager::ResetVariants()
{
  m_uiVariantFlags = 0x02;
  if (m_pHeadlight)
  {
    RemoveHeadlight(m_pHeadlight);
    m_pHeadlight = TNULL;
  }
}

void ABikeManager::LoadBikeAssets()
{
  // Remembered so that unloading releases this variant even if the flags change in between. A
  // second load would overwrite it, so UnloadBikeAssets has to come first.
  m_iLoadedVariant = GetBestVariant();
  const TPString8& rName = m_aVariantNames[m_iLoadedVariant];
  TKVZ* pKVZ = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  if (AMaterialLibraryManager* pMaterials = AMaterialLibraryManager::GetSingleton()) pMaterials->LoadLibrary(rName, pKVZ, TTRUE);
  if (AKeyFrameLibraryManager* pKeys = AKeyFrameLibraryManager::GetSingleton()) pKeys->LoadLibrary(rName, pKVZ);
  if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->LoadAnimatableObjectType(rName, TNULL, TFALSE);
}

// Releases in the reverse order of loading: the object type first, then the key frames and the
// materials. The -1 set at the end makes a repeated call do nothing.
void ABikeManager::UnloadBikeAssets()
{
  if (m_iLoadedVariant == -1) return;
  const TPString8& rName = m_aVariantNames[m_iLoadedVariant];
  if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->UnloadAnimatableObjectType(rName);
  if (AKeyFrameLibraryManager* pKeys = AKeyFrameLibraryManager::GetSingleton()) pKeys->UnrefLibrary(rName);
  if (AMaterialLibraryManager* pMaterials = AMaterialLibraryManager::GetSingleton()) pMaterials->UnloadLibrary(rName, TTRUE);
  m_iLoadedVariant = -1;
}

// Weather 2 has its own pair of numbers, 3 and 5 share one, and any other value takes the last.
// Weather 5 at night gives 42. A missing weather manager counts as weather 0 and a missing time
// manager as day, so with neither the result is 46.
TINT32 ABikeManager::GetBikeMusic()
{
  AWeatherManager* pWeather = AWeatherManager::GetSingleton();
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  const TINT32 iWeather = pWeather ? pWeather->GetWeather() : 0;
  const TBOOL bNight = pTime && pTime->IsItNight();
  if (iWeather == 2) return bNight ? 43 : 48;
  if (iWeather == 3 || iWeather == 5) return bNight ? 42 : 47;
  return bNight ? 49 : 46;
}

/*
 * Runs the collision part of a frame and answers spatial queries. An update first lets the listed
 * collision objects follow their owners, then advances the vehicles by whole fixed steps taken
 * from an accumulator. A query against objects builds a circle on the ground, takes candidates
 * from the object hash, drops those that IsCollidable refuses and leaves the exact test to the
 * collision objects; the terrain singleton is asked separately. Rays and sweeps pass their
 * remaining length or time by reference, so an earlier contact limits later tests. The unit
 * finders start from the unit manager instead of the object hash. OnCreate must come before any
 * use of the shared ray-hit vector or the vehicle storage, and OnDestroy releases both.
 */
#include "Physics/ACollisionManager.h"

#include <cmath>

#include "Math/TMath.h"
#include "Math/TOBBox.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/AObjectHash.h"
#include "Physics/APhysics.h"
#include "Physics/AVehicleManager.h"
#include "Player/APlayerManager.h"
#include "Render/TSceneObject.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Components/AUnitCollisionComponentData.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"
#include "Vorlen/T2Allocator.h"

using namespace Vorlen;

TDEFINE_CLASS(ACollisionManager, TTask, 0, 1)

ACollisionManager::HitVector* ACollisionManager::ms_pRayHits = TNULL;

namespace {

// The unit finders ask the unit hash in two dimensions for up to 420 units.
constexpr TINT32 kMaxUnits = 420;
// All collision groups of the terrain's queries.
constexpr TINT32 kAllGroups = -1;

AHashedObject** QueryHash(const TVector4& a_rCentre, TFLOAT a_fRadius, TINT32& a_riCount)
{
  // Zeroed before the hash is looked up, so that with no hash the callers' loops run zero times
  // and the null array is never read.
  a_riCount = 0;
  AObjectHashMain* pHash = AObjectHashMain::GetSingleton();
  if (!pHash) return TNULL;
  return pHash->ForEachObjectInRange(a_rCentre, a_fRadius, a_riCount, TFALSE, ACollisionManager::MAX_QUERY_OBJECTS);
}

ACollisionObject* ToCollisionObject(AHashedObject* a_pObject)
{
  // Every object of the world's hash is a collision object.
  return static_cast<ACollisionObject*>(a_pObject);
}

}  // namespace

ACollisionManager::ACollisionManager() : m_fAccumulator(0.0f), m_fStep(STEP), m_bStepVehicles(TTRUE), m_bUpdateObjects(TTRUE) {}

ACollisionManager::~ACollisionManager()
{
  TASSERT_TEXT(m_oObjects.IsEmpty(), "IsEmpty()", "TASSERT");
  // Objects still enabled are unlinked; they stay usable and may be
  // disabled later without touching this manager.
  while (!m_oObjects.IsEmpty()) m_oObjects.PopFront();
}

// Task

TBOOL ACollisionManager::Reset()
{
  return TTask::Reset();
}

TBOOL ACollisionManager::OnCreate()
{
  // The statics exist before the base class is told of the creation; OnDestroy releases them
  // before the base call in the same way.
  CreateStatics();
  m_fAccumulator = 0.0f;
  m_fStep = STEP;
  return TTask::OnCreate();
}

TBOOL ACollisionManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  // An object may leave the list in its own update.
  for (auto it = m_oObjects.Begin(); m_bUpdateObjects && it != m_oObjects.End();)
  {
    // The switch is part of the loop condition, so an object whose Update turns object updates off
    // also ends the pass for those after it.
    ACollisionObject* pObject = &*it;
    // The iterator moves on before Update, because an object that unlinks itself would leave it
    // standing on a node no longer in the list.
    ++it;
    pObject->Update(a_fDeltaTime);
  }
  if (m_bStepVehicles) StepVehicles(a_fDeltaTime);
  return TTask::OnUpdate(a_fDeltaTime);
}

void ACollisionManager::OnDestroy()
{
  DestroyStatics();
  TTask::OnDestroy();
}

void ACollisionManager::OnActivate()
{
  // A remainder kept from before the activation would make the first vehicle step come too early.
  m_fAccumulator = 0.0f;
  TTask::OnActivate();
}

void ACollisionManager::OnDeactivate()
{
  m_fAccumulator = 0.0f;
  TTask::OnDeactivate();
}

void ACollisionManager::CreateStatics()
{
  TASSERT_TEXT(ms_pRayHits == TNULL, "ms_pRayHits == TNULL", "TASSERT");
  // An existing vector is kept, not replaced, so pointers to it stay valid and nothing leaks when
  // the assertion is compiled out.
  if (!ms_pRayHits) ms_pRayHits = new HitVector(GetGlobalAllocator(), 64, 64);
  AVehicleManager::CreateStorage();
}

void ACollisionManager::DestroyStatics()
{
  // Released ahead of the null test below, so the early return cannot skip the vehicle storage.
  AVehicleManager::DestroyStorage();
  TASSERT_TEXT(ms_pRayHits != TNULL, "ms_pRayHits != TNULL", "TASSERT");
  if (!ms_pRayHits) return;
  ms_pRayHits->Clear();
  delete ms_pRayHits;
  // Back to null, which CreateStatics expects when the task is created again.
  ms_pRayHits = TNULL;
}

// World set-up

AObjectHashMain* ACollisionManager::CreateObjectHash(TINT32 a_iWorldKind)
{
  // One hash per world: a second stays the first.
  if (AObjectHashMain* pExisting = AObjectHashMain::GetSingleton())
  {
    TASSERT_TEXT(pExisting == TNULL, "ms_pSingleton == TNULL", "Singleton instance is already created");
    return pExisting;
  }
  AObjectHashMain* pHash = new AObjectHashMain(NUM_HASH_ENTRIES);
  // Kind 3 gives cells of 100 by about 123 units (2400 / 24 and 2950 / 24); the other kinds give
  // about 44 by 22 (800 / 18 and 400 / 18). SetupForInstanceSet repeats these bounds, so a change
  // here has to be made there too.
  if (a_iWorldKind == 3)
    pHash->Setup(-1250.0f, -1000.0f, 1150.0f, 1950.0f, 24, 24);
  else
    pHash->Setup(-400.0f, -200.0f, 400.0f, 200.0f, 18, 18);
  return pHash;
}

void ACollisionManager::SetupForInstanceSet(TINT32 a_iInstanceSet)
{
  AObjectHashMain* pHash = AObjectHashMain::GetSingleton();
  if (!pHash)
  {
    // A new hash already gets its bounds in CreateObjectHash, hence the return without a second
    // Setup.
    CreateObjectHash(a_iInstanceSet);
    return;
  }
  if (a_iInstanceSet == 3)
    pHash->Setup(-1250.0f, -1000.0f, 1150.0f, 1950.0f, 24, 24);
  else
    pHash->Setup(-400.0f, -200.0f, 400.0f, 200.0f, 18, 18);
}

void ACollisionManager::DestroyObjectHash()
{
  if (AObjectHashMain* pHash = AObjectHashMain::GetSingleton()) delete pHash;
}

void ACollisionManager::StepVehicles(TFLOAT a_fDeltaTime)
{
  // Time is gathered until at least one whole step is due, so the simulation only sees steps of
  // m_fStep whatever the frame rate. A frame of 0.01 s makes no step; a second one brings the sum
  // to 0.02 s, makes one step and leaves about 0.0033 s.
  m_fAccumulator += a_fDeltaTime;
  if (m_fAccumulator < m_fStep) return;
  // The quotient is taken in double precision: 0.05 s makes two steps of
  // 0.016666668 s, not three.
  const TINT32 iSteps = TINT32(std::floor(double(m_fAccumulator) / double(m_fStep)));
  // All the steps due are made in this call, so a long frame costs proportionally more vehicle
  // updates.
  for (TINT32 i = 0; i < iSteps; i++) AVehicleManager::Update(m_fStep);
  // Only the time simulated is taken off and the rest carries over. After 0.05 s and two steps
  // about 0.016666665 s remains, just under a step, so the third step falls in the next frame.
  m_fAccumulator -= TFLOAT(iSteps) * m_fStep;
}

// Filters

TBOOL ACollisionManager::IsCollidable(ACollisionObject* a_pObject, TUINT32 a_uiObjectMask)
{
  // One shared bit is enough to refuse: flags 0x6 fail under mask 0x4 and pass under 0x8. A mask
  // of 0 refuses no object by its flags.
  if (!a_pObject || (a_pObject->GetFlags() & a_uiObjectMask)) return TFALSE;
  if (AUnit* pUnit = a_pObject->GetUnit())
  {
    if (pUnit->GetFlags() & (0x1 | 0x20)) return TFALSE;
    // The visibility test applies only to units that are an AVisibleUnit; others go on to the mesh
    // test.
    if (pUnit->IsA(&TGetClass(AVisibleUnit)) && !static_cast<AVisibleUnit*>(pUnit)->IsVisible()) return TFALSE;
  }
  if (a_pObject->IsA(&TGetClass(ACollisionObjectMesh)))
  {
    // A mesh object without a scene object is refused as well, since there is no skeleton state to
    // ask about.
    TSceneObject* pSceneObject = static_cast<ACollisionObjectMesh*>(a_pObject)->GetSceneObject();
    return pSceneObject && pSceneObject->IsSkeletonUpdateEnabled();
  }
  return TTRUE;
}

AHashedObject** ACollisionManager::QueryRay(const APhysics::ARay& a_rRay, TFLOAT a_fLength, TINT32& a_riCount)
{
  // The circle around the ray's whole ground footprint, as the swept query
  // takes it: centred halfway along, in the ground plane.
  const TVector4& rDirection = a_rRay.m_vDirection;
  // The vertical part of the direction is left out, so a steep ray gets a small circle. The y of
  // the centre is simply that of the origin.
  const TFLOAT fHorizontal = TMath::Sqrt(rDirection.x * rDirection.x + rDirection.z * rDirection.z);
  const TFLOAT fHalf = a_fLength * 0.5f;
  const TVector4 vCentre(a_rRay.m_vOrigin.x + rDirection.x * fHalf, a_rRay.m_vOrigin.y, a_rRay.m_vOrigin.z + rDirection.z * fHalf, 1.0f);
  // For length 10 and direction (0.6, -0.8, 0) the centre lies 3 along x and the radius is (0.3 +
  // 0.001) * 10 = 3.01. The 0.001 keeps the radius above zero for a vertical ray, which gets 0.01
  // here.
  return QueryHash(vCentre, (fHorizontal * 0.5f + 0.001f) * a_fLength, a_riCount);
}

// Rays

TBOOL ACollisionManager::CollideRay(AUnit* a_pIgnoredUnit, const APhysics::ARay& a_rRay, TFLOAT& a_rfDistance, TUINT32 a_uiTerrainMask,
                                    TUINT32 a_uiObjectMask)
{
  // The terrain goes first and shortens fLength to its hit, so the objects are searched only along
  // the part of the ray in front of the ground. With a ray of 50, terrain at 30 and objects at 35,
  // 20 and 12, the result is 12.
  TFLOAT fLength = a_rRay.m_fLength;
  TBOOL bHit = TFALSE;
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
    bHit = pTerrain->CollideRay(a_rRay.m_vOrigin, a_rRay.m_vDirection, fLength, a_uiTerrainMask, TFALSE);

  // When the terrain is hit right at the origin no length is left, and the hash query is spared.
  if (fLength > 0.0f)
  {
    // The probe keeps the length left by the terrain for the whole loop; fLength alone shrinks
    // with each nearer object, which is why hits are compared with it below.
    const APhysics::ARay oProbe(a_rRay.m_vOrigin, a_rRay.m_vDirection, fLength);
    TINT32 iCount = 0;
    AHashedObject** ppObjects = QueryRay(oProbe, fLength, iCount);
    for (TINT32 i = 0; i < iCount; i++)
    {
      ACollisionObject* pObject = ToCollisionObject(ppObjects[i]);
      if (!IsCollidable(pObject, a_uiObjectMask)) continue;
      AHitResult oResult;
      if (!pObject->CollideRay(oProbe, oResult)) continue;
      // The ignored unit's own body is not reported.
      if (a_pIgnoredUnit && oResult.m_pObject && oResult.m_pObject->GetUnit() == a_pIgnoredUnit) continue;
      if (oResult.m_fDistance < fLength)
      {
        fLength = oResult.m_fDistance;
        bHit = TTRUE;
      }
    }
  }
  a_rfDistance = fLength;
  return bHit;
}

TBOOL ACollisionManager::CollideRayWithTerrain(const APhysics::ARay& a_rRay, TFLOAT& a_rfDistance, TUINT32 a_uiTerrainMask)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The terrain call works on a copy, so the caller's distance survives a miss.
  TFLOAT fDistance = a_rRay.m_fLength;
  if (!pTerrain || !pTerrain->CollideRay(a_rRay.m_vOrigin, a_rRay.m_vDirection, fDistance, a_uiTerrainMask, TFALSE)) return TFALSE;
  a_rfDistance = fDistance;
  return TTRUE;
}

TBOOL ACollisionManager::CollideRayWithTerrain(AUnit*, const APhysics::ARay& a_rRay, TFLOAT& a_rfDistance, TUINT32 a_uiTerrainMask)
{
  // The output doubles as the search limit of the terrain call, so it has to hold the ray's length
  // beforehand.
  a_rfDistance = a_rRay.m_fLength;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain && pTerrain->CollideRay(a_rRay.m_vOrigin, a_rRay.m_vDirection, a_rfDistance, a_uiTerrainMask, TFALSE);
}

TBOOL ACollisionManager::CollideRayWithObjects(AUnit* a_pIgnoredUnit, const APhysics::ARay& a_rRay, HitVector* a_pHits, AHitResult& a_rNearest,
                                               TUINT32 a_uiTerrainMask, TUINT32 a_uiObjectMask)
{
  // Only the distance is preset. The object and normal keep the caller's values until a hit is
  // nearer than the ray's length, so they are to be read only when the call returns true.
  a_rNearest.m_fDistance = a_rRay.m_fLength;
  TBOOL bHit = TFALSE;
  TINT32 iCount = 0;
  AHashedObject** ppObjects = QueryRay(a_rRay, a_rRay.m_fLength, iCount);
  for (TINT32 i = 0; i < iCount; i++)
  {
    ACollisionObject* pObject = ToCollisionObject(ppObjects[i]);
    // Refused before the ray test, so hits on candidates of the ignored unit do not reach the
    // vector.
    if (a_pIgnoredUnit && pObject->GetUnit() == a_pIgnoredUnit) continue;
    if (!IsCollidable(pObject, a_uiObjectMask)) continue;
    AHitResult oResult;
    if (!pObject->CollideRay(a_rRay, oResult)) continue;
    bHit = TTRUE;
    if (oResult.m_fDistance < a_rNearest.m_fDistance)
    {
      a_rNearest.m_fDistance = oResult.m_fDistance;
      a_rNearest.m_pObject = oResult.m_pObject;
      a_rNearest.m_vNormal = oResult.m_vNormal;
    }
    // Hits are appended in the order of the hash, unsorted, and include those beyond the nearest.
    // The vector is not cleared here, so a caller who reuses one must empty it first.
    if (a_pHits) a_pHits->PushBack(oResult);
  }

  if (bHit)
  {
    // The terrain matters only when an object was hit, so a miss costs no terrain test. An object
    // at 20 is lost behind terrain at 15 but still counts with terrain at 20. On that false return
    // a_rNearest and the vector stay filled.
    TFLOAT fTerrain = a_rRay.m_fLength;
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    if (pTerrain && pTerrain->CollideRay(a_rRay.m_vOrigin, a_rRay.m_vDirection, fTerrain, a_uiTerrainMask, TFALSE) &&
        a_rNearest.m_fDistance > fTerrain)
      return TFALSE;
  }
  return bHit;
}

// Swept spheres

ACollisionObject* ACollisionManager::SweepObject(ACollisionObject* a_pMover, TVector4& a_rNormal, TFLOAT& a_rfT, const TVector4& a_rDirection,
                                                 const TVector4& a_rStart, TUINT32 a_uiObjectMask, TFLOAT a_fStepLimit, TFLOAT* a_pfStepGap)
{
  if (!a_pMover) return TNULL;
  const TFLOAT fStartT = a_rfT;
  // Only values of t at or below 0 are stored here, so the starting 1 means that no overlap was
  // found.
  TFLOAT fBest = 1.0f;
  TVector4 vBestNormal = a_rNormal;
  // The value -1 stands for no gap. It goes into each object test by reference and is checked
  // again at the end.
  TFLOAT fGap = a_pfStepGap ? *a_pfStepGap : -1.0f;

  const TFLOAT fHorizontal = TMath::Sqrt(a_rDirection.x * a_rDirection.x + a_rDirection.z * a_rDirection.z);
  const TFLOAT fHalf = a_rfT * 0.5f;
  const TVector4 vCentre(a_rStart.x + a_rDirection.x * fHalf, a_rStart.y, a_rStart.z + a_rDirection.z * fHalf, 1.0f);
  // The circle is centred halfway along the path and grown by the mover's radius. A mover of
  // radius 0.5 with direction (4, 0, 0) and t 1 gets a centre 2 ahead and a radius of 2.5,
  // reaching both ends of the sweep.
  const TFLOAT fRadius = a_pMover->GetRadius() + fHorizontal * fHalf;

  ACollisionObject* pAnswer = TNULL;
  TINT32 iCount = 0;
  AHashedObject** ppObjects = QueryHash(vCentre, fRadius, iCount);
  for (TINT32 i = 0; i < iCount; i++)
  {
    ACollisionObject* pObject = ToCollisionObject(ppObjects[i]);
    // The mover itself may be among the candidates and would overlap itself. IsExactly refuses
    // just the dummy class, not classes derived from it.
    if (pObject == a_pMover || !IsCollidable(pObject, a_uiObjectMask) || pObject->IsExactly(&TGetClass(ACollisionObjectSimpleDummy))) continue;
    // The current t goes in, so after a contact at 0.6 the next object is swept only that far.
    if (!pObject->CollideSweptSphere(a_pMover, a_rfT, a_rDirection, a_rStart, a_rNormal, a_fStepLimit, fGap)) continue;
    // The last object hit is the one returned, even when the t and normal handed back come from a
    // deeper overlap with an earlier one.
    pAnswer = pObject;
    if (a_rfT <= 0.0f)
    {
      // Overlapping at the start: the deepest overlap is kept, and the next
      // objects are swept the whole way again.
      if (a_rfT < fBest)
      {
        fBest = a_rfT;
        vBestNormal = a_rNormal;
      }
      a_rfT = fStartT;
    }
  }
  // An overlap outranks any contact further along. From t 1, overlaps of -0.2 and -0.5 followed by
  // a contact at 0.3 end with t -0.5 and the normal of that overlap.
  if (fBest <= 0.0f)
  {
    a_rfT = fBest;
    a_rNormal = vBestNormal;
  }
  // With no gap found the caller's value is left alone.
  if (a_pfStepGap && fGap != -1.0f) *a_pfStepGap = fGap;
  return pAnswer;
}

ACollisionObject* ACollisionManager::SweepSphere(const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT a_fRadius, TFLOAT& a_rfT,
                                                 TVector4& a_rNormal, TUINT32 a_uiObjectMask, TFLOAT a_fStepLimit, TFLOAT* a_pfStepGap)
{
  // The dummy lives on the stack for this call only. It serves as the mover, and SweepObject skips
  // the mover, so the returned pointer is never to this local.
  ACollisionObjectSimpleDummy oDummy;
  oDummy.Setup(a_rStart, a_fRadius, a_rfT, 0.0f, 0, TNULL);
  return SweepObject(&oDummy, a_rNormal, a_rfT, a_rDirection, a_rStart, a_uiObjectMask, a_fStepLimit, a_pfStepGap);
}

TUINT32 ACollisionManager::CollideSweptSphere(const TVector4& a_rStart, TFLOAT a_fRadius, ACollisionObject* a_pMover, const TVector4& a_rDirection,
                                              TFLOAT& a_rfT, TVector4& a_rNormal, TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap, TFLOAT& a_rfPlaneDistance,
                                              void*, TUINT32 a_uiObjectMask, ACollisionObject** a_ppObjectOut, TUINT32 a_uiTerrainMask)
{
  // The object sweep takes its radius from the mover, while a_fRadius is used for the terrain
  // alone; callers should keep the two in agreement. Without a mover only the terrain is swept.
  ACollisionObject* pHit = SweepObject(a_pMover, a_rNormal, a_rfT, a_rDirection, a_rStart, a_uiObjectMask, a_fStepLimit, &a_rfStepGap);
  TUINT32 uiWord = 0;
  if (pHit)
  {
    uiWord = pHit->GetFlags();
    // Written only on an object hit, so the caller has to preset it to tell a terrain contact from
    // an object contact.
    if (a_ppObjectOut) *a_ppObjectOut = pHit;
  }
  // The terrain is swept only up to the object contact.
  if (!(a_uiObjectMask & MASK_TERRAIN) && a_rfT > 0.0f)
  {
    // Reached only with t above 0: a start already inside an object settles the move. A terrain
    // contact then lowers t and replaces the normal, while the object's flags stay in the word
    // beside HIT_TERRAIN.
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    if (pTerrain &&
        pTerrain->CollideSweptSphere(a_rStart, a_fRadius, a_rDirection, a_rfT, a_rNormal, a_fStepLimit, a_rfStepGap, a_rfPlaneDistance, a_uiTerrainMask))
      uiWord |= HIT_TERRAIN;
  }
  return uiWord;
}

// Spheres and boxes

ACollisionObject* ACollisionManager::CollideSphereWithObjects(const TVector4& a_rCentre, ACollisionObject* a_pMover, TFLOAT& a_rfDistance,
                                                              TVector4& a_rNormal, TUINT32 a_uiObjectMask)
{
  if (!a_pMover) return TNULL;
  ACollisionObject* pLast = TNULL;
  TINT32 iCount = 0;
  AHashedObject** ppObjects = QueryHash(a_rCentre, a_pMover->GetRadius(), iCount);
  for (TINT32 i = 0; i < iCount; i++)
  {
    ACollisionObject* pObject = ToCollisionObject(ppObjects[i]);
    if (pObject == a_pMover || !IsCollidable(pObject, a_uiObjectMask)) continue;
    // The mover is the one asked here, with the candidate as argument, the reverse of SweepObject.
    // Distance and normal are shared by all the tests of the loop.
    if (!a_pMover->CollideSphere(pObject, a_rCentre, a_rfDistance, a_rNormal)) continue;
    // Normalised at each hit, since the same vector goes into the next object's test.
    a_rNormal.Normalise();
    pLast = pObject;
  }
  return pLast;
}

TBOOL ACollisionManager::CollideSphereWithWorld(const TVector4& a_rCentre, ACollisionObject* a_pMover, TFLOAT& a_rfDistance, TVector4& a_rNormal,
                                                TUINT32 a_uiObjectMask, TUINT32 a_uiTerrainMask)
{
  ACollisionManager* pManager = GetSingleton();
  // The method is static, so the manager may be absent; the terrain is then still tested.
  const TBOOL bObjectHit = pManager && pManager->CollideSphereWithObjects(a_rCentre, a_pMover, a_rfDistance, a_rNormal, a_uiObjectMask) != TNULL;
  TBOOL bTerrainHit = TFALSE;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (a_pMover && pTerrain && !(a_uiObjectMask & MASK_TERRAIN))
  {
    // The terrain takes the sphere as one vector with the radius in w.
    const TFLOAT fRadius = a_pMover->GetRadius();
    TFLOAT fDistance = a_rfDistance;
    bTerrainHit =
        pTerrain->CollideSphere(TVector4(a_rCentre.x, a_rCentre.y, a_rCentre.z, fRadius), fDistance, a_rNormal, kAllGroups, a_uiTerrainMask);
    // The terrain's distance is passed on only when it is below the radius: with radius 0.5, a
    // distance of 0.3 is written and one of 0.7 leaves the value from the objects.
    if (fRadius > fDistance) a_rfDistance = fDistance;
  }
  return bObjectHit || bTerrainHit;
}

ACollisionObject* ACollisionManager::CollideBoxWithObjects(const TOBBox& a_rBox, ACollisionObject* a_pMover, ACollisionModelRayHitList* a_pContacts,
                                                           ACollisionObjectHitList* a_pHitList, TFLOAT& a_rfValue, TVector4& a_rNormal,
                                                           TUINT32 a_uiObjectMask)
{
  if (!a_pMover) return TNULL;
  ACollisionObject* pLast = TNULL;
  TINT32 iCount = 0;
  // The bounding radius covers the box in any orientation, so the query needs no knowledge of its
  // rotation. The mover's own radius plays no part.
  AHashedObject** ppObjects = QueryHash(a_rBox.GetPosition(), a_rBox.GetBoundingRadius(), iCount);
  for (TINT32 i = 0; i < iCount; i++)
  {
    ACollisionObject* pObject = ToCollisionObject(ppObjects[i]);
    if (pObject == a_pMover || !IsCollidable(pObject, a_uiObjectMask)) continue;
    if (!a_pMover->CollideBox(pObject, a_rBox, a_pContacts, a_pHitList, a_rfValue, a_rNormal)) continue;
    a_rNormal.Normalise();
    pLast = pObject;
  }
  return pLast;
}

TBOOL ACollisionManager::CollideBoxWithTerrain(const TOBBox& a_rBox, ACollisionModelRayHitList* a_pHits, TUINT32 a_uiTerrainMask)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain && pTerrain->CollideBox(a_rBox, a_pHits, kAllGroups, a_uiTerrainMask);
}

TBOOL ACollisionManager::PushOutSphereFromTerrain(const TVector4& a_rCentre, TFLOAT a_fRadius, TVector4& a_rOut, TUINT32 a_uiTerrainMask)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain)
  {
    // The output is filled even without a terrain, so callers can use it whatever the result.
    a_rOut = a_rCentre;
    return TFALSE;
  }
  return pTerrain->PushOutSphere(TVector4(a_rCentre.x, a_rCentre.y, a_rCentre.z, a_fRadius), a_rOut, kAllGroups, a_uiTerrainMask);
}

// Units

ACollisionObject* ACollisionManager::GetCandidateObject(AUnit* a_pUnit, TINT32 a_iNumSkip, AUnit* const* a_ppSkip, TBOOL a_bFull)
{
  // Null is an expected input: FindUnitHitByRay passes the player's unit without checking it. A
  // null skip list is accepted too and skips nobody, whatever the count.
  if (!a_pUnit) return TNULL;
  for (TINT32 i = 0; i < a_iNumSkip && a_ppSkip; i++)
    if (a_ppSkip[i] == a_pUnit) return TNULL;
  if (a_bFull)
  {
    // The full filter demands collision component data on the unit's type and a visible
    // AVisibleUnit. The collision object returned may still be null, so callers test it.
    AUnitType* pType = a_pUnit->GetUnitType();
    if (!pType || !pType->GetStaticData(&TGetClass(AUnitCollisionComponentData))) return TNULL;
    if (!a_pUnit->IsA(&TGetClass(AVisibleUnit)) || !static_cast<AVisibleUnit*>(a_pUnit)->IsVisible()) return TNULL;
  }
  return a_pUnit->GetCollisionObject();
}

TBOOL ACollisionManager::FindUnitHitByRay(const APhysics::ARay& a_rRay, TFLOAT a_fRadius, TRef<AUnitProxy>& a_rUnitOut, AHitResult& a_rResult,
                                          TINT32 a_iNumSkip, AUnit* const* a_ppSkip)
{
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
  {
    TUINT32 uiCount = 0;
    // The search circle lies around the ray's origin, not along the ray, so a unit beyond
    // a_fRadius is not found here even if the ray would reach it.
    AUnitHashResult* pResults = pUnits->FindUnitsInRange(a_rRay.m_vOrigin, a_fRadius, uiCount, TFALSE, kMaxUnits, TFALSE, TNULL);
    for (TUINT32 i = 0; i < uiCount; i++)
    {
      AUnit* pUnit = pResults[i].m_pUnit;
      ACollisionObject* pObject = GetCandidateObject(pUnit, a_iNumSkip, a_ppSkip, TTRUE);
      // The first hit in the order of the results ends the search; it need not be the nearest.
      if (!pObject || !pObject->CollideRay(a_rRay, a_rResult)) continue;
      pUnit->GetProxyRef(a_rUnitOut);
      return TTRUE;
    }
  }
  // Player 0's unit is the fallback, also when there is no unit manager. It is exempt from the
  // range, component and visibility tests, but the skip list still applies.
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  ACollisionObject* pObject = GetCandidateObject(pPlayer, a_iNumSkip, a_ppSkip, TFALSE);
  if (!pObject || !pObject->CollideRay(a_rRay, a_rResult)) return TFALSE;
  pPlayer->GetProxyRef(a_rUnitOut);
  return TTRUE;
}

TBOOL ACollisionManager::FindUnitNearPoint(const TVector4& a_rCentre, TFLOAT a_fRadius, TRef<AUnitProxy>& a_rUnitOut, TINT32 a_iNumSkip,
                                           AUnit* const* a_ppSkip)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return TFALSE;
  TUINT32 uiCount = 0;
  AUnitHashResult* pResults = pUnits->FindUnitsInRange(a_rCentre, a_fRadius * 4.0f, uiCount, TFALSE, kMaxUnits, TFALSE, TNULL);
  // Squared to avoid a root per unit. For a radius of 3 the search reaches 12 and the limit is 36,
  // so a body must be closer than 6.
  const TFLOAT fLimitSq = (a_fRadius * 2.0f) * (a_fRadius * 2.0f);
  for (TUINT32 i = 0; i < uiCount; i++)
  {
    AUnit* pUnit = pResults[i].m_pUnit;
    ACollisionObject* pObject = GetCandidateObject(pUnit, a_iNumSkip, a_ppSkip, TTRUE);
    if (!pObject) continue;
    // The distance is measured to the collision object and includes height, which the
    // two-dimensional unit search does not.
    const TVector3& rPosition = *pObject->GetPosition();
    const TFLOAT fX = rPosition.x - a_rCentre.x, fY = rPosition.y - a_rCentre.y, fZ = rPosition.z - a_rCentre.z;
    // The negated form also refuses a distance that is not a number. A body at exactly two radii
    // is refused.
    if (!(fX * fX + fY * fY + fZ * fZ < fLimitSq)) continue;
    pUnit->GetProxyRef(a_rUnitOut);
    return TTRUE;
  }
  return TFALSE;
}

/*
 * Answers ray, sphere, box and swept-sphere queries against one collision mesh of a TModel, using
 * an Opcode tree over its triangles. Create binds the mesh and adopts the tree stored with the
 * model or builds one; a query made before that reports no contact. A query fetches the
 * placement's matrix and scale, rejects by bounding sphere, runs an Opcode collider, then filters
 * the touched faces by surface type. Colliders and result containers sit in one static cache
 * shared by the models, so CreateCache must run first, on the querying thread, and touched faces
 * must be read before the next query reuses them.
 */
#include "Physics/ACollisionModel.h"

#include <cstring>

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Math/TMath.h"
#include "Math/TMatrix44.h"
#include "Math/TOBBox.h"
#include "Math/TPlane.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Render/TModel.h"
#include "Render/TModelCollision.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Create hands the model's vertex array to Opcode by a pointer cast, which works only while both
// point types have the same size and alignment.
static_assert(sizeof(Opcode::Point) == sizeof(TVector3) && alignof(Opcode::Point) == alignof(TVector3));
// ToMatrix copies raw bytes, so the sizes must agree.
static_assert(sizeof(Opcode::Matrix4x4) == sizeof(TMatrix44));

// Null until CreateCache and again after DestroyCache; UseCache turns the null into "no contact".
ACollisionModel::Cache* ACollisionModel::s_pCache = TNULL;

namespace {

// As a bounding radius this disables the squared-distance rejections: the squared reach overflows
// to infinity, and no distance exceeds that.
constexpr TFLOAT kCollisionModelLargest = 3.4028235e38f;

Opcode::Point ToPoint(const TVector4& a_rVec)
{
  return Opcode::Point(a_rVec.x, a_rVec.y, a_rVec.z);
}

// A byte copy without transposing, so it relies on both matrix types storing their elements in the
// same order.
Opcode::Matrix4x4 ToMatrix(const TMatrix44& a_rMatrix)
{
  Opcode::Matrix4x4 oOut;
  memcpy(&oOut, &a_rMatrix, sizeof(oOut));
  return oOut;
}

// The floor keeps the divisions by scale finite: a placement scale of 0 is treated as 0.001. It
// applies to this number alone, not to the matrix from GetMatrix.
TFLOAT PlacementScale(const ACollisionData* a_pData)
{
  return TMath::Max(a_pData->GetScale(), 0.001f);
}

// The result's w is 1 whatever came in, so a sphere whose radius sits in w can be passed directly;
// its radius has to be scaled separately.
TVector4 CollisionModelTransformPoint(const TMatrix44& a_rMatrix, const TVector4& a_rPoint)
{
  TVector3 vOut;
  TMatrix44::TransformVector(vOut, a_rMatrix, a_rPoint.AsVector3());
  return TVector4(vOut.x, vOut.y, vOut.z, 1.0f);
}

// Leaves out the translation, as directions and normals need. A scaled matrix also changes the
// length, so callers that need a unit vector normalise afterwards.
TVector4 RotateVector(const TMatrix44& a_rMatrix, const TVector4& a_rVec)
{
  TVector4 vOut;
  TMatrix44::RotateVector(vOut, a_rMatrix, a_rVec);
  return vOut;
}

// The inverse of M: general when the placement scales, by transposition
// otherwise. False when M cannot be inverted.
TBOOL InvertPlacement(const TMatrix44& a_rMatrix, TBOOL a_bScaled, TMatrix44& a_rOut)
{
  // Transposing inverts a rotation only while its axes have unit length, hence the general inverse
  // for scaled placements. Only that one can fail.
  if (!a_bScaled)
  {
    a_rOut.InvertOrthogonal(a_rMatrix);
    return TTRUE;
  }
  return a_rOut.Invert(a_rMatrix);
}

}  // namespace

// The constructing thread becomes the owner that UseCache checks against.
ACollisionModel::Cache::Cache() : m_oOwner(std::this_thread::get_id())
{
  // Room for 256 faces in each container, made once.
  m_oRayFaces.SetSize(CACHE_FACES);
  const Opcode::CollisionFace oZero = {0, 0.0f, 0.0f, 0.0f};
  for (TINT32 i = 0; i < CACHE_FACES; i++) m_oRayFaces.AddFace(oZero);
  m_oSphereCache.TouchedPrimitives.SetSize(CACHE_FACES);
  m_oLSSCache.TouchedPrimitives.SetSize(CACHE_FACES);
  m_oOBBCache.TouchedPrimitives.SetSize(CACHE_FACES);
}

// With no model set, GetCollisionMesh returns null, and the queries stop there until Create has
// bound one.
ACollisionModel::ACollisionModel() : m_vBoundingCentre(0.0f, 0.0f, 0.0f, 1.0f), m_fBoundingRadius(kCollisionModelLargest), m_pModel(TNULL), m_iMeshIndex(0) {}

ACollisionModel::~ACollisionModel()
{
  m_oOpcodeModel.Release();
}

// Call it from the thread that will run the queries. A second call keeps the existing cache and
// its owner.
void ACollisionModel::CreateCache()
{
  TASSERT(s_pCache == TNULL);
  if (s_pCache) return;
  s_pCache = new Cache();
}

// Pointers to touched faces obtained from the colliders must not be used after this. Resetting the
// pointer lets CreateCache be called again.
void ACollisionModel::DestroyCache()
{
  TASSERT(s_pCache != TNULL);
  delete s_pCache;
  s_pCache = TNULL;
}

// Gives the shared cache to its owning thread and null to others or when there is none. Callers
// report a null as no contact, so a query from the wrong thread finds nothing rather than
// disturbing a running one.
ACollisionModel::Cache* ACollisionModel::UseCache()
{
  if (!TVERIFY_MSG(s_pCache != TNULL, "ACollisionModel: a query without the collision cache")) return TNULL;
  // The colliders and containers are one thread's.
  if (!TVERIFY_MSG(s_pCache->m_oOwner == std::this_thread::get_id(), "ACollisionModel: a query from another thread")) return TNULL;
  return s_pCache;
}

// Looks the mesh up afresh on each call, with the index checked against the model's current count.
// The pointer leads into the model's own data, so the model must outlive its use.
const TModelCollisionData* ACollisionModel::GetCollisionMesh() const
{
  if (!m_pModel || m_iMeshIndex < 0 || m_iMeshIndex >= m_pModel->GetNumCollisionMeshes()) return TNULL;
  return &m_pModel->GetCollisionMeshes()[m_iMeshIndex];
}

// The type belongs to the face's group, not to the face itself; a mesh without groups gives type 0
// for any face.
TINT32 ACollisionModel::GetFaceType(const TModelCollisionData& a_rMesh, TUINT32 a_uiFace)
{
  if (a_rMesh.m_Groups.Size() == 0) return 0;
  return a_rMesh.m_Groups[a_rMesh.GetGroupIndexFromFace(a_uiFace)].m_iCollisionKind;
}

// A set bit excludes its type: mask 0x8 drops faces of type 3. The type is taken modulo 32 to keep
// the shift in range, so type 35 shares bit 3.
TBOOL ACollisionModel::IsFaceMasked(const TModelCollisionData& a_rMesh, TUINT32 a_uiFace, TUINT32 a_uiTypeMask)
{
  if (a_uiTypeMask == 0) return TFALSE;
  return (a_uiTypeMask & (1u << (TUINT32(GetFaceType(a_rMesh, a_uiFace)) & 31u))) != 0;
}

// Selects where the mask excludes: -1 accepts any type, another value must match the face's type
// exactly, without the modulo of IsFaceMasked.
TBOOL ACollisionModel::HasSurfaceType(const TModelCollisionData& a_rMesh, TUINT32 a_uiFace, TINT32 a_iSurfaceType)
{
  return a_iSurfaceType == -1 || GetFaceType(a_rMesh, a_uiFace) == a_iSurfaceType;
}

// Rebinds the object to a mesh, dropping the earlier tree first. Index and model are stored before
// the lookup because GetCollisionMesh reads them. False means that the mesh does not exist or that
// no tree could be made.
TBOOL ACollisionModel::Create(TINT32 a_iMeshIndex, TModel* a_pModel)
{
  m_oOpcodeModel.Release();
  m_iMeshIndex = a_iMeshIndex;
  m_pModel = a_pModel;
  const TModelCollisionData* pMesh = GetCollisionMesh();
  if (!TVERIFY(pMesh != TNULL)) return TFALSE;
  // A mesh without geometry is a success with no tree built.
  if (pMesh->m_uiNumVertices == 0 || pMesh->m_uiNumIndices == 0) return TTRUE;

  // Unbounded until the tree supplies real bounds, so that missing bounds cost speed in the
  // distance rejections but lose no contacts.
  m_vBoundingCentre.Set(0.0f, 0.0f, 0.0f, 1.0f);
  m_fBoundingRadius = kCollisionModelLargest;

  // The mesh interface is a member, and points at the model's index and vertex arrays, because
  // Opcode's primitive tests fetch triangles from it during later queries. Those arrays must stay
  // in place as long as the tree is used.
  m_oMeshInterface.SetNbTriangles(pMesh->m_uiNumIndices / 3);
  m_oMeshInterface.SetNbVertices(pMesh->m_uiNumVertices);
  m_oMeshInterface.SetPointers(pMesh->m_pIndices, reinterpret_cast<const Opcode::Point*>(pMesh->m_pVertices));
  Opcode::BuildSettings oSettings;
  oSettings.m_pMesh = &m_oMeshInterface;
  // No-leaf and unquantized together describe the AABBNoLeafTree layout that a stored tree is cast
  // to; changing either would make stored trees unfit for adoption.
  oSettings.m_bNoLeaf = TTRUE;
  oSettings.m_bQuantized = TFALSE;
  oSettings.m_bKeepOriginal = TFALSE;
  // Remapping would let Opcode reorder the triangles, and the face numbers it reports must still
  // index this mesh's groups and corners.
  oSettings.m_bCanRemap = TFALSE;

  TBOOL bReady = TFALSE;
  // One stored tree serves the model, whichever mesh asks.
  const Opcode::AABBNoLeafTree* pStored = static_cast<const Opcode::AABBNoLeafTree*>(a_pModel->GetSymbol("CollisionTree"));
  if (pStored)
  {
    // The kit reads the header and the node array: both must lie in the file.
    const TKVZ* pKVZ = a_pModel->GetKVZ();
    const TKVZRange oRange(*pKVZ);
    // The order matters: the header must be known to lie in the file before its node count is
    // read. The count is widened to 64 bits so that a huge value cannot wrap to a small byte size
    // and pass.
    const TBOOL bInFile = oRange.ContainsRecords(pStored, 1) && pStored->GetNbNodes() > 0 &&
                          oRange.Contains(pStored->GetNodes(), TUINT64(pStored->GetNbNodes()) * sizeof(Opcode::AABBNoLeafNode), 4);
    bReady = bInFile && m_oOpcodeModel.Adopt(oSettings, pStored);
    if (!bReady)
      TUtil::Log(TUtil::LogType_Warning, "ACollisionModel: the stored collision tree does not fit collision mesh %d; building it from the triangles\n",
                 a_iMeshIndex);
  }
  // Reached both when no tree is stored and when the stored one was refused.
  if (!bReady) bReady = m_oOpcodeModel.Build(oSettings);

  Opcode::AABB oTop;
  if (bReady && m_oOpcodeModel.GetModelBounds(oTop))
  {
    m_vBoundingCentre.Set(oTop.m_Center.x, oTop.m_Center.y, oTop.m_Center.z, 1.0f);
    // Half the diagonal of the top box, so the sphere encloses it: extents of 3, 4 and 12 give a
    // radius of 13.
    m_fBoundingRadius = oTop.m_Extents.Magnitude();
  }
  return bReady;
}

// Shared by both ray queries. Finds the nearest unmasked face and returns its distance in model
// units together with the scale, leaving the conversion to the caller. The outputs are meaningful
// only when it returns true.
TBOOL ACollisionModel::CastRay(ACollisionData* a_pData, const TVector4& a_rOrigin, const TVector4& a_rDirection, TFLOAT a_fDistance, TUINT32 a_uiTypeMask,
                               TBOOL a_bCull, TFLOAT& a_rfModelDistance, TUINT32& a_ruiFace, TFLOAT& a_rfScale)
{
  const TModelCollisionData* pMesh = GetCollisionMesh();
  if (IsEmpty() || !pMesh) return TFALSE;
  Cache* pCache = UseCache();
  if (!pCache) return TFALSE;

  TMatrix44 M;
  a_pData->GetMatrix(pMesh->m_iBone, M);
  const TFLOAT s = PlacementScale(a_pData);
  a_rfScale = s;

  TFLOAT t1, t2;
  // t1 is the entry into the bounding sphere. A ray that enters beyond its own length is rejected;
  // one starting inside has a negative t1 and goes on.
  if (TMath::IntersectRaySphere(a_rOrigin, a_rDirection, CollisionModelTransformPoint(M, m_vBoundingCentre), m_fBoundingRadius * s, t1, t2) == 0 || t1 > a_fDistance)
    return TFALSE;

  Opcode::Ray oRay;
  Opcode::Matrix4x4 oWorld;
  const Opcode::Matrix4x4* pWorld = TNULL;
  // At scale 1 the ray stays in world space and Opcode gets the matrix. Otherwise the ray itself
  // is moved into model space and no matrix is passed.
  if (s == 1.0f)
  {
    oRay = {ToPoint(a_rOrigin), ToPoint(a_rDirection)};
    oWorld = ToMatrix(M);
    pWorld = &oWorld;
  }
  else
  {
    TMatrix44 oInverse;
    if (!InvertPlacement(M, TTRUE, oInverse)) return TFALSE;
    TVector4 vDirection = RotateVector(oInverse, a_rDirection);
    // The inverse shortens or stretches the direction; at unit length again, hit distances come
    // out in model units.
    vDirection.Normalise();
    oRay = {ToPoint(CollisionModelTransformPoint(oInverse, a_rOrigin)), ToPoint(vDirection)};
  }
  // World length to model length: at scale 2 a ray of 10 searches 5 model units, and a hit at 3
  // becomes 6 in the world.
  const TFLOAT fMaxDist = a_fDistance / s;

  Opcode::RayCollider& rCollider = pCache->m_oRayCollider;
  rCollider.SetFirstContact(TFALSE);
  rCollider.SetTemporalCoherence(TFALSE);
  rCollider.SetPrimitiveTests(TTRUE);
  // The collider must gather the stabbed faces rather than just the closest, because the closest
  // may be masked and would hide an acceptable face behind it.
  rCollider.SetClosestHit(TFALSE);
  rCollider.SetCulling(a_bCull);
  rCollider.SetMaxDist(fMaxDist);
  rCollider.SetDestination(&pCache->m_oRayFaces);
  rCollider.Collide(oRay, m_oOpcodeModel, pWorld);
  if (!rCollider.GetContactStatus()) return TFALSE;

  TBOOL bFound = TFALSE;
  TFLOAT fBest = fMaxDist;
  const Opcode::CollisionFaces& rFaces = pCache->m_oRayFaces;
  for (TUINT32 i = 0; i < rFaces.GetNbFaces(); i++)
  {
    const Opcode::CollisionFace& rFace = rFaces.GetFaces()[i];
    // The strict comparison drops a face lying exactly at the full length and keeps the first of
    // two equally near ones.
    if (rFace.m_fDistance < fBest && !IsFaceMasked(*pMesh, rFace.m_uiFaceID, a_uiTypeMask))
    {
      fBest = rFace.m_fDistance;
      a_ruiFace = rFace.m_uiFaceID;
      bFound = TTRUE;
    }
  }
  a_rfModelDistance = fBest;
  return bFound;
}

// a_rfDistance is the ray's length going in and the world distance of the hit coming out; a miss
// leaves it unchanged. Successive calls with the same variable therefore narrow to the nearest
// hit.
TBOOL ACollisionModel::CollideRay(ACollisionData* a_pData, const TVector4& a_rOrigin, const TVector4& a_rDirection, TFLOAT& a_rfDistance,
                                  TUINT32 a_uiTypeMask, TBOOL a_bCull)
{
  TFLOAT fModelDistance, fScale;
  TUINT32 uiFace;
  if (!CastRay(a_pData, a_rOrigin, a_rDirection, a_rfDistance, a_uiTypeMask, a_bCull, fModelDistance, uiFace, fScale)) return TFALSE;
  a_rfDistance = fModelDistance * fScale;
  return TTRUE;
}

// As CollideRay, but also records the face. The list may be null, in which case only the distance
// is updated.
TBOOL ACollisionModel::CollideRayHits(ACollisionData* a_pData, const TVector4& a_rOrigin, const TVector4& a_rDirection, TFLOAT& a_rfDistance,
                                      ACollisionModelRayHitList* a_pHits, TUINT32 a_uiTypeMask, TBOOL a_bCull)
{
  TFLOAT g, fScale;
  TUINT32 uiFace;
  if (!CastRay(a_pData, a_rOrigin, a_rDirection, a_rfDistance, a_uiTypeMask, a_bCull, g, uiFace, fScale)) return TFALSE;
  if (a_pHits)
  {
    // Runs backwards so that a removal cannot disturb the entries still to be visited.
    for (TINT32 i = a_pHits->m_iNumHits - 1; i >= 0; i--)
      if (a_pHits->m_aHits[i].m_fDistance > g) a_pHits->RemoveAt(i);
    a_pHits->Add(a_pData, m_iMeshIndex, TINT32(uiFace), g, a_pData->GetTransform());
  }
  a_rfDistance = g * fScale;
  return TTRUE;
}

// a_rSphere holds the centre in xyz and the radius in w. Moves the sphere into model space,
// gathers candidate faces from the tree, then tests them one by one for the contact distance and
// normal. Both outputs stay as given unless a face that passes the filters makes contact.
TBOOL ACollisionModel::CollideSphere(ACollisionData* a_pData, const TVector4& a_rSphere, TFLOAT& a_rfDistance, TVector4& a_rNormal, TINT32 a_iSurfaceType,
                                     TUINT32 a_uiTypeMask)
{
  const TModelCollisionData* pMesh = GetCollisionMesh();
  if (IsEmpty() || !pMesh) return TFALSE;
  Cache* pCache = UseCache();
  if (!pCache) return TFALSE;

  TMatrix44 M;
  a_pData->GetMatrix(pMesh->m_iBone, M);
  const TFLOAT s = PlacementScale(a_pData);
  const TFLOAT fReach = m_fBoundingRadius * s + a_rSphere.w;
  // Compares squares to avoid a root; the reach is the scaled bounding radius plus the sphere's
  // own.
  if (TVector4::DistanceSq(a_rSphere, CollisionModelTransformPoint(M, m_vBoundingCentre)) > fReach * fReach) return TFALSE;

  TMatrix44 oInverse;
  if (!InvertPlacement(M, s != 1.0f, oInverse)) return TFALSE;
  const TVector4 vCentre = CollisionModelTransformPoint(oInverse, a_rSphere);
  const TFLOAT fRadius = a_rSphere.w / s;

  Opcode::SphereCollider& rCollider = pCache->m_oSphereCollider;
  rCollider.SetFirstContact(TFALSE);
  rCollider.SetTemporalCoherence(TFALSE);
  rCollider.SetPrimitiveTests(TTRUE);
  rCollider.Collide(pCache->m_oSphereCache, Opcode::Sphere{ToPoint(vCentre), fRadius}, m_oOpcodeModel);
  if (!rCollider.GetContactStatus()) return TFALSE;

  // The running distance starts at the radius, and never above what the
  // models before this one of the same set found.
  TFLOAT fDistance = TMath::Min(fRadius, a_rfDistance / s);
  TVector4 vNormal = a_rNormal;
  TBOOL bFound = TFALSE;
  const TUINT32 uiNbTouched = rCollider.GetNbTouchedPrimitives();
  const TUINT32* pTouched = rCollider.GetTouchedPrimitives();
  for (TUINT32 i = 0; i < uiNbTouched; i++)
  {
    const TUINT32 uiFace = pTouched[i];
    // The face must be of the wanted type and must not be masked out.
    if (!HasSurfaceType(*pMesh, uiFace, a_iSurfaceType) || IsFaceMasked(*pMesh, uiFace, a_uiTypeMask)) continue;
    const TVector3* apCorners[3];
    pMesh->GetTriangle(uiFace, apCorners[0], apCorners[1], apCorners[2]);
    // GetTriangle can leave the corners null; such a face has no plane to build and is passed
    // over.
    if (!apCorners[0]) continue;
    TPlane oPlane;
    TMath::PlaneFromTriangle(oPlane, *apCorners[0], *apCorners[1], *apCorners[2]);
    // Distance and normal are carried from face to face, so a later face is judged against what
    // the earlier ones left.
    if (TMath::SpherePolygonContact(vCentre, fRadius, fDistance, vNormal, apCorners, oPlane, 3, 0.0001f)) bFound = TTRUE;
  }
  if (!bFound) return TFALSE;

  a_rNormal = RotateVector(M, vNormal);
  // The matrix's scale has changed the normal's length; without scale the rotation keeps it.
  if (s != 1.0f) a_rNormal.Normalise();
  // At scale 2 a world radius of 1 was tested as 0.5, so a model distance of 0.3 goes back as 0.6.
  a_rfDistance = fDistance * s;
  return TTRUE;
}

// Turns the collider's touched faces into list entries, stopping once the list is full. The
// entries carry distance 0, as an overlap has no travel. Must follow the Collide call directly,
// while its results still stand in the cache.
void ACollisionModel::AppendTouched(ACollisionData* a_pData, const Opcode::VolumeCollider& a_rCollider, ACollisionModelRayHitList* a_pHits,
                                    TINT32 a_iSurfaceType, TUINT32 a_uiTypeMask) const
{
  const TModelCollisionData* pMesh = GetCollisionMesh();
  if (!a_pHits || !pMesh) return;
  const TUINT32 uiNbTouched = a_rCollider.GetNbTouchedPrimitives();
  const TUINT32* pTouched = a_rCollider.GetTouchedPrimitives();
  for (TUINT32 i = 0; i < uiNbTouched && !a_pHits->IsFull(); i++)
  {
    const TUINT32 uiFace = pTouched[i];
    if (!HasSurfaceType(*pMesh, uiFace, a_iSurfaceType) || IsFaceMasked(*pMesh, uiFace, a_uiTypeMask)) continue;
    a_pHits->Add(a_pData, m_iMeshIndex, TINT32(uiFace), 0.0f, a_pData->GetTransform());
  }
}

// The return value is the tree's own answer: the type filters decide which faces enter the list,
// not whether contact is reported. So true can come with nothing added.
TBOOL ACollisionModel::CollideSphereHits(ACollisionData* a_pData, const TVector4& a_rSphere, ACollisionModelRayHitList* a_pHits, TINT32 a_iSurfaceType,
                                         TUINT32 a_uiTypeMask)
{
  const TModelCollisionData* pMesh = GetCollisionMesh();
  if (IsEmpty() || !pMesh) return TFALSE;
  Cache* pCache = UseCache();
  if (!pCache) return TFALSE;

  TMatrix44 M;
  a_pData->GetMatrix(pMesh->m_iBone, M);
  const TFLOAT s = PlacementScale(a_pData);
  const TFLOAT fReach = m_fBoundingRadius * s + a_rSphere.w;
  if (TVector4::DistanceSq(a_rSphere, CollisionModelTransformPoint(M, m_vBoundingCentre)) > fReach * fReach) return TFALSE;

  Opcode::Sphere oSphere;
  Opcode::Matrix4x4 oWorld;
  const Opcode::Matrix4x4* pWorld = TNULL;
  if (s == 1.0f)
  {
    oSphere = {ToPoint(a_rSphere), a_rSphere.w};
    oWorld = ToMatrix(M);
    pWorld = &oWorld;
  }
  else
  {
    TMatrix44 oInverse;
    if (!InvertPlacement(M, TTRUE, oInverse)) return TFALSE;
    oSphere = {ToPoint(CollisionModelTransformPoint(oInverse, a_rSphere)), a_rSphere.w / s};
  }

  Opcode::SphereCollider& rCollider = pCache->m_oSphereCollider;
  rCollider.SetFirstContact(TFALSE);
  rCollider.SetTemporalCoherence(TFALSE);
  rCollider.SetPrimitiveTests(TTRUE);
  rCollider.Collide(pCache->m_oSphereCache, oSphere, m_oOpcodeModel, TNULL, pWorld);
  if (!rCollider.GetContactStatus()) return TFALSE;
  AppendTouched(a_pData, rCollider, a_pHits, a_iSurfaceType, a_uiTypeMask);
  return TTRUE;
}

// Rejects by the sphere around the box, then tests the oriented box itself. Its return value has
// the same meaning as that of CollideSphereHits.
TBOOL ACollisionModel::CollideBoxHits(ACollisionData* a_pData, const TOBBox& a_rBox, ACollisionModelRayHitList* a_pHits, TINT32 a_iSurfaceType,
                                      TUINT32 a_uiTypeMask)
{
  const TModelCollisionData* pMesh = GetCollisionMesh();
  if (IsEmpty() || !pMesh) return TFALSE;
  Cache* pCache = UseCache();
  if (!pCache) return TFALSE;

  TMatrix44 M;
  a_pData->GetMatrix(pMesh->m_iBone, M);
  const TFLOAT s = PlacementScale(a_pData);
  const TFLOAT fReach = m_fBoundingRadius * s + a_rBox.GetBoundingRadius();
  if (TVector4::DistanceSq(a_rBox.GetPosition(), CollisionModelTransformPoint(M, m_vBoundingCentre)) > fReach * fReach) return TFALSE;

  Opcode::OBB oBox;
  oBox.m_Extents = ToPoint(a_rBox.GetExtents());
  Opcode::Matrix4x4 oWorld;
  const Opcode::Matrix4x4* pWorld = TNULL;
  if (s == 1.0f)
  {
    oBox.m_Center = ToPoint(a_rBox.GetPosition());
    for (TINT32 i = 0; i < 3; i++) oBox.m_Axes[i] = ToPoint(a_rBox.GetAxis(i));
    oWorld = ToMatrix(M);
    pWorld = &oWorld;
  }
  else
  {
    // The axes shrink with the placement's scale; the extents stay.
    TMatrix44 oInverse;
    if (!InvertPlacement(M, TTRUE, oInverse)) return TFALSE;
    oBox.m_Center = ToPoint(CollisionModelTransformPoint(oInverse, a_rBox.GetPosition()));
    for (TINT32 i = 0; i < 3; i++) oBox.m_Axes[i] = ToPoint(RotateVector(oInverse, a_rBox.GetAxis(i)));
  }

  Opcode::OBBCollider& rCollider = pCache->m_oOBBCollider;
  rCollider.SetFirstContact(TFALSE);
  rCollider.SetTemporalCoherence(TFALSE);
  rCollider.SetPrimitiveTests(TTRUE);
  rCollider.Collide(pCache->m_oOBBCache, oBox, m_oOpcodeModel, TNULL, pWorld);
  if (!rCollider.GetContactStatus()) return TFALSE;
  AppendTouched(a_pData, rCollider, a_pHits, a_iSurfaceType, a_uiTypeMask);
  return TTRUE;
}

// Replaces the sweep by one sphere around its midpoint, so faces near the path that the box itself
// would miss can be listed too. Of the end box only the position counts.
TBOOL ACollisionModel::CollideSweptBoxHits(ACollisionData* a_pData, const TOBBox& a_rStart, const TOBBox& a_rEnd, ACollisionModelRayHitList* a_pHits,
                                           TINT32 a_iSurfaceType, TUINT32 a_uiTypeMask)
{
  const TVector4& rA = a_rStart.GetPosition();
  const TVector4& rB = a_rEnd.GetPosition();
  TVector4 vSphere;
  vSphere.Lerp3(rA, rB, 0.5f);
  // A move of 4 with a box radius of 1 gives a sphere of radius 5; the ends lie 2 from the
  // midpoint, so it extends 3 beyond either one.
  vSphere.w = TVector4::Distance(rA, rB) + a_rStart.GetBoundingRadius();
  return CollideSphereHits(a_pData, vSphere, a_pHits, a_iSurfaceType, a_uiTypeMask);
}

// a_rDirection must be of unit length; a_rfT is the sweep's length going in and the contact
// distance coming out. The tree supplies the faces near the sweep's capsule, and an exact test on
// each picks the earliest contact.
TBOOL ACollisionModel::CollideSweptSphere(ACollisionData* a_pData, const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT& a_rfT,
                                          TVector4& a_rNormal, TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap, TFLOAT& a_rfPlaneDistance, TBOOL& a_rbEdge,
                                          TUINT32 a_uiTypeMask)
{
  const TModelCollisionData* pMesh = GetCollisionMesh();
  if (IsEmpty() || !pMesh) return TFALSE;
  Cache* pCache = UseCache();
  if (!pCache) return TFALSE;

  TMatrix44 M;
  a_pData->GetMatrix(pMesh->m_iBone, M);
  const TFLOAT s = PlacementScale(a_pData);
  const TBOOL bScaled = s != 1.0f;

  // 1. The sphere around the whole sweep.
  TVector4 vMiddle = a_rStart + a_rDirection * (a_rfT * 0.5f);
  // Half the sweep plus the radius covers the whole path from its middle: a sweep of 6 with radius
  // 1 needs 4, plus the mesh's own bound.
  const TFLOAT fReach = m_fBoundingRadius * s + a_rfT * 0.5f + a_fRadius;
  if (TVector4::DistanceSq(vMiddle, CollisionModelTransformPoint(M, m_vBoundingCentre)) > fReach * fReach) return TFALSE;

  // 2. Into model space.
  TMatrix44 oInverse;
  if (!InvertPlacement(M, bScaled, oInverse)) return TFALSE;
  const TVector4 vStart = CollisionModelTransformPoint(oInverse, a_rStart);
  TVector4 vDirection = RotateVector(oInverse, a_rDirection);
  TFLOAT t = a_rfT, r = a_fRadius, fStepLimit = a_fStepLimit;
  if (bScaled)
  {
    // The inverse leaves the direction at a length other than 1, and t is used as a distance along
    // it.
    vDirection.Normalise();
    t /= s;
    r /= s;
    fStepLimit /= s;
  }

  // 3. The capsule around the sweep.
  Opcode::LSSCollider& rCollider = pCache->m_oLSSCollider;
  rCollider.SetFirstContact(TFALSE);
  rCollider.SetTemporalCoherence(TFALSE);
  rCollider.SetPrimitiveTests(TTRUE);
  // The capsule is 0.005 wider than the sphere, so faces that barely touch still reach the exact
  // test, which uses the true radius.
  const Opcode::LSS oCapsule{ToPoint(vStart), ToPoint(vStart + vDirection * t), r + 0.005f};
  rCollider.Collide(pCache->m_oLSSCache, oCapsule, m_oOpcodeModel);
  if (!rCollider.GetContactStatus()) return TFALSE;

  // 4. The first 200 faces touched.
  TFLOAT fNearest = t, fLimit = t, fLowestPlane = kCollisionModelLargest, fStepGap = 0.0f;
  TVector4 vNormal(0.0f, 0.0f, 1.0f, 1.0f);
  // bContact records that some face answered; bNearer that one also came before the full sweep
  // length. The outputs depend on the second.
  TBOOL bEdge = TFALSE, bContact = TFALSE, bNearer = TFALSE;
  const TUINT32 uiNbTouched = TMath::Min(rCollider.GetNbTouchedPrimitives(), MAX_SWEPT_FACES);
  const TUINT32* pTouched = rCollider.GetTouchedPrimitives();
  for (TUINT32 i = 0; i < uiNbTouched; i++)
  {
    const TUINT32 uiFace = pTouched[i];
    if (IsFaceMasked(*pMesh, uiFace, a_uiTypeMask)) continue;
    const TVector3* apCorners[3];
    pMesh->GetTriangle(uiFace, apCorners[0], apCorners[1], apCorners[2]);
    if (!apCorners[0]) continue;
    TPlane oPlane;
    TMath::PlaneFromTriangle(oPlane, *apCorners[0], *apCorners[1], *apCorners[2]);
    TFLOAT c = fLimit;
    TVector4 vContactNormal(0.0f, 0.0f, 0.0f, 1.0f);
    const TINT32 iAnswer = TMath::SweptSphereTriangle(vStart, r, vDirection, apCorners, c, oPlane, vContactNormal);
    if (iAnswer == 0) continue;
    bContact = TTRUE;
    // Later faces are tested up to 0.25 past the latest contact, capped at the sweep. After a
    // contact at 2 in a sweep of 5 the limit is 2.25; a face then met at 2.1 moves it to 2.35 but
    // does not replace the nearest.
    fLimit = TMath::Min(c + 0.25f, t);
    // Equal distances keep the face found first; written as a negation, this also turns away a
    // distance that is not a number.
    if (!(c < fNearest)) continue;

    const TVector4 P = vStart + vDirection * c;
    // Signed distance from the face's plane to the sphere's centre at the moment of contact.
    const TFLOAT fPlaneDistance = TVector3::DotProduct(oPlane.GetNormal(), P.AsVector3()) - oPlane.GetD();
    // Taken over the faces that became nearest in turn, so the lowest value may come from an
    // earlier face than the one whose normal is reported.
    fLowestPlane = TMath::Min(fLowestPlane, fPlaneDistance);
    fNearest = c;
    vNormal.Set(oPlane.GetNormal().x, oPlane.GetNormal().y, oPlane.GetNormal().z, 1.0f);
    bEdge = iAnswer >= 2;
    const TFLOAT fTop = TMath::Max(apCorners[0]->z, TMath::Max(apCorners[1]->z, apCorners[2]->z));
    // Height of the sphere's lowest point at the start over the triangle's highest corner, along
    // model z. Start z 1, radius 0.5 and top 0.3 give 0.2; the value is negative when the triangle
    // rises above that point.
    fStepGap = (vStart.z - r) - fTop;
    // A gap beyond the limit becomes the marker -1: 0.2 against a limit of 0.15, for example.
    // MoveSphere skips that value when it looks for the smallest gap.
    if (fStepGap > fStepLimit) fStepGap = -1.0f;
    bNearer = TTRUE;
  }
  if (!bContact) return TFALSE;

  // 5. Back into the world.
  if (bNearer)
  {
    vNormal.Normalise();
    a_rNormal = RotateVector(M, vNormal);
    if (bScaled) a_rNormal.Normalise();
    a_rfPlaneDistance = bScaled ? fLowestPlane * s : fLowestPlane;
    // -1 says "too high to step": it is not a length to scale.
    a_rfStepGap = (bScaled && fStepGap != -1.0f) ? fStepGap * s : fStepGap;
    a_rbEdge = bEdge;
    // At scale 2 a sweep of 10 was tested as 5, so a contact at 1.5 returns 3.
    a_rfT = bScaled ? fNearest * s : fNearest;
  }
  // True even if no contact came before the end of the sweep, as with one exactly at its full
  // length; distance, normal, gap and edge flag then keep the caller's values.
  return TTRUE;
}

/*
 * Holds the state of one view and works out its inverse matrices and world-space planes on demand.
 * Setters store their input and mark dependent results stale; getters rebuild a stale result, keep
 * it and flip its bit. The FLAG_HAS_ bits mean "valid when set", the FLAG_DIRTY_ matrix bits
 * "stale when set". The static functions touch no context state: they turn viewport and projection
 * parameters into matrices and planes and test spheres against such planes. Throughout, a point p
 * lies outside a plane when dot(normal, p) - D is positive. Frustum planes are only zeroed here,
 * so a derived class has to fill them.
 */
#include "Render/TRenderContext.h"

#include <cmath>
#include <cstring>

#include "Math/TMath.h"
#include "Render/TRenderInterface.h"

namespace Vorlen {

// Light ids

TINT8 TLightIDList::operator[](TINT32 a_iIndex) const
{
  // A bad index reads the same as an empty entry, so callers that skip -1 need no separate range
  // check.
  if (!TVERIFY_TEXT(a_iIndex >= 0 && a_iIndex < MAX_NUM_LIGHTS, "a_iIndex < MAX_NUM_LIGHTS", "TASSERT")) return -1;
  return m_aIDs[a_iIndex];
}

TINT8& TLightIDList::operator[](TINT32 a_iIndex)
{
  if (!TVERIFY_TEXT(a_iIndex >= 0 && a_iIndex < MAX_NUM_LIGHTS, "a_iIndex < MAX_NUM_LIGHTS", "TASSERT"))
  {
    // Writes through an index outside the list land here.
    static TINT8 s_iScratch;
    // Reset on each bad access, so a value written through an earlier bad index is not read back
    // by the next one.
    s_iScratch = -1;
    return s_iScratch;
  }
  return m_aIDs[a_iIndex];
}

// Projection parameters

void TRenderContext::PROJECTIONPARAMS::SetFromFOV(TFLOAT a_fWidth, TFLOAT a_fHeight, TFLOAT a_fFOV, TFLOAT a_fNear, TFLOAT a_fFar)
{
  m_Centre.x = a_fWidth * 0.5f;
  m_Centre.y = a_fHeight * 0.5f;
  // Half the height over the tangent of the half angle: a height of 480 at 45 degrees gives 240 /
  // 1 = 240 pixels. Both axes share the value, so the horizontal angle follows from the aspect
  // ratio. An angle of 0 divides by zero, and SetProjectionParams asserts on such a result.
  const TFLOAT fProj = (a_fHeight * 0.5f) / std::tan(a_fFOV);
  m_Proj.x = fProj;
  m_Proj.y = fProj;
  m_fNearClip = a_fNear;
  m_fFarClip = a_fFar;
}

// Context

TRenderContext::TRenderContext(TRenderInterface* a_pRenderer)
    : m_pRenderer(a_pRenderer),
      m_eFlags(FLAG_DIRTY | FLAG_DIRTY_WORLDMODELMATRIX | FLAG_DIRTY_VIEWMODELMATRIX),
      m_eClipFlags(DEFAULT_CLIP_FLAGS),
      m_eGuardFlags(0),
      m_eCameraMode(0),
      m_pSkeletonInstance(TNULL),
      m_oModelViewMatrix(TMatrix44::IDENTITY),
      m_oWorldViewMatrix(TMatrix44::IDENTITY),
      m_oModelWorldMatrix(TMatrix44::IDENTITY),
      m_oViewWorldMatrix(TMatrix44::IDENTITY),
      m_AmbientColour(0.0f, 0.0f, 0.0f, 0.0f),
      m_FogColour(1.0f, 1.0f, 1.0f, 0.0f),
      m_Unk16C(1.0f, 1.0f, 1.0f, 1.0f),
      m_fFogDistanceStart(10.0f),
      m_fFogDistanceEnd(1000.0f),
      m_oWorldModelMatrix(TMatrix44::IDENTITY),
      m_oViewModelMatrix(TMatrix44::IDENTITY),
      m_fAlphaBlend(1.0f),
      m_fUnk3AC(1.0f),
      m_fShadeCoeff(0.0f),
      m_pCameraObject(TNULL),
      m_LightingBounds(0.0f, 0.0f, 0.0f, 0.0f),
      m_bHasLightingBounds(TFALSE)
{
  TFLOAT fWidth = 640.0f;
  TFLOAT fHeight = 480.0f;
  if (m_pRenderer)
  {
    TRenderAdapter::Mode::Device* pDevice = m_pRenderer->GetCurrentDevice();
    // A renderer may have no current device yet; the defaults above then stay in force.
    TRenderAdapter::Mode* pMode = pDevice ? pDevice->GetMode() : TNULL;
    if (pMode)
    {
      fWidth = TFLOAT(pMode->GetWidth());
      fHeight = TFLOAT(pMode->GetHeight());
    }
  }

  m_oViewportParams.fX = 0.0f;
  m_oViewportParams.fY = 0.0f;
  m_oViewportParams.fWidth = fWidth;
  m_oViewportParams.fHeight = fHeight;
  m_oViewportParams.fMinZ = 0.0f;
  m_oViewportParams.fMaxZ = 1.0f;

  // At 640 x 480 this gives a centre of (320, 240) and focal lengths of 240. The struct is filled
  // directly, without SetProjectionParams; FLAG_DIRTY is already set by the initialiser list.
  m_oProjParams.SetFromFOV(fWidth, fHeight, TMath::DegToRad(45.0f), 1.0f, 1000.0f);

  // Against a zeroed plane every distance comes out as 0, so the cull functions reject no sphere
  // of non-negative radius until real planes are stored.
  memset(m_aFrustumPlanes, 0, sizeof(m_aFrustumPlanes));
  memset(m_aWorldPlanes, 0, sizeof(m_aWorldPlanes));
  memset(m_aGuardPlanes, 0, sizeof(m_aGuardPlanes));
}

TRenderContext::~TRenderContext() = default;

// a_uiFlags may combine several bits; the others keep their state. EnableFog comes through here
// and so does not raise FLAG_DIRTY.
void TRenderContext::SetFlag(TUINT32 a_uiFlags, TBOOL a_bSet)
{
  if (a_bSet)
    m_eFlags |= a_uiFlags;
  else
    m_eFlags &= ~a_uiFlags;
}

TUINT32 TRenderContext::SetClipFlags(TUINT32 a_uiFlags)
{
  // Handing back the old value lets a caller change the flags for a while and then restore them.
  const TUINT32 uiPrevious = m_eClipFlags;
  m_eClipFlags = a_uiFlags;
  return uiPrevious;
}

void TRenderContext::SetModelViewMatrix(const TMatrix44& a_rMatrix)
{
  // Both inverses that contain the model transform go stale. View-to-world and the world planes
  // depend on the world-view matrix alone and stay valid.
  m_eFlags |= FLAG_DIRTY_WORLDMODELMATRIX | FLAG_DIRTY_VIEWMODELMATRIX;
  m_oModelViewMatrix = a_rMatrix;
  m_eFlags &= ~(FLAG_HAS_MODELWORLDMATRIX | FLAG_UNUSED_10);
}

void TRenderContext::SetWorldViewMatrix(const TMatrix44& a_rMatrix)
{
  // The view-model inverse is left valid, since it is derived from the model-view matrix only. A
  // caller that changes both matrices must call both setters.
  m_eFlags |= FLAG_DIRTY_WORLDMODELMATRIX;
  m_oWorldViewMatrix = a_rMatrix;
  m_eFlags &= ~(FLAG_HAS_MODELWORLDMATRIX | FLAG_HAS_VIEWWORLDMATRIX | FLAG_UNUSED_20 | FLAG_HAS_WORLDPLANES | FLAG_UNUSED_80);
}

void TRenderContext::SetProjectionParams(const PROJECTIONPARAMS& params)
{
  // The frustum functions divide by these two values, so zero would give infinite planes.
  TASSERT(params.m_Proj.x != 0.0f);
  TASSERT(params.m_Proj.y != 0.0f);
  TASSERT(TMath::IsFinite( params.m_Proj.x ) && ( !TMath::IsNaN( params.m_Proj.x ) ));
  TASSERT(TMath::IsFinite( params.m_Proj.y ) && ( !TMath::IsNaN( params.m_Proj.y ) ));
  TASSERT(TMath::IsFinite( params.m_Centre.x ) && ( !TMath::IsNaN( params.m_Centre.x ) ));
  TASSERT(TMath::IsFinite( params.m_Centre.y ) && ( !TMath::IsNaN( params.m_Centre.y ) ));
  m_oProjParams = params;
  // 0xF0 includes FLAG_HAS_WORLDPLANES: the world planes come from the frustum planes, which
  // depend on the projection. The matrix bits lie outside this mask, as no cached matrix uses the
  // projection.
  m_eFlags &= ~0xF0u;
  m_eFlags |= FLAG_DIRTY;
}

void TRenderContext::SetViewportParameters(const VIEWPORTPARAMS& a_rParams)
{
  m_oViewportParams = a_rParams;
  // The viewport size shapes the frustum as much as the projection does, so the cached world
  // planes go here too.
  m_eFlags &= ~0xF0u;
  m_eFlags |= FLAG_DIRTY;
}

void TRenderContext::SetCameraMode(TUINT32 a_uiMode)
{
  m_eCameraMode = a_uiMode;
  m_eFlags &= ~0xF0u;
  m_eFlags |= FLAG_DIRTY;
}

void TRenderContext::SetFogDistance(TFLOAT a_fStart, TFLOAT a_fEnd)
{
  m_fFogDistanceStart = a_fStart;
  m_fFogDistanceEnd = a_fEnd;
  // Raised whether or not FLAG_FOG is set.
  m_eFlags |= FLAG_DIRTY;
  m_eFlags &= ~0xF0u;
}

// Derived matrices and planes

const TMatrix44& TRenderContext::GetViewWorldMatrix()
{
  if (!(m_eFlags & FLAG_HAS_VIEWWORLDMATRIX))
  {
    // InvertOrthogonal relies on the world-view matrix being a pure rotation and translation; a
    // scaled one would give a wrong inverse here and in everything derived from it.
    m_oViewWorldMatrix.InvertOrthogonal(m_oWorldViewMatrix);
    m_eFlags |= FLAG_HAS_VIEWWORLDMATRIX;
  }
  return m_oViewWorldMatrix;
}

const TMatrix44& TRenderContext::GetModelWorldMatrix()
{
  if (!(m_eFlags & FLAG_HAS_MODELWORLDMATRIX))
  {
    // Model to view applies first, then view to world. Going through the getter matters:
    // m_oViewWorldMatrix itself may be stale after SetWorldViewMatrix.
    m_oModelWorldMatrix.Multiply(GetViewWorldMatrix(), m_oModelViewMatrix);
    m_eFlags |= FLAG_HAS_MODELWORLDMATRIX;
  }
  return m_oModelWorldMatrix;
}

const TMatrix44& TRenderContext::GetWorldModelMatrix()
{
  if (m_eFlags & FLAG_DIRTY_WORLDMODELMATRIX)
  {
    // May refresh three matrices in one call: view-world, then model-world, then this inverse.
    m_oWorldModelMatrix.Invert(GetModelWorldMatrix());
    m_eFlags &= ~FLAG_DIRTY_WORLDMODELMATRIX;
  }
  return m_oWorldModelMatrix;
}

const TMatrix44& TRenderContext::GetViewModelMatrix()
{
  if (m_eFlags & FLAG_DIRTY_VIEWMODELMATRIX)
  {
    m_oViewModelMatrix.Invert(m_oModelViewMatrix);
    m_eFlags &= ~FLAG_DIRTY_VIEWMODELMATRIX;
  }
  return m_oViewModelMatrix;
}

const TPlane* TRenderContext::GetWorldPlanes()
{
  // Fill m_aFrustumPlanes before calling this. If it runs between a projection change and the
  // refill, planes from the old frustum are cached and stay until FLAG_HAS_WORLDPLANES is cleared
  // again.
  if (!(m_eFlags & FLAG_HAS_WORLDPLANES))
  {
    const TMatrix44& rViewWorld = GetViewWorldMatrix();
    for (TUINT32 i = 0; i < NUM_FRUSTUM_PLANES; i++) TMatrix44::TransformPlaneOrthogonal(m_aWorldPlanes[i], rViewWorld, m_aFrustumPlanes[i]);
    m_eFlags |= FLAG_HAS_WORLDPLANES;
  }
  return m_aWorldPlanes;
}

void TRenderContext::GetWorldPlanes(TPlane* a_pPlanes, TINT32 a_iCount)
{
  const TPlane* pPlanes = GetWorldPlanes();
  // The context holds six planes: a larger count is cut to them.
  TASSERT(a_iCount <= TINT32(NUM_FRUSTUM_PLANES));
  if (a_iCount > TINT32(NUM_FRUSTUM_PLANES)) a_iCount = TINT32(NUM_FRUSTUM_PLANES);
  // A count of zero or less copies nothing. a_pPlanes needs room for the clamped count.
  for (TINT32 i = 0; i < a_iCount; i++) a_pPlanes[i] = pPlanes[i];
}

// Lights

void TRenderContext::AddLight(TINT8 a_iLightID)
{
  for (TINT32 i = 0; i < TLightIDList::MAX_NUM_LIGHTS; i++)
  {
    // -1 marks a free entry, so it cannot serve as a light id. Duplicates are not looked for:
    // adding the same id twice takes two entries.
    if (m_LightIDs[i] == -1)
    {
      m_LightIDs[i] = a_iLightID;
      return;
    }
  }
}

void TRenderContext::ClearLightIDs()
{
  m_LightIDs.Clear();
  // Bounds belong to the same object as the lights. Dropping them together keeps the next object
  // from inheriting them; call SetLightingBounds after this, not before.
  m_bHasLightingBounds = TFALSE;
}

void TRenderContext::SetLightingBounds(const TSphere& a_rSphere)
{
  m_LightingBounds = a_rSphere;
  m_bHasLightingBounds = TTRUE;
}

// Projections and frusta

void TRenderContext::ComputePerspectiveProjection(TMatrix44& a_rOutProjection, const VIEWPORTPARAMS& a_rViewportParams,
                                                  const PROJECTIONPARAMS& a_rProjParams)
{
  const TFLOAT fW = a_rViewportParams.fWidth;
  const TFLOAT fH = a_rViewportParams.fHeight;
  const TFLOAT fN = a_rProjParams.m_fNearClip;
  const TFLOAT fF = a_rProjParams.m_fFarClip;

  TMatrix44& m = a_rOutProjection;
  m.Set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  // A view point is taken as a row (x, y, z, 1). With width 640 and focal length 240 this is 0.75,
  // so the right edge at x / z = 320 / 240 lands on 1 after the divide by w.
  m.m_f11 = (a_rProjParams.m_Proj.x * 2.0f) / fW;
  // Negated because view y grows downwards, like pixel rows, while clip y grows upwards.
  m.m_f22 = -((a_rProjParams.m_Proj.y * 2.0f) / fH);
  // Shifts an off-centre view. It sits in the z row so that the divide by w turns it into a
  // constant offset; a centre of half the width gives 0.
  m.m_f31 = (a_rProjParams.m_Centre.x * 2.0f) / fW - 1.0f;
  m.m_f32 = -((a_rProjParams.m_Centre.y * 2.0f) / fH - 1.0f);
  // Together with m_f33 this maps depth to 0..1: z = near gives 0, and z = far gives far / far =
  // 1. Near and far must differ, or both terms divide by zero.
  m.m_f33 = fF / (fF - fN);
  m.m_f34 = 1.0f;
  m.m_f43 = -((fN * fF) / (fF - fN));
}

void TRenderContext::ComputeOrthographicProjection(TMatrix44& a_rOutProjection, const VIEWPORTPARAMS& a_rViewportParams,
                                                   const PROJECTIONPARAMS& a_rProjParams)
{
  TASSERT(a_rProjParams.m_Proj.x != 0.0f);
  TASSERT(a_rProjParams.m_Proj.y != 0.0f);
  TASSERT(a_rViewportParams.fWidth != 0.0f);
  TASSERT(a_rViewportParams.fHeight != 0.0f);
  TASSERT(TMath::IsFinite( a_rProjParams.m_Proj.x ) && ( !TMath::IsNaN( a_rProjParams.m_Proj.x ) ));
  TASSERT(TMath::IsFinite( a_rProjParams.m_Proj.y ) && ( !TMath::IsNaN( a_rProjParams.m_Proj.y ) ));
  TASSERT(TMath::IsFinite( a_rProjParams.m_Centre.x ) && ( !TMath::IsNaN( a_rProjParams.m_Centre.x ) ));
  TASSERT(TMath::IsFinite( a_rProjParams.m_Centre.y ) && ( !TMath::IsNaN( a_rProjParams.m_Centre.y ) ));

  const TFLOAT fW = a_rViewportParams.fWidth;
  const TFLOAT fH = a_rViewportParams.fHeight;
  const TFLOAT fN = a_rProjParams.m_fNearClip;
  const TFLOAT fF = a_rProjParams.m_fFarClip;

  TMatrix44& m = a_rOutProjection;
  m.Set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  // Here m_Proj is pixels per view unit: width 640 at 32 gives 0.1, so a centred view spans x from
  // -10 to 10.
  m.m_f11 = (a_rProjParams.m_Proj.x * 2.0f) / fW;
  m.m_f22 = -((a_rProjParams.m_Proj.y * 2.0f) / fH);
  m.m_f33 = 1.0f / (fF - fN);
  // The offset sits in the translation row, not the z row as in the perspective case, because w
  // stays 1 and nothing is divided by depth.
  m.m_f41 = (a_rProjParams.m_Centre.x * 2.0f) / fW - 1.0f;
  m.m_f42 = -((a_rProjParams.m_Centre.y * 2.0f) / fH - 1.0f);
  m.m_f43 = -(fN / (fF - fN));
  m.m_f44 = 1.0f;
}

void TRenderContext::ComputePerspectiveFrustum(TPlane (&a_rOutFrustum)[NUM_FRUSTUM_PLANES], const VIEWPORTPARAMS& a_rViewportParams,
                                               const PROJECTIONPARAMS& a_rProjParams)
{
  TASSERT(a_rProjParams.m_Proj.x != 0.0f);
  TASSERT(a_rProjParams.m_Proj.y != 0.0f);
  TASSERT(TMath::IsFinite( a_rProjParams.m_Proj.x ) && ( !TMath::IsNaN( a_rProjParams.m_Proj.x ) ));
  TASSERT(TMath::IsFinite( a_rProjParams.m_Proj.y ) && ( !TMath::IsNaN( a_rProjParams.m_Proj.y ) ));
  TASSERT(TMath::IsFinite( a_rProjParams.m_Centre.x ) && ( !TMath::IsNaN( a_rProjParams.m_Centre.x ) ));
  TASSERT(TMath::IsFinite( a_rProjParams.m_Centre.y ) && ( !TMath::IsNaN( a_rProjParams.m_Centre.y ) ));

  const TFLOAT fW = a_rViewportParams.fWidth;
  const TFLOAT fH = a_rViewportParams.fHeight;
  const TFLOAT fCx = a_rProjParams.m_Centre.x;
  const TFLOAT fCy = a_rProjParams.m_Centre.y;
  const TFLOAT fA = 1.0f / a_rProjParams.m_Proj.x;
  const TFLOAT fB = 1.0f / a_rProjParams.m_Proj.y;

  // The corner rays of the view.
  const TVector4 vA(-fCx * fA, (fH - fCy) * fB, 1.0f, 0.0f);
  const TVector4 vB((fW - fCx) * fA, (fH - fCy) * fB, 1.0f, 0.0f);
  const TVector4 vC((fW - fCx) * fA, -fCy * fB, 1.0f, 0.0f);
  const TVector4 vD(-fCx * fA, -fCy * fB, 1.0f, 0.0f);

  // Pairs run left, right, top, bottom, and the order within a pair decides which way the normal
  // points. For 640 x 480 at focal length 240, vD x vA normalises to (-0.6, 0, -0.8), which points
  // out to the left. Swapping a pair would turn its plane inside out.
  const TVector4* apPairs[4][2] = {{&vD, &vA}, {&vB, &vC}, {&vC, &vD}, {&vA, &vB}};
  for (TINT32 i = 0; i < 4; i++)
  {
    TVector4 vNormal;
    vNormal.CrossProduct(*apPairs[i][0], *apPairs[i][1]);
    vNormal.Normalise();
    // D is 0 because the side planes all pass through the eye at the origin.
    a_rOutFrustum[i].Set(vNormal.x, vNormal.y, vNormal.z, 0.0f);
  }

  // The distance is near - z, positive for points in front of the near plane; the far plane gives
  // z - far.
  a_rOutFrustum[4].Set(0.0f, 0.0f, -1.0f, -a_rProjParams.m_fNearClip);
  a_rOutFrustum[5].Set(0.0f, 0.0f, 1.0f, a_rProjParams.m_fFarClip);
}

void TRenderContext::ComputeOrthographicFrustum(TPlane (&a_rOutFrustum)[NUM_FRUSTUM_PLANES], const VIEWPORTPARAMS& a_rViewportParams,
                                                const PROJECTIONPARAMS& a_rProjParams)
{
  TASSERT(a_rProjParams.m_Proj.x != 0.0f);
  TASSERT(a_rProjParams.m_Proj.y != 0.0f);
  TASSERT(a_rViewportParams.fWidth != 0.0f);
  TASSERT(a_rViewportParams.fHeight != 0.0f);
  TASSERT(TMath::IsFinite( a_rProjParams.m_Proj.x ) && ( !TMath::IsNaN( a_rProjParams.m_Proj.x ) ));
  TASSERT(TMath::IsFinite( a_rProjParams.m_Proj.y ) && ( !TMath::IsNaN( a_rProjParams.m_Proj.y ) ));
  TASSERT(TMath::IsFinite( a_rProjParams.m_Centre.x ) && ( !TMath::IsNaN( a_rProjParams.m_Centre.x ) ));
  TASSERT(TMath::IsFinite( a_rProjParams.m_Centre.y ) && ( !TMath::IsNaN( a_rProjParams.m_Centre.y ) ));

  const TFLOAT fW = a_rViewportParams.fWidth;
  const TFLOAT fH = a_rViewportParams.fHeight;
  const TFLOAT fCx = a_rProjParams.m_Centre.x;
  const TFLOAT fCy = a_rProjParams.m_Centre.y;
  const TFLOAT fPx = a_rProjParams.m_Proj.x;
  const TFLOAT fPy = a_rProjParams.m_Proj.y;

  // Side planes are parallel to the view axis, at the centre offset turned into view units: 320
  // pixels at 32 per unit puts the left plane at x = -10, where the orthographic projection yields
  // -1.
  a_rOutFrustum[0].Set(-1.0f, 0.0f, 0.0f, fCx / fPx);
  a_rOutFrustum[1].Set(1.0f, 0.0f, 0.0f, (fW - fCx) / fPx);
  a_rOutFrustum[2].Set(0.0f, -1.0f, 0.0f, fCy / fPy);
  a_rOutFrustum[3].Set(0.0f, 1.0f, 0.0f, (fH - fCy) / fPy);
  a_rOutFrustum[4].Set(0.0f, 0.0f, -1.0f, -a_rProjParams.m_fNearClip);
  a_rOutFrustum[5].Set(0.0f, 0.0f, 1.0f, a_rProjParams.m_fFarClip);
}

// Culling

TBOOL TRenderContext::CullSphereToFrustumSimple(const TSphere& a_rSphere, const TPlane* a_pPlanes, TINT32)
{
  for (TUINT32 i = 0; i < NUM_FRUSTUM_PLANES; i++)
  {
    // a_pPlanes must hold six planes. A sphere that just touches a plane from outside is kept, and
    // so may be one beyond a corner that no single plane rejects.
    const TFLOAT fDist = TVector3::DotProduct(a_rSphere.GetOrigin(), a_pPlanes[i].GetNormal()) - a_pPlanes[i].GetD();
    if (fDist > a_rSphere.GetRadius()) return TFALSE;
  }
  return TTRUE;
}

TINT32 TRenderContext::CullSphereToFrustum(const TSphere& a_rSphere, const TPlane* a_pPlanes, TINT32 a_iClipFlags, TINT32 a_iMask)
{
  // Only the six planes of a frustum are tested: bits above them stay in the
  // result untested.
  TINT32 iPending = a_iClipFlags & a_iMask & TINT32(DEFAULT_CLIP_FLAGS);
  TINT32 iBit = 1;
  const TPlane* pPlane = a_pPlanes;

  while (iPending != 0)
  {
    // iBit and pPlane advance together, so bit n stands for plane n. The walk ends after the
    // highest pending bit, and planes beyond it are not read.
    if (iPending & iBit)
    {
      const TFLOAT fDist = TVector3::DotProduct(a_rSphere.GetOrigin(), pPlane->GetNormal()) - pPlane->GetD();
      if (fDist > a_rSphere.GetRadius()) return -1;
      // Cleared even when the sphere straddles the plane; without this the loop would not end.
      iPending &= ~iBit;
      // Wholly inside, so anything enclosed by this sphere can skip the plane: pass the result on
      // as its clip flags. Starting from 0x3F with mask 0x03, a sphere inside both tested planes
      // returns 0x3C, and one inside all six under a full mask returns 0.
      if (fDist < -a_rSphere.GetRadius()) a_iClipFlags &= ~iBit;
    }
    iBit <<= 1;
    pPlane++;
  }
  return a_iClipFlags;
}

}  // namespace Vorlen

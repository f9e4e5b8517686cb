// The terrain's collision and ground queries: every model node that carries
// collision answers in turn, through its placed collision data.
#include <cmath>

#include "Math/TMath.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

namespace {

// The y axis points down: a higher place has a smaller y, and the normal of level ground is (0,
// -1, 0).
const TVector4 kTerrainInterfaceCollisionDown(0.0f, 1.0f, 0.0f, 1.0f);
const TVector4 kTerrainInterfaceCollisionUp(0.0f, -1.0f, 0.0f, 1.0f);
// The contact skin of the sliding move.
constexpr TFLOAT kTerrainInterfaceCollisionSkin = 0.1f;
// Limits the sweeps that follow the first one in SlideSweptSphere; a move that reaches the limit
// is given up and ends at its pushed-out start.
constexpr TINT32 kTerrainInterfaceCollisionMaxSlidePasses = 15;

}  // namespace

// Visits every node that has a collision set and does not stop at a hit. Whatever the query
// captures by reference is shared by all nodes, so a distance or hit list written by one node is
// what the next one receives.
template <typename F>
TBOOL ATerrainInterface::ForEachCollisionNode(F a_fnQuery) const
{
  TBOOL bHit = TFALSE;
  for (auto it = m_oModelNodes.Begin(); it != m_oModelNodes.End(); ++it)
  {
    ModelNode& rNode = *it;
    if (!rNode.GetCollisionSet()) continue;
    if (a_fnQuery(rNode.GetCollisionData())) bHit = TTRUE;
  }
  return bHit;
}

TBOOL ATerrainInterface::CollideRay(const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT& a_rfDistance, TUINT32 a_uiTypeMask,
                                     TBOOL a_bCull) const
{
  return ForEachCollisionNode(
      [&](ACollisionData& rData) { return rData.CollideRay(a_rStart, a_rDirection, a_rfDistance, a_uiTypeMask, a_bCull); });
}

TBOOL ATerrainInterface::CollideRay(const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT& a_rfDistance,
                                     ACollisionModelRayHitList* a_pHits, TUINT32 a_uiTypeMask, TBOOL a_bCull) const
{
  return ForEachCollisionNode(
      [&](ACollisionData& rData) { return rData.CollideRayHits(a_rStart, a_rDirection, a_rfDistance, a_pHits, a_uiTypeMask, a_bCull); });
}

TBOOL ATerrainInterface::CollideSphere(const TVector4& a_rSphere, ACollisionModelRayHitList* a_pHits, TINT32 a_iSurfaceType,
                                        TUINT32 a_uiTypeMask) const
{
  return ForEachCollisionNode([&](ACollisionData& rData) { return rData.CollideSphereHits(a_rSphere, a_pHits, a_iSurfaceType, a_uiTypeMask); });
}

// The distance returned is the smallest any node reported, and both outputs keep the caller's
// values when nothing is hit.
TBOOL ATerrainInterface::CollideSphere(const TVector4& a_rSphere, TFLOAT& a_rfDistance, TVector4& a_rNormal, TINT32 a_iSurfaceType,
                                        TUINT32 a_uiTypeMask) const
{
  // Kept apart from the loop's own result because the query needs it while running: the first hit
  // must replace the caller's distance, however small that was.
  TBOOL bAny = TFALSE;
  ForEachCollisionNode([&](ACollisionData& rData) {
    // Each node starts from the full radius in w, not from the distance an earlier node left.
    TFLOAT fDistance = a_rSphere.w;
    TVector4 vNormal = a_rNormal;
    if (!rData.CollideSphere(a_rSphere, fDistance, vNormal, a_iSurfaceType, a_uiTypeMask)) return TFALSE;
    if (!bAny || fDistance < a_rfDistance) a_rfDistance = fDistance;
    a_rNormal = vNormal;
    bAny = TTRUE;
    return TTRUE;
  });
  return bAny;
}

TBOOL ATerrainInterface::CollideBox(const TOBBox& a_rBox, ACollisionModelRayHitList* a_pHits, TINT32 a_iSurfaceType, TUINT32 a_uiTypeMask) const
{
  return ForEachCollisionNode([&](ACollisionData& rData) { return rData.CollideBoxHits(a_rBox, a_pHits, a_iSurfaceType, a_uiTypeMask); });
}

TBOOL ATerrainInterface::CollideSweptBox(const TOBBox& a_rStart, const TOBBox& a_rEnd, ACollisionModelRayHitList* a_pHits, TINT32 a_iSurfaceType,
                                          TUINT32 a_uiTypeMask) const
{
  return ForEachCollisionNode(
      [&](ACollisionData& rData) { return rData.CollideSweptBoxHits(a_rStart, a_rEnd, a_pHits, a_iSurfaceType, a_uiTypeMask); });
}

// The nodes are handled one after the other in a single pass, each starting from where the
// previous one pushed the sphere. a_rPosition is written even without a hit, with w set to 1, and
// SlideSweptSphere relies on this when it ignores the result.
TBOOL ATerrainInterface::PushOutSphere(const TVector4& a_rSphere, TVector4& a_rPosition, TINT32 a_iSurfaceType, TUINT32 a_uiTypeMask) const
{
  TVector4 vPosition(a_rSphere.x, a_rSphere.y, a_rSphere.z, 1.0f);
  const TBOOL bHit = ForEachCollisionNode([&](ACollisionData& rData) {
    TVector4 vPushed;
    if (!rData.PushOutSphere(TVector4(vPosition.x, vPosition.y, vPosition.z, a_rSphere.w), vPushed, a_iSurfaceType, a_uiTypeMask)) return TFALSE;
    vPosition.Set(vPushed.x, vPushed.y, vPushed.z, 1.0f);
    return TTRUE;
  });
  a_rPosition = vPosition;
  return bHit;
}

// Has its own loop instead of using ForEachCollisionNode, which cannot stop early. Distance,
// normal, step gap and plane distance are carried from node to node.
TBOOL ATerrainInterface::CollideSweptSphere(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT& a_rfDistance,
                                             TVector4& a_rNormal, TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap, TFLOAT& a_rfPlaneDistance,
                                             TUINT32 a_uiTypeMask) const
{
  TBOOL bHit = TFALSE;
  for (auto it = m_oModelNodes.Begin(); it != m_oModelNodes.End(); ++it)
  {
    ModelNode& rNode = *it;
    if (!rNode.GetCollisionSet()) continue;
    if (!rNode.GetCollisionData().CollideSweptSphere(a_rStart, a_fRadius, a_rDirection, a_rfDistance, a_rNormal, a_fStepLimit, a_rfStepGap,
                                                     a_rfPlaneDistance, a_uiTypeMask))
      continue;
    bHit = TTRUE;
    // Starting in contact: nothing nearer can come.
    if (a_rfDistance <= 0.0f) break;
  }
  return bHit;
}

// The unnamed integer is ignored; the result is that of the overload without it.
TBOOL ATerrainInterface::CollideSweptSphere(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT& a_rfDistance,
                                             TVector4& a_rNormal, TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap, TFLOAT& a_rfPlaneDistance, TINT32,
                                             TUINT32 a_uiTypeMask) const
{
  return CollideSweptSphere(a_rStart, a_fRadius, a_rDirection, a_rfDistance, a_rNormal, a_fStepLimit, a_rfStepGap, a_rfPlaneDistance, a_uiTypeMask);
}

// Up to a_fSlopeStart the speed is kept, from there up to a_fSlopeEnd it is zero, and above that
// it rises again, capped at the old speed. With an end of 0.5, a y of 0.51 gives 0.316 / 0.5,
// about 0.63 of the speed, while 0.9 gives 1.59 and is capped at 1. SlideSweptSphere passes its
// slide direction here, not a surface normal.
void ATerrainInterface::ScaleSpeedBySlopeSoft(TFLOAT& a_rfSpeed, const TVector4& a_rNormal, TFLOAT a_fSlopeStart, TFLOAT a_fSlopeEnd)
{
  if (a_rNormal.y <= a_fSlopeStart) return;
  if (a_rNormal.y <= a_fSlopeEnd)
  {
    a_rfSpeed = 0.0f;
    return;
  }
  a_rfSpeed *= TMath::Min(1.0f, TMath::Pow(a_rNormal.y - a_fSlopeEnd, 0.25f) / (1.0f - a_fSlopeEnd));
}

// Moves a sphere and lets it slide along what it hits. TTRUE means the first sweep hit, even if
// the sphere barely moved. a_rfDistance returns the first sweep's distance without the skin, not
// the length of the whole path, and a_rfStepGap also comes from that sweep alone. a_rOutDirection
// is written only when the slide is reached; the two early returns leave it alone.
TBOOL ATerrainInterface::SlideSweptSphere(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT& a_rfDistance,
                                           TFLOAT a_fStepLimit, TFLOAT a_fSlideFactor, TFLOAT& a_rfStepGap, TVector4& a_rOutPosition,
                                           TVector4& a_rOutDirection, TFLOAT a_fSlopeStart, TFLOAT a_fSlopeEnd) const
{
  const TVector4& d = a_rDirection;

  // 1. Out of the terrain first.
  TVector4 s;
  PushOutSphere(TVector4(a_rStart.x, a_rStart.y, a_rStart.z, a_fRadius), s, -1, 0);
  TFLOAT fBudget = a_rfDistance;
  // The budget is taken before the skin is added, so the extra length is never spent on movement.
  // A move of 2.0 sweeps 2.1, and a contact at 1.5 leaves 1.4 to travel.
  a_rfDistance += kTerrainInterfaceCollisionSkin;

  // 2. The first sweep, a skin longer.
  TVector4 n(0.0f, 0.0f, 0.0f, 1.0f);
  TFLOAT fPlane = 0.0f;
  TBOOL bHit = CollideSweptSphere(s, a_fRadius, d, a_rfDistance, n, a_fStepLimit, a_rfStepGap, fPlane, 0u);

  // 3. Within the skin: no move.
  if (bHit && a_rfDistance > 0.0f && a_rfDistance < kTerrainInterfaceCollisionSkin)
  {
    // A contact at 0.06 gives 0 here rather than -0.04, which would start the backing out below.
    // The budget is untouched, so the sphere can still slide.
    a_rfDistance = 0.0f;
  }
  else
  {
    a_rfDistance -= kTerrainInterfaceCollisionSkin;
    if (!bHit)
    {
      a_rOutPosition = s + d * a_rfDistance;
      return TFALSE;
    }
    // Contacts between zero and the skin were handled above, so a negative value means the sweep
    // began in contact: a hit at 0 gives -0.1.
    if (a_rfDistance < 0.0f)
    {
      // Inside the skin: back out along the way in.
      TVector4 vBack;
      vBack.Negate(d);
      TFLOAT fBack = -a_rfDistance, fGap = 0.0f, fBackPlane = 0.0f;
      TVector4 vBackNormal = n;
      // Something lies behind as well, so the sphere stops at that contact and does not slide.
      // With nothing behind, step 4 does the backing out.
      if (CollideSweptSphere(s, a_fRadius, vBack, fBack, vBackNormal, a_fStepLimit, fGap, fBackPlane, 0u))
      {
        a_rOutPosition = s + vBack * fBack;
        return TTRUE;
      }
    }
  }

  // 4. 5. Move up to the contact.
  TVector4 v = d;
  TFLOAT m = a_rfDistance;
  // A tiny pull-back that keeps the sphere just short of the surface: for unit vectors, -0.0001
  // when meeting it head-on and 0 when moving along or away from it.
  TFLOAT k = TMath::Min(0.0f, TVector4::DotProduct3(n, v) * 0.0001f);
  if (m < 0.0f)
  {
    k = 0.0f;
    m = -m;
    v.Negate();
    // The way back is added to the budget: m of -0.1 becomes 0.1 backwards, and a budget of 2.0
    // becomes 2.1.
    fBudget += m;
  }
  // The lower limit matters when m is 0: the negative k alone would otherwise move the sphere
  // against v.
  TVector4 u = s + v * TMath::Max(0.0f, k + m);

  // 6. Slide from the caller's direction.
  TFLOAT R = 0.0f;
  TVector4 vSlide = v;
  TMath::SlideAlongSurface(d, n, a_fSlideFactor, fBudget, m + k, R, vSlide, kTerrainInterfaceCollisionSkin, 0.004f, 1.0f);
  a_rOutDirection = vSlide;
  // With y pointing down, this applies to moves that go mostly downwards: for a unit d, within
  // about 26 degrees of straight down. In the loop the limit is 0.5, or 60 degrees.
  if (d.y > 0.9f) ScaleSpeedBySlopeSoft(R, vSlide, a_fSlopeStart, a_fSlopeEnd);
  fBudget = R;
  // Starting with equal directions lets the first pass get through the reversal test below.
  TVector4 vPrevious = vSlide;
  m = R;

  // 7. Further sweeps along the slide.
  TINT32 iPasses = 0;
  TBOOL bOutOfPasses = TFALSE;
  while (bHit && m > 0.001f && R > 0.001f)
  {
    // The new slide points back against the last one, as between two facing surfaces. Stopping
    // here keeps the sphere at its last contact instead of bouncing between them.
    if (TVector4::DotProduct3(vPrevious, vSlide) <= -0.001f) break;
    if (iPasses >= kTerrainInterfaceCollisionMaxSlidePasses)
    {
      bOutOfPasses = TTRUE;
      break;
    }
    TFLOAT fGap = 0.0f, fStepPlane = 0.0f;
    bHit = CollideSweptSphere(u, a_fRadius, vSlide, m, n, a_fStepLimit, fGap, fStepPlane, 0u);
    k = TMath::Min(0.0f, TVector4::DotProduct3(n, vSlide) * 0.0001f);
    // Either the way is free and the rest is travelled, or the contact is closer than the
    // pull-back. In the second case m is at most about 0.0001 for unit vectors, so the loop ends
    // at its 0.001 limit.
    if (!bHit || m + k <= 0.0f)
    {
      u += vSlide * m;
    }
    else
    {
      u += vSlide * (m + k);
      vPrevious = vSlide;
      // Slides from d again, not from the previous slide, so each new direction comes from the
      // caller's direction and the latest normal.
      TMath::SlideAlongSurface(d, n, a_fSlideFactor, fBudget, m + k, R, vSlide, kTerrainInterfaceCollisionSkin, 0.004f, 1.0f);
      a_rOutDirection = vSlide;
      if (d.y > 0.5f) ScaleSpeedBySlopeSoft(R, vSlide, a_fSlopeStart, a_fSlopeEnd);
      fBudget = R;
      m = k + R;
    }
    iPasses++;
  }

  // 8.
  a_rOutPosition = bOutOfPasses ? s : u;
  return TTRUE;
}

TBOOL ATerrainInterface::SlideSweptSphere(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT& a_rfDistance,
                                           TFLOAT a_fStepLimit, TFLOAT a_fSlideFactor, TFLOAT& a_rfStepGap, TVector4& a_rOutPosition,
                                           TFLOAT a_fSlopeStart, TFLOAT a_fSlopeEnd) const
{
  TVector4 vDirection;
  return SlideSweptSphere(a_rStart, a_fRadius, a_rDirection, a_rfDistance, a_fStepLimit, a_fSlideFactor, a_rfStepGap, a_rOutPosition, vDirection,
                          a_fSlopeStart, a_fSlopeEnd);
}

// Heights

TFLOAT ATerrainInterface::GetGroundHeight(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TUINT32 a_uiTypeMask) const
{
  // Searches 40 units down from the given y: from -3, a hit at distance 5 gives 2. A miss returns
  // 0, which a caller cannot tell from ground at height 0.
  TFLOAT fDistance = 40.0f;
  return CollideRay(TVector4(a_fX, a_fY, a_fZ, 1.0f), kTerrainInterfaceCollisionDown, fDistance, a_uiTypeMask, TFALSE) ? a_fY + fDistance : 0.0f;
}

TFLOAT ATerrainInterface::GetGroundHeight(const TVector4& a_rPosition, TUINT32 a_uiTypeMask) const
{
  return GetGroundHeight(a_rPosition.x, a_rPosition.y, a_rPosition.z, a_uiTypeMask);
}

// Looks down from y = -40 to 40, whatever the caller's own height: a hit at distance 37 gives -3.
// Ground outside that range counts as a miss and gives 0.
TFLOAT ATerrainInterface::GetGroundHeightTop(TFLOAT a_fX, TFLOAT a_fZ, TUINT32 a_uiTypeMask) const
{
  TFLOAT fDistance = 80.0f;
  return CollideRay(TVector4(a_fX, -40.0f, a_fZ, 1.0f), kTerrainInterfaceCollisionDown, fDistance, a_uiTypeMask, TTRUE) ? -40.0f + fDistance : 0.0f;
}

// The same range searched upwards from y = 40, so the distance is subtracted: a hit at 35 gives 5.
// Unlike the search from the top, it passes TFALSE for culling.
TFLOAT ATerrainInterface::GetGroundHeightBottom(TFLOAT a_fX, TFLOAT a_fZ, TUINT32 a_uiTypeMask) const
{
  TFLOAT fDistance = 80.0f;
  return CollideRay(TVector4(a_fX, 40.0f, a_fZ, 1.0f), kTerrainInterfaceCollisionUp, fDistance, a_uiTypeMask, TFALSE) ? 40.0f - fDistance : 0.0f;
}

// The old y plays no part and is overwritten even on a miss, when it becomes 0.
void ATerrainInterface::SetToGroundHeightTop(TVector4& a_rPosition, TUINT32 a_uiTypeMask) const
{
  a_rPosition.y = GetGroundHeightTop(a_rPosition.x, a_rPosition.z, a_uiTypeMask);
}

void ATerrainInterface::SetToGroundHeightBottom(TVector4& a_rPosition, TUINT32 a_uiTypeMask) const
{
  a_rPosition.y = GetGroundHeightBottom(a_rPosition.x, a_rPosition.z, a_uiTypeMask);
}

TFLOAT ATerrainInterface::GetRayHitDistance(const TVector4& a_rStart, TVector4 a_vDirection, TFLOAT a_fMaxDistance, TUINT32 a_uiTypeMask,
                                             TBOOL a_bCull) const
{
  TFLOAT fDistance = a_fMaxDistance;
  // A miss returns the full reach, so a result equal to a_fMaxDistance does not prove that
  // something was hit.
  return CollideRay(a_rStart, a_vDirection, fDistance, a_uiTypeMask, a_bCull) ? fDistance : a_fMaxDistance;
}

// Placement on the ground

TBOOL ATerrainInterface::PlaceOnGround(const TVector4& a_rPosition, TFLOAT a_fHeightOffset, TVector4& a_rOutPosition, TINT32& a_riAlpha,
                                       TVector3& a_rAngles, TVector4& a_rNormal, TFLOAT a_fRadius, TFLOAT a_fMaxDistance, TUINT32 a_uiTypeMask,
                                       TBOOL a_bShadow) const
{
  // 1.
  const TVector4 vStart(a_rPosition.x, a_rPosition.y - 0.2f, a_rPosition.z, 1.0f);
  // The ray starts 0.2 above the position, so ground slightly above the point is still found. The
  // distance, and the alpha made from it, count from that raised start.
  TFLOAT fDistance = a_fMaxDistance;
  CollideRay(vStart, kTerrainInterfaceCollisionDown, fDistance, a_uiTypeMask, TFALSE);
  // The distance decides, not the ray's result, so a hit at the full reach also fails. No output
  // has been written at this point.
  if (a_fMaxDistance <= fDistance) return TFALSE;

  // 2. 3.
  a_rOutPosition.Set(vStart.x, vStart.y + fDistance + a_fHeightOffset, vStart.z, a_rPosition.w);
  // Fades with distance: 2.5 out of 10 gives 191.25, so 191. The shadow rounds and the other case
  // cuts off, so 5 out of 10 (127.5) gives 128 for a shadow and 127 otherwise.
  const TFLOAT fAlpha = (1.0f - fDistance / a_fMaxDistance) * 255.0f;
  TINT32 iAlpha = a_bShadow ? TINT32(std::lround(fAlpha)) : TINT32(fAlpha);
  TMath::Clip(iAlpha, 0, 255);
  a_riAlpha = iAlpha;

  // 4. The ground under a sphere.
  ACollisionModelRayHitList oHits;
  // Centred on the ground point itself, without the height offset, to collect the faces around it.
  CollideSphere(TVector4(vStart.x, vStart.y + fDistance, vStart.z, a_fRadius), &oHits, -1, a_uiTypeMask);
  // Position and alpha are set by now, but angles and normal keep the caller's values, so a caller
  // that uses them must fill them in first.
  if (oHits.m_iNumHits == 0) return TTRUE;

  // 5. The up-facing normals; without the shadow's leniency they must agree.
  TVector4 vSum(0.0f, 0.0f, 0.0f, a_bShadow ? 0.0f : 1.0f);
  TBOOL bFirst = TTRUE;
  TFLOAT fReference = 0.0f;
  for (TINT32 i = 0; i < oHits.m_iNumHits; i++)
  {
    TVector4 vNormal;
    oHits.m_aHits[i].GetNormal(vNormal);
    const TFLOAT u = TVector4::DotProduct3(vNormal, kTerrainInterfaceCollisionUp);
    // u is 1 for level ground and falls as the face tilts. For unit normals, 0.4 drops faces
    // tilted by more than about 66 degrees, along with walls and undersides.
    if (u <= 0.4f) continue;
    if (!a_bShadow)
    {
      if (bFirst)
      {
        // The first up-facing normal sets the reference and later ones shift it halfway towards
        // themselves, so the order of the hits matters. After 1.0 and 0.9 it is 0.95; a following
        // 0.7 is below 0.75 and counts as disagreement.
        fReference = u;
      }
      else if (u < fReference - 0.2f || u > fReference + 0.2f)
      {
        // One disagreeing face discards the sum gathered so far, and the ground is treated as
        // level.
        vSum.Set(0.0f, -1.0f, 0.0f, vSum.w);
        break;
      }
      else
      {
        fReference = (fReference + u) * 0.5f;
      }
      bFirst = TFALSE;
    }
    // Each accepted face adds its normal once, whatever its size.
    vSum.x += vNormal.x;
    vSum.y += vNormal.y;
    vSum.z += vNormal.z;
  }

  // 6. No face looked up: the ground counts as level.
  if (vSum.MagnitudeSq() == 0.0f) vSum.Set(0.0f, -1.0f, 0.0f, vSum.w);
  TVector4 f = vSum;
  f.Normalise();
  if (a_bShadow) f.w = 0.0f;
  a_rNormal = f;

  // 7. The frame of the normal.
  TVector4 g(0.0f, -1.0f, 0.0f, 0.0f);
  // The helper axis must not be parallel to f, or the cross product would be zero. Ground normals
  // have an upward part, so z is taken; on level ground vSide then lies along x and g along z.
  if (std::fabs(TVector4::DotProduct3(f, g)) > 1.1754944e-38f) g.Set(0.0f, 0.0f, 1.0f, 0.0f);
  TVector4 vSide;
  vSide.CrossProduct(f, g);
  vSide.Normalise();
  g.CrossProduct(f, vSide);
  g.Normalise();
  TMatrix44 oFrame = TMatrix44::IDENTITY;
  oFrame.SetBasisVector4(0, TVector4(vSide.x, vSide.y, vSide.z, 0.0f));
  oFrame.SetBasisVector4(1, TVector4(g.x, g.y, g.z, 0.0f));
  // The normal becomes the third axis, so the angles turn an object's local z onto it.
  oFrame.SetBasisVector4(2, TVector4(f.x, f.y, f.z, 0.0f));
  oFrame.GetEulerXYZ(a_rAngles);
  return TTRUE;
}

// The strict variant: the normals must agree or the ground counts as level, and the type mask is
// fixed at 0.
TBOOL ATerrainInterface::FindGroundPlacement(const TVector4& a_rPosition, TFLOAT a_fHeightOffset, TVector4& a_rOutPosition, TINT32& a_riAlpha,
                                              TVector3& a_rAngles, TVector4& a_rNormal, TFLOAT a_fRadius, TFLOAT a_fMaxDistance) const
{
  return PlaceOnGround(a_rPosition, a_fHeightOffset, a_rOutPosition, a_riAlpha, a_rAngles, a_rNormal, a_fRadius, a_fMaxDistance, 0, TFALSE);
}

// The lenient variant: the up-facing normals are summed even if they differ, so a shadow tilts to
// their average where FindGroundPlacement would choose level.
TBOOL ATerrainInterface::GetGroundShadowInfo(const TVector4& a_rPosition, TFLOAT a_fHeightOffset, TVector4& a_rOutPosition, TINT32& a_riAlpha,
                                              TVector3& a_rAngles, TVector4& a_rNormal, TFLOAT a_fRadius, TFLOAT a_fMaxDistance,
                                              TUINT32 a_uiTypeMask) const
{
  return PlaceOnGround(a_rPosition, a_fHeightOffset, a_rOutPosition, a_riAlpha, a_rAngles, a_rNormal, a_fRadius, a_fMaxDistance, a_uiTypeMask,
                       TTRUE);
}

// Sections by point

ATerrainSection* ATerrainInterface::FindSectionAtPoint(const TVector4& a_rPoint, TBOOL) const
{
  if (!m_pTerrainVIS) return TNULL;
  for (TINT32 i = 0; i < GetNumSections(); i++)
  {
    ModelNode* pNode = GetSection(i)->GetCollisionNode();
    if (!pNode || !pNode->GetCollisionSet()) continue;
    // Reset for every section, so each gets the full ray from 40 above the point to 40 below. The
    // first section hit in index order is returned, not the one whose ground is nearest.
    TFLOAT fDistance = 80.0f;
    if (pNode->GetCollisionData().CollideRay(TVector4(a_rPoint.x, a_rPoint.y - 40.0f, a_rPoint.z, 1.0f), kTerrainInterfaceCollisionDown, fDistance, 0, TFALSE))
      return GetSection(i);
  }
  return TNULL;
}

// When no section lies at the point, GetSectionIndex receives TNULL and decides the result.
TINT32 ATerrainInterface::GetSectionIndexAtPoint(const TVector4& a_rPoint, TBOOL a_bUnused) const
{
  return GetSectionIndex(FindSectionAtPoint(a_rPoint, a_bUnused));
}

// The sliding movement of a sphere through the world.
#include "Math/TMath.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kCollisionManagerMoveEpsilon = 1.1920929e-7f;
// The clearance a push-out leaves, and the tolerance of comparing normals.
constexpr TFLOAT kPushOutClearance = 0.05f;
constexpr TFLOAT kNormalTolerance = 0.001f;

TBOOL SameNormal(const TVector4& a_rA, const TVector4& a_rB)
{
  return TMath::Abs(a_rA.x - a_rB.x) <= kNormalTolerance && TMath::Abs(a_rA.y - a_rB.y) <= kNormalTolerance &&
         TMath::Abs(a_rA.z - a_rB.z) <= kNormalTolerance;
}

// Marks an object as a prober's own (passed over by masks with 0x800) while
// it lives, then gives it back its flags.
class ProbeMark
{
public:
  explicit ProbeMark(ACollisionObject* a_pObject) : m_pObject(a_pObject), m_uiFlags(a_pObject ? a_pObject->GetFlags() : 0)
  {
    if (m_pObject) m_pObject->SetFlags(m_uiFlags | ACollisionManager::MASK_PROBE);
  }
  ~ProbeMark()
  {
    if (m_pObject) m_pObject->SetFlags(m_uiFlags);
  }
  ProbeMark(const ProbeMark&) = delete;
  ProbeMark& operator=(const ProbeMark&) = delete;

private:
  ACollisionObject* m_pObject;
  TUINT32 m_uiFlags;
};

}  // namespace

// a_rStart, a_fRadius: the sphere; a_pMover: its own collision object, never
// tested against itself. a_rDirection (unit) and a_rfDistance: the wanted
// move; the first sweep and the push-out update the distance. a_fStepLimit:
// passed to every sweep; a_fFriction scales the slides. a_rfLowestStepGap:
// -1 or the smallest step gap met. a_rEndOut: the final centre.
// a_rDirectionOut: the final direction flattened and normalised, or the
// value given, negated, when the move is abandoned after 15 sub-steps.
// a_bUseSlope, a_fSlopeLow, a_fSlopeHigh: the slope rule; a_pbPushedOut:
// set when the sphere was pushed out of an overlap. A contact whose normal
// has a vertical component at most a_fSlideLimit is slid along, any other
// reflects the reported direction. True when a contact was handled; with
// no contact, whether the sphere starts against terrain facing the move.
TBOOL ACollisionManager::MoveSphere(const TVector4& a_rStart, TFLOAT a_fRadius, ACollisionObject* a_pMover, const TVector4& a_rDirection,
                                    TFLOAT& a_rfDistance, TFLOAT a_fStepLimit, TFLOAT a_fFriction, TFLOAT& a_rfLowestStepGap, TVector4& a_rEndOut,
                                    TVector4& a_rDirectionOut, TUINT32 a_uiObjectMask, TUINT32 a_uiTerrainMask, TBOOL a_bUseSlope,
                                    TBOOL* a_pbPushedOut, TFLOAT a_fSlopeLow, TFLOAT a_fSlopeHigh, TFLOAT a_fSlideLimit)
{
  const TVector4& p = a_rStart;
  TFLOAT fPlane = 0.0f;
  auto fnSweep = [&](const TVector4& a_rCentre, const TVector4& a_rDir, TFLOAT& a_rfT, TVector4& a_rNormal, TFLOAT& a_rfGap, TUINT32 a_uiMask,
                     ACollisionObject** a_ppObject) {
    return CollideSweptSphere(a_rCentre, a_fRadius, a_pMover, a_rDir, a_rfT, a_rNormal, a_fStepLimit, a_rfGap, fPlane, TNULL, a_uiMask, a_ppObject,
                              a_uiTerrainMask);
  };

  // 1.
  a_rfLowestStepGap = -1.0f;
  if (a_pbPushedOut) *a_pbPushedOut = TFALSE;
  TVector4 r = a_rDirection;
  TFLOAT fTotal = a_rfDistance;

  // 2. Start contact: terrain touching the sphere that faces the move.
  TBOOL bStartContact = TFALSE;
  if (!(a_uiObjectMask & MASK_TERRAIN))
  {
    if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
    {
      ACollisionModelRayHitList oHits;
      if (pTerrain->CollideSphere(TVector4(p.x, p.y, p.z, a_fRadius), &oHits, -1, a_uiTerrainMask))
      {
        for (TINT32 i = 0; i < oHits.m_iNumHits && !bStartContact; i++)
        {
          TVector4 vNormal;
          oHits.m_aHits[i].GetNormal(vNormal);
          bStartContact = TVector4::DotProduct3(vNormal, a_rDirection) < 0.0f;
        }
      }
    }
  }

  // 3. The first sweep.
  TVector4 n(0.0f, 0.0f, 0.0f, 0.0f);
  ACollisionObject* pHit = TNULL;
  TUINT32 uiWord = fnSweep(p, r, a_rfDistance, n, a_rfLowestStepGap, a_uiObjectMask, &pHit);
  if (uiWord == 0)
  {
    a_rEndOut = p + a_rDirection * a_rfDistance;
    return bStartContact;
  }

  // 4. Overlapping at the start.
  if (a_rfDistance < 0.0f)
  {
    if (uiWord & ACollisionObject::Flags_Primitive)
    {
      TFLOAT fScratchGap = -1.0f;
      const TFLOAT u = kPushOutClearance - a_rfDistance;
      a_rfDistance = u;
      TVector4 w = n;
      w.Normalise();
      ACollisionObject* pHit2 = TNULL;
      {
        ProbeMark oMark(pHit);
        fnSweep(p, w, a_rfDistance, n, fScratchGap, a_uiObjectMask | MASK_PROBE, &pHit2);
      }
      TVector4 B = p;
      if (a_rfDistance < 0.0f && SameNormal(n, w))
      {
        // Pushed straight into a second object: out along its normal first.
        const TVector4 D = n;
        a_rfDistance = kPushOutClearance - a_rfDistance;
        {
          ProbeMark oMark(pHit2);
          fnSweep(p, D, a_rfDistance, n, fScratchGap, a_uiObjectMask | MASK_PROBE, TNULL);
        }
        if (a_rfDistance <= 0.0f && SameNormal(n, D))
        {
          a_rEndOut = p;
          a_rfDistance = 0.0f;
          if (a_pbPushedOut) *a_pbPushedOut = TTRUE;
          return TTRUE;
        }
        const TFLOAT fAlong = TMath::Abs(a_rfDistance);
        B = p + D * fAlong;
        a_rfDistance = u;
        fnSweep(B, w, a_rfDistance, n, fScratchGap, a_uiObjectMask, TNULL);
        if (a_rfDistance <= 0.0f)
        {
          a_rEndOut = p;
          a_rfDistance = 0.0f;
          if (a_pbPushedOut) *a_pbPushedOut = TTRUE;
          return TTRUE;
        }
      }
      if (a_rfDistance != 0.0f)
        a_rEndOut = B + w * a_rfDistance;
      else
        a_rEndOut = p;
      if (a_pbPushedOut) *a_pbPushedOut = TTRUE;
      return TTRUE;
    }

    // Terrain, unit or mesh: back out along the move.
    TVector4 v = r;
    v.Negate3();
    TFLOAT s = -a_rfDistance;
    TVector4 vBackNormal = n;
    if (fnSweep(p, v, s, vBackNormal, a_rfLowestStepGap, a_uiObjectMask, TNULL) != 0)
    {
      a_rEndOut = s >= 0.0f ? p + v * s : p;
      return TTRUE;
    }
  }

  // 5. Slide set-up.
  TVector4 u = r;
  TFLOAT m = a_rfDistance;
  const TFLOAT fBias = TMath::Min(0.0f, TVector4::DotProduct3(n, u) * 0.0001f);
  if (m < 0.0f)
  {
    m = -m;
    u.Negate3();
    fTotal += m;
  }
  TVector4 B = p + u * m;
  B.w = p.w;

  // 6. The redirect after a contact with normal n, having moved a_fMoved.
  TFLOAT fRemaining = 0.0f;
  auto fnRedirect = [&](TFLOAT a_fMoved, TFLOAT a_fSlopeTest) {
    if (n.y <= a_fSlideLimit)
    {
      TMath::SlideAlongSurface(r, n, a_fFriction, fTotal, a_fMoved + fBias, fRemaining, u, 0.1f, 0.004f, 1.0f);
    }
    else
    {
      // Reflected in the horizontal plane; the sweep keeps its direction.
      const TVector4 vReflected = r - n * (2.0f * TVector4::DotProduct3(r, n));
      r.x = vReflected.x;
      r.y = 0.0f;
      r.z = vReflected.z;
      r.Normalise();
      fRemaining = fTotal - 2.0f * a_fMoved;
    }
    if (a_bUseSlope && r.y > a_fSlopeTest && u.y > a_fSlopeLow)
    {
      if (u.y <= a_fSlopeHigh)
        fRemaining = 0.0f;
      else
        fRemaining *= TMath::Min(1.0f, TMath::Pow(u.y - a_fSlopeHigh, 0.4f) / (1.0f - a_fSlopeHigh));
    }
    fTotal = fRemaining;
  };

  // 7.
  fnRedirect(m, 0.9f);
  TFLOAT a = fRemaining;
  TVector4 E = u;
  TINT32 iCounter = 0;

  // 8. The sub-steps.
  while (a > kCollisionManagerMoveEpsilon && fRemaining > kCollisionManagerMoveEpsilon && TVector4::DotProduct3(E, u) > kCollisionManagerMoveEpsilon && iCounter < MAX_SLIDE_STEPS)
  {
    TFLOAT fGap = -1.0f;
    TFLOAT t = a;
    if (fnSweep(B, u, t, n, fGap, a_uiObjectMask, &pHit) != 0)
    {
      if (fGap != -1.0f && (a_rfLowestStepGap == -1.0f || fGap < a_rfLowestStepGap)) a_rfLowestStepGap = fGap;
      B += u * t;
      if (t > 0.0f)
      {
        E = u;
        fnRedirect(t, 0.5f);
        a = fRemaining;
      }
      iCounter++;
    }
    else
    {
      B += u * a;
      iCounter++;
      break;
    }
  }

  // 9.
  if (iCounter == MAX_SLIDE_STEPS)
  {
    a_rEndOut = p;
    a_rDirectionOut.Negate3();
    return TTRUE;
  }
  a_rEndOut = B;
  a_rDirectionOut = r;
  a_rDirectionOut.y = 0.0f;
  a_rDirectionOut.Normalise();
  return TTRUE;
}

TBOOL ACollisionManager::StartsInside(const TVector4& a_rCentre, TFLOAT a_fRadius, const TVector4& a_rDirection, TUINT32 a_uiFlags, TUINT32 a_uiTerrainMask)
{
  if (a_uiFlags & MASK_TERRAIN) return TFALSE;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return TFALSE;
  ACollisionModelRayHitList oHits;
  if (!pTerrain->CollideSphere(TVector4(a_rCentre.x, a_rCentre.y, a_rCentre.z, a_fRadius), &oHits, -1, a_uiTerrainMask)) return TFALSE;
  for (TINT32 i = 0; i < oHits.m_iNumHits; i++)
  {
    TVector4 vNormal;
    oHits.m_aHits[i].GetNormal(vNormal);
    if (TVector4::DotProduct3(vNormal, a_rDirection) < 0.0f) return TTRUE;
  }
  return TFALSE;
}

void ACollisionManager::SlopeLimitSlide(TFLOAT& a_rfLength, const TVector4& a_rDirection, TFLOAT a_fLower, TFLOAT a_fUpper)
{
  if (a_rDirection.y <= a_fLower) return;
  if (a_rDirection.y > a_fUpper)
    a_rfLength *= TMath::Min(1.0f, TMath::Pow(a_rDirection.y - a_fUpper, 0.4f) / (1.0f - a_fUpper));
  else
    a_rfLength = 0.0f;
}

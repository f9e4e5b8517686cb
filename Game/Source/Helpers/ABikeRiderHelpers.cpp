/*
 * Turns ray and sphere tests against the world into positions and directions for units, and
 * manages the bike model and glow hung on a rider. The probe functions write their result straight
 * into the caller's vector, so the placement code hands them copies when it still needs the
 * original y. No state is kept here between calls; what links the functions is the object attached
 * at the rider's "body_loc" bone. AttachBikeModel puts it there, and CreateHeadlight and
 * PlaceUnitsFromRider look it up again, so they find a bike only after that attachment. Missing
 * units, steers or managers mostly end a function early instead of failing.
 */
#include "Helpers/ABikeRiderHelpers.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/APhysics.h"
#include "Physics/APhysicsVehicle.h"
#include "Physics/APhysicsWheel.h"
#include "Physics/ARigidBody.h"
#include "Physics/AVehicleRayCast.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/AFallingCowSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitProxy.h"

#include <math.h>

using namespace Vorlen;

// Measured in the tilted frame that CreateHeadlight builds, not along the bone's own axes.
static const TVector4 s_vBikeHeadlightOffset(0.0f, 1.0f, -2.2f, 1.0f);

TBOOL ProbeGroundHeight(TVector4& a_rPosition)
{
  // Starting one unit above the point lets a position slightly sunk into the ground still find the
  // surface. With y = -3 the ray runs from -4 to 36, so it reaches 39 units below the position.
  const TVector4 vFrom(a_rPosition.x, a_rPosition.y - 1.0f, a_rPosition.z, 1.0f);
  const TVector4 vTo(a_rPosition.x, a_rPosition.y - 1.0f + 40.0f, a_rPosition.z, 1.0f);
  AVehicleRayCast oHit;
  if (APhysicsVehicle::ProbeGround(vFrom, vTo, &oHit, 0x8A4, 0xB0000))
  {
    a_rPosition.y = oHit.m_vPoint.y;
    return TTRUE;
  }
  a_rPosition.y = 0.0f;
  return TFALSE;
}

// The last mask lacks the 0x20000 bit that ProbeGroundHeight passes, so the two can give different
// answers for the same spot.
TBOOL ProbeGroundNormal(TVector4& a_rPosition, TVector4& a_rNormal, TFLOAT a_fHeight, TFLOAT a_fLength)
{
  const TVector4 vFrom(a_rPosition.x, a_rPosition.y - a_fHeight, a_rPosition.z, 1.0f);
  // The reach below the position is a_fLength minus a_fHeight: with y = -3, height 2 and length 5
  // the ray runs from -5 to 0, three units below the start point.
  const TVector4 vTo(a_rPosition.x, a_rPosition.y - a_fHeight + a_fLength, a_rPosition.z, 1.0f);
  AVehicleRayCast oHit;
  if (APhysicsVehicle::ProbeGround(vFrom, vTo, &oHit, 0x8A4, 0x90000))
  {
    a_rNormal = oHit.m_vNormal;
    a_rPosition.y = oHit.m_vPoint.y;
    return TTRUE;
  }
  a_rNormal = TVector4::VEC_NEGY;
  a_rPosition.y = 0.0f;
  return TFALSE;
}

// Also moves a_rPosition.y to the ground, or to 0 on a miss, through ProbeGroundNormal. A miss
// supplies the straight-up normal, so the direction is then simply flattened to the horizontal.
TBOOL AlignDirectionToGround(TVector4& a_rPosition, TVector4& a_rDirection, TFLOAT a_fHeight, TFLOAT a_fLength)
{
  TVector4 vNormal;
  const TBOOL bHit = ProbeGroundNormal(a_rPosition, vNormal, a_fHeight, a_fLength);
  TVector4 vSide;
  // Two cross products remove the part of the direction that lies along the normal. With normal
  // (0, -1, 0) and direction (1, 0.5, 0) the side is (0, 0, 1) and the result (1, 0, 0). A
  // direction parallel to the normal leaves x, y and z at zero.
  vSide.CrossProduct(vNormal, a_rDirection);
  TVector4 vAligned;
  vAligned.CrossProduct(vSide, vNormal);
  vAligned.w = a_rDirection.w;
  if (vAligned.MagnitudeSq() > 0.0f) vAligned.Normalise();
  a_rDirection = vAligned;
  return bHit;
}

TBOOL SnapToHighestGround(TVector4& a_rPosition, TFLOAT a_fDistance, const TVector4& a_rDirection, TUINT32 a_uiFlags)
{
  // Dropping y keeps a_fDistance a horizontal distance however steep the direction is. A vertical
  // direction gives no forward or side, so the probes asked for all land on the centre.
  TVector4 vForward(a_rDirection.x, 0.0f, a_rDirection.z, 1.0f);
  if (vForward.MagnitudeSq() > 0.0f) vForward.Normalise();
  TVector4 vSide;
  vSide.CrossProduct(TVector4::VEC_NEGY, vForward);
  TFLOAT fBest = a_rPosition.y;
  TBOOL bCentre = TFALSE;
  const struct
  {
    TUINT32 uiFlag;
    TFLOAT fSide, fForward;
  } aProbes[] = {{0x10, 0.0f, 0.0f}, {0x04, 1.0f, 0.0f}, {0x08, -1.0f, 0.0f}, {0x01, 0.0f, 1.0f}, {0x02, 0.0f, -1.0f}};
  for (const auto& rProbe : aProbes)
  {
    if (!(a_uiFlags & rProbe.uiFlag)) continue;
    // Each probe starts from the untouched input height, because a_rPosition is written only after
    // the loop.
    TVector4 vAt = a_rPosition;
    vAt.x += (vSide.x * rProbe.fSide + vForward.x * rProbe.fForward) * a_fDistance;
    vAt.z += (vSide.z * rProbe.fSide + vForward.z * rProbe.fForward) * a_fDistance;
    const TBOOL bHit = ProbeGroundHeight(vAt);
    if (rProbe.uiFlag == 0x10) bCentre = bHit;
    // Up is -Y, so the smaller y is the higher ground. From y = -2, hits at -3 and 1 give -3. A
    // miss, which reads as 0, wins only when the best so far is positive.
    if (vAt.y < fBest) fBest = vAt.y;
  }
  a_rPosition.y = fBest;
  return bCentre;
}

void PushOutOfWalls(TVector4& a_rPosition, TFLOAT a_fRadius)
{
  ACollisionObjectSimple oSphere;
  TVector4 vCentre = a_rPosition;
  // The sphere's lowest point sits half a radius above the position, so obstacles below that
  // height do not push. For a radius of 0.35 the centre is raised by 0.525 and the bottom clears
  // the point by 0.175.
  vCentre.y -= 1.5f * a_fRadius;
  oSphere.Setup(vCentre, a_fRadius, 0.0f, 0.0f, 0, TNULL);
  TFLOAT fDistance = a_fRadius;
  TVector4 vNormal = TVector4::VEC_NEGY;
  if (!ACollisionManager::CollideSphereWithWorld(vCentre, &oSphere, fDistance, vNormal, TUINT32(-1612), 0x70000)) return;
  // The push is how far the contact lies inside the radius: radius 0.35 and distance 0.25 move the
  // point 0.1 along the normal. The clamp stops a larger distance from pulling it toward the wall.
  TFLOAT fPush = a_fRadius - fDistance;
  if (fPush < 0.0f) fPush = 0.0f;
  a_rPosition.x = vCentre.x + vNormal.x * fPush;
  a_rPosition.z = vCentre.z + vNormal.z * fPush;
  a_rPosition.w = vCentre.w;
}

TBOOL IsPathClear(AUnit* a_pBike, AUnit* a_pPlayer)
{
  if (!a_pBike || !a_pPlayer || !a_pBike->GetSteer() || !a_pPlayer->GetSteer()) return TTRUE;
  if (a_pBike->GetSteer()->IsA(&TGetClass(ABikeSteer)))
  {
    APhysicsVehicle* pVehicle = static_cast<ABikeSteer*>(a_pBike->GetSteer())->GetPhysicsVehicle();
    // A bike without a physics vehicle skips the wheel test, and wheels past the first two are
    // ignored.
    for (TINT32 i = 0; pVehicle && i < 2 && i < pVehicle->GetNumWheels(); i++)
    {
      TVector4 vContact = pVehicle->GetWheel(i).GetContactPoint();
      if (!ProbeGroundHeight(vContact)) return TFALSE;
    }
  }
  TVector4 vFrom = a_pPlayer->GetSteer()->GetPositionRef();
  TVector4 vTo = a_pBike->GetSteer()->GetPositionRef();
  // Lifts both ends half a unit, since up is -Y, so the ray does not run along the ground the
  // units stand on.
  vFrom.y -= 0.5f;
  vTo.y -= 0.5f;
  vFrom.w = vTo.w = 1.0f;
  ACollisionManager* pCollision = ACollisionManager::GetSingleton();
  if (!pCollision) return TTRUE;
  TFLOAT fDistance = 0.0f;
  return !pCollision->CollideRay(a_pBike, APhysics::ARay(vFrom, vTo), fDistance, 0xB0000, 0xCEE);
}

// Null for a null unit or one that is not an AAnimatedUnit; the type test must come before the
// cast. Callers pass units in unchecked and test the result.
static AAnimatableObject* BikeRiderAnimatable(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
}

AAnimatableObject* AttachBikeModel(AUnit* a_pUnit, TINT32 a_iVariant)
{
  static const char* const s_aszBikeModels[] = {"bike1", "bike2", "bike3", "bike4", "bike5"};
  const char* szModel = s_aszBikeModels[a_iVariant >= 0 && a_iVariant <= 3 ? a_iVariant : 4];
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pParent = BikeRiderAnimatable(a_pUnit);
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(szModel)) : TNULL;
  // Both ends are checked before anything is created, so a failure here leaves no unattached bike
  // object behind.
  if (!pType || !pParent) return TNULL;
  AAnimatableObject* pBike = pObjects->CreateAnimatableObject(pType, TNULL, 0);
  if (!pBike) return TNULL;
  const TPString8 strBone("body_loc");
  pObjects->AttachObjectToBone(pBike, pParent, strBone, strBone, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  pBike->UpdateAttachmentTransform();
  pBike->SetVisible(TTRUE, TTRUE);
  return pBike;
}

void MoveAttachmentsAtBone(AAnimatableObject* a_pFrom, AAnimatableObject* a_pTo, const TPString8& a_rBone)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (!pObjects || !a_pFrom || !a_pTo) return;
  // The bone is looked up by name on the target, as its index may differ from the one on the
  // source model.
  const TINT32 iBone = a_pTo->GetModelInstance() ? a_pTo->GetModelInstance()->GetBoneID(a_rBone) : -1;
  // Asks for index 0 on each pass because detaching removes that entry and the next attachment
  // takes its place.
  while (AAnimatableObject* pObject = pObjects->FindAttachedObjectAtBone(a_pFrom, a_rBone, 0))
  {
    // Read while the object is still attached, so it can hang from the same bone of its own on the
    // target.
    const TINT8 iChildBone = pObject->GetAttachmentInfo().iChildBone;
    pObjects->DetachObject(pObject, a_pFrom);
    pObjects->AttachObject(pObject, a_pTo, iChildBone, TINT8(iBone), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
    pObject->SetVisible(TTRUE, TTRUE);
    pObject->SetOpacity(1.0f, TFALSE);
    pObject->SetAnimControllersDisabled(TTRUE);
    // A bone the target lacks attaches nothing: the loop must still end.
    if (pObjects->FindAttachedObjectAtBone(a_pFrom, a_rBone, 0) == pObject) break;
  }
}

// Despite the name this moves the objects: a_pFrom no longer has them afterwards.
void CopyHeadAttachments(AUnit* a_pFrom, AUnit* a_pTo)
{
  if (!a_pFrom || !a_pTo) return;
  MoveAttachmentsAtBone(BikeRiderAnimatable(a_pFrom), BikeRiderAnimatable(a_pTo), TPString8("c_head"));
}

AGlowViewport::GlowObject* CreateHeadlight(AUnit* a_pRider)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pRider = BikeRiderAnimatable(a_pRider);
  AGlowViewport* pGlows = AGlowViewport::GetSingleton();
  if (!pObjects || !pRider || !pGlows) return TNULL;
  AAnimatableObject* pBike = pObjects->FindAttachedObjectAtBone(pRider, TPString8("body_loc"), 0);
  AModelInstance* pBikeModel = pBike ? pBike->GetModelInstance().Get() : TNULL;
  if (!pBikeModel) return TNULL;
  // The lookups above come before the first change, so a rider without a bike model keeps its
  // light settings.
  if (AModelInstance* pRiderModel = pRider->GetModelInstance().Get()) pRiderModel->SetUseLights(TFALSE);
  pBikeModel->SetUseLights(TFALSE);
  AGlowViewport::GlowObject* pGlow = pGlows->CreateGlowObject();
  if (!pGlow) return TNULL;
  pGlow->SetSceneObject(pBikeModel->GetSceneObject());
  pGlow->SetBoneIndex(pBikeModel->GetBoneID(TPString8("headlight_loc")));
  TMatrix44 oOffset = TMatrix44::IDENTITY;
  // 0.34906584 radians is 20 degrees.
  oOffset.RotateX(0.34906584f);
  TVector3 vTranslation;
  // The matrix holds only the rotation at this point, so the offset is tilted with the glow.
  // Setting the translation first would mix it into this result.
  TMatrix44::TransformVector(vTranslation, oOffset, s_vBikeHeadlightOffset.AsVector3());
  oOffset.SetTranslation(TVector4(vTranslation.x, vTranslation.y, vTranslation.z, 1.0f));
  pGlow->SetOffsetMatrix(oOffset);
  return pGlow;
}

void RemoveHeadlight(AGlowViewport::GlowObject* a_pGlow)
{
  if (AGlowViewport* pGlows = AGlowViewport::GetSingleton()) pGlows->RemoveGlowObject(a_pGlow);
}

void ThrowRiderOff(AUnit* a_pUnit, const TVector4& a_rVelocity, const TVector4& a_rFacing, const TVector4& a_rPreviousPosition)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  if (!pSteer) return;
  pSteer->SetVelocity(a_rVelocity);
  pSteer->SetDirection(a_rFacing);
  TVector4 vPosition;
  pSteer->GetPosition(vPosition);
  PushOutOfWalls(vPosition, 0.35f);
  pSteer->SetPosition(vPosition);
  // The body passes through the previous position and returns to the noted one. That one is read
  // after SetPosition above, so the pushed-out place is where it ends.
  if (pSteer->IsA(&TGetClass(AFallingCowSteer)))
  {
    ARigidBody& rBody = static_cast<AFallingCowSteer*>(pSteer)->GetBody();
    const TVector4 vNoted = rBody.GetPosition();
    rBody.SetPosition(a_rPreviousPosition, TTRUE);
    rBody.SetPosition(vNoted, TFALSE);
  }
  if (AAnimatableObject* pObject = BikeRiderAnimatable(a_pUnit)) pObject->SetVisible(TTRUE, TTRUE);
}

static void BikeRiderSetCollisionFlag(AUnit* a_pUnit, TBOOL a_bOn)
{
  ACollisionObject* pObject = a_pUnit ? a_pUnit->GetCollisionObject() : TNULL;
  if (pObject) pObject->SetFlags(a_bOn ? (pObject->GetFlags() | 0x800) : (pObject->GetFlags() & ~0x800u));
}

// A bone the model lacks yields the identity's translation, the world origin, and not an error.
static TVector4 BikeRiderBoneTranslation(AModelInstance* a_pModel, const char* a_szBone)
{
  TMatrix44 oBone = TMatrix44::IDENTITY;
  const TINT32 iBone = a_pModel->GetBoneID(TPString8(a_szBone));
  if (iBone >= 0) a_pModel->GetBoneWorldMatrix(iBone, oBone);
  return oBone.GetTranslation();
}

void PlaceUnitsFromRider(AUnit* a_pRider, AUnit* a_pPlayer, AUnit* a_pBike, TBOOL a_bGroundFit)
{
  AAnimatableObject* pRider = BikeRiderAnimatable(a_pRider);
  AModelInstance* pRiderModel = pRider ? pRider->GetModelInstance().Get() : TNULL;
  if (!pRiderModel) return;
  // The flag stays set while the player is moved and is cleared again below. A return added
  // between the two loops would leave it on.
  for (AUnit* pUnit : {a_pPlayer, a_pRider, a_pBike}) BikeRiderSetCollisionFlag(pUnit, TTRUE);
  TMatrix44 oRider;
  pRiderModel->GetLocalMatrix(oRider);
  TVector4 vPosition = oRider.GetTranslation();
  vPosition.w = 1.0f;
  if (a_bGroundFit) ProbeGroundHeight(vPosition);
  if (a_pPlayer && a_pPlayer->GetSteer())
  {
    // Flattened so the player faces level, while the player's model below takes the rider's full
    // rotation at the probed position.
    TVector4 vFacing(-oRider.m_f21, 0.0f, -oRider.m_f23, 1.0f);
    if (vFacing.MagnitudeSq() > 0.0f) vFacing.Normalise();
    a_pPlayer->GetSteer()->SetPosition(vPosition);
    a_pPlayer->GetSteer()->SetDirection(vFacing);
    if (AAnimatableObject* pPlayer = BikeRiderAnimatable(a_pPlayer))
    {
      if (AModelInstance* pModel = pPlayer->GetModelInstance().Get())
      {
        TMatrix44 oMatrix = oRider;
        oMatrix.SetTranslation(vPosition);
        pModel->SetTransform(oMatrix);
      }
      pPlayer->UpdateAttachments();
    }
  }
  for (AUnit* pUnit : {a_pPlayer, a_pRider, a_pBike}) BikeRiderSetCollisionFlag(pUnit, TFALSE);

  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pBikeModel = pObjects ? pObjects->FindAttachedObjectAtBone(pRider, TPString8("body_loc"), 0) : TNULL;
  AModelInstance* pBikeInstance = pBikeModel ? pBikeModel->GetModelInstance().Get() : TNULL;
  if (a_pRider->IsA(&TGetClass(AAnimatedUnit))) static_cast<AAnimatedUnit*>(a_pRider)->SetVisible(TFALSE);
  for (AUnit* pUnit : {a_pPlayer, a_pBike})
    if (AAnimatableObject* pObject = BikeRiderAnimatable(pUnit)) pObject->SetVisible(TTRUE, TTRUE);
  // Without a_bGroundFit the bike is only made visible; its steer keeps its position and
  // direction.
  if (!a_bGroundFit || !pBikeInstance || !a_pBike || !a_pBike->GetSteer()) return;

  const TVector4 vOrigin = BikeRiderBoneTranslation(pBikeInstance, "bike_origin");
  const TVector4 vFront = BikeRiderBoneTranslation(pBikeInstance, "frontwheel");
  const TVector4 vRear = BikeRiderBoneTranslation(pBikeInstance, "rearwheel");
  const TVector4 vBody = BikeRiderBoneTranslation(pBikeInstance, "body_loc");
  // A point ahead of the body by the rear-to-front wheel vector: rear (0, 0, 0), front (0, 0, 2)
  // and body (0, -1, 1) give (0, -1, 3). Body and point together define the bike's slope.
  TVector4 vP(vFront.x - vRear.x + vBody.x, vFront.y - vRear.y + vBody.y, vFront.z - vRear.z + vBody.z, vBody.w);
  const TVector4 vM = vOrigin - vBody;
  const TFLOAT fOffset = sqrtf(vM.x * vM.x + vM.y * vM.y + vM.z * vM.z);
  TVector4 vSnappedP = vP, vSnappedB = vBody;
  ProbeGroundHeight(vSnappedP);
  ProbeGroundHeight(vSnappedB);
  // If either point is more than 0.05 off the ground, both snapped points are used, so the facing
  // never mixes a snapped end with an unsnapped one. A missed probe counts as y 0 here too.
  const TBOOL bMoved = fabsf(vSnappedP.y - vP.y) > 0.05f || fabsf(vSnappedB.y - vBody.y) > 0.05f;
  const TVector4& rFrom = bMoved ? vSnappedB : vBody;
  const TVector4& rTo = bMoved ? vSnappedP : vP;
  TVector4 vFacing(rTo.x - rFrom.x, rTo.y - rFrom.y, rTo.z - rFrom.z, 1.0f);
  if (vFacing.MagnitudeSq() > 0.0f) vFacing.Normalise();
  // Keeps the distance between "body_loc" and "bike_origin" but lays it along the new facing,
  // starting at the body point.
  const TVector4 vBikePosition(rFrom.x + vFacing.x * fOffset, rFrom.y + vFacing.y * fOffset, rFrom.z + vFacing.z * fOffset, 1.0f);
  a_pBike->GetSteer()->SetDirection(vFacing);
  a_pBike->GetSteer()->SetPosition(vBikePosition);
}

void PlaceUnitsFromRiderRefs(const TRef<AUnitProxy>& a_rRider, const TRef<AUnitProxy>& a_rPlayer, const TRef<AUnitProxy>& a_rBike, TBOOL a_bGroundFit)
{
  // An empty reference becomes a null unit: a null rider makes the whole call do nothing, a null
  // player or bike is just skipped.
  auto fnUnit = [](const TRef<AUnitProxy>& a_rRef) { return a_rRef.Get() ? a_rRef->GetUnit() : TNULL; };
  PlaceUnitsFromRider(fnUnit(a_rRider), fnUnit(a_rPlayer), fnUnit(a_rBike), a_bGroundFit);
}

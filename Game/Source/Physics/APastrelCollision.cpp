/*
 * Turns each query into a temporary mover on the stack and one call to the collision manager with
 * a fixed object mask. Without a manager the answer is false and the outputs stay untouched.
 * a_rfDistance goes in holding the query's bound, which the shorter forms of the interface fill
 * in.
 */
#include "Physics/APastrelCollision.h"

#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectSimple.h"

using namespace Vorlen;

namespace {

// The radius a ray is swept with.
constexpr TFLOAT kRayRadius = 0.001f;

}  // namespace

TBOOL APastrelCollision::Collide(const APhysics::ARay& a_rRay, TFLOAT& a_rfDistance, TVector4& a_rResult)
{
  ACollisionManager* pManager = ACollisionManager::GetSingleton();
  if (!pManager) return TFALSE;
  ACollisionObjectSimpleDummy oDummy;
  // The ray's m_fLength is not read here, so a caller of this form has to put the reach into
  // a_rfDistance itself.
  oDummy.Setup(a_rRay.m_vOrigin, 0.0f, 0.0f, 0.0f, 0, TNULL);
  TFLOAT fStepGap = 0.0f, fPlane = 0.0f;
  // fStepGap and fPlane only serve this call; the interface has no place for them, so they are
  // dropped.
  return pManager->CollideSweptSphere(a_rRay.m_vOrigin, kRayRadius, &oDummy, a_rRay.m_vDirection, a_rfDistance, a_rResult, 0.0f, fStepGap, fPlane, TNULL,
                                      RAY_OBJECT_MASK, TNULL, 0) != 0;
}

TBOOL APastrelCollision::Collide(const APhysics::ASphere& a_rSphere, TFLOAT& a_rfDistance, TVector4& a_rResult)
{
  if (!ACollisionManager::GetSingleton()) return TFALSE;
  ACollisionObjectSimpleDummy oDummy;
  oDummy.Setup(a_rSphere.m_vCentre, a_rSphere.m_fRadius, 0.0f, 0.0f, 0, TNULL);
  // The call needs no instance, so the manager is only tested for above and not kept.
  return ACollisionManager::CollideSphereWithWorld(a_rSphere.m_vCentre, &oDummy, a_rfDistance, a_rResult, SPHERE_OBJECT_MASK, 0);
}

TBOOL APastrelCollision::Collide(const APhysics::ASweptSphere& a_rSphere, TFLOAT& a_rfDistance, TVector4& a_rResult)
{
  ACollisionManager* pManager = ACollisionManager::GetSingleton();
  if (!pManager) return TFALSE;
  ACollisionObjectSimpleDummy oDummy;
  oDummy.Setup(a_rSphere.m_vOrigin, a_rSphere.m_fRadius, a_rSphere.m_fLength, 0.0f, 0, TNULL);
  TFLOAT fStepGap = 0.0f, fPlane = 0.0f;
  // The same sweep as for a ray, with the query's own radius in place of kRayRadius.
  return pManager->CollideSweptSphere(a_rSphere.m_vOrigin, a_rSphere.m_fRadius, &oDummy, a_rSphere.m_vDirection, a_rfDistance, a_rResult, 0.0f,
                                      fStepGap, fPlane, TNULL, RAY_OBJECT_MASK, TNULL, 0) != 0;
}

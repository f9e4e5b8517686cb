// A rigid body of the vehicle simulation, and one contact of a step.
// Least version: only what its callers need so far.
// The contact record of the vehicle manager's pool; the body itself
// is declared only.
#pragma once

#include "Math/TVector4.h"

class ACollisionObject;
class ARigidBody;
class ARigidBodyMaterial;

// One record of the vehicle manager's contact pool, valid for the step that
// took it.
struct ARigidBodyContact
{
  // No other material or body, point zero, normal up (-Y), the other
  // vectors zero, values 0, no surface kind, no object.
  void Reset()
  {
    m_pOtherMaterial = TNULL;
    m_pOtherBody = TNULL;
    m_vPoint.Set(0.0f, 0.0f, 0.0f, 0.0f);
    m_vNormal.Set(0.0f, -1.0f, 0.0f, 1.0f);
    m_vImpulse.Set(0.0f, 0.0f, 0.0f, 0.0f);
    m_vOffset.Set(0.0f, 0.0f, 0.0f, 0.0f);
    m_fMagnitude = 0.0f;
    m_fTimeOfImpact = 0.0f;
    m_iSurfaceKind = -1;
    m_vCorrection.Set(0.0f, 0.0f, 0.0f, 0.0f);
    m_pObject = TNULL;
  }

  ARigidBodyMaterial* m_pOtherMaterial = TNULL;
  ARigidBody* m_pOtherBody = TNULL;
  Vorlen::TVector4 m_vPoint;
  // From the obstacle towards the body.
  Vorlen::TVector4 m_vNormal;
  Vorlen::TVector4 m_vImpulse;
  Vorlen::TVector4 m_vOffset;
  Vorlen::TFLOAT m_fMagnitude = 0.0f;
  Vorlen::TFLOAT m_fTimeOfImpact = 0.0f;
  Vorlen::TINT32 m_iSurfaceKind = -1;
  Vorlen::TVector4 m_vCorrection;
  // Null for the terrain.
  ACollisionObject* m_pObject = TNULL;
};

// A rigid body of the vehicle simulation (its world transform, rows 0 to 2
// the body's axes and row 3 the translation, with the matching orientation,
// and its linear and angular velocity; +Y points down), and one contact of a
// step.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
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

class ARigidBody
{
public:
  ARigidBody()
      : m_oTransform(Vorlen::TMatrix44::IDENTITY),
        m_oOrientation(Vorlen::TQuaternion::IDENTITY),
        m_vVelocity(Vorlen::TVector4::VEC_ZERO),
        m_vAngularVelocity(Vorlen::TVector4::VEC_ZERO)
  {
  }

  const Vorlen::TMatrix44& GetMatrix() const { return m_oTransform; }
  const Vorlen::TQuaternion& GetOrientation() const { return m_oOrientation; }
  const Vorlen::TVector4& GetPosition() const { return m_oTransform.GetTranslation(); }
  const Vorlen::TVector4& GetVelocity() const { return m_vVelocity; }
  const Vorlen::TVector4& GetAngularVelocity() const { return m_vAngularVelocity; }

  void SetPosition(const Vorlen::TVector4& a_rPosition)
  {
    m_oTransform.SetTranslation(Vorlen::TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  }
  // The transform's axes follow.
  void SetOrientation(const Vorlen::TQuaternion& a_rOrientation)
  {
    const Vorlen::TVector4 vPosition = m_oTransform.GetTranslation();
    m_oOrientation = a_rOrientation;
    m_oTransform.SetFromQuaternion(a_rOrientation);
    m_oTransform.SetTranslation(vPosition);
  }
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) { m_vVelocity = a_rVelocity; }
  void SetAngularVelocity(const Vorlen::TVector4& a_rVelocity) { m_vAngularVelocity = a_rVelocity; }

private:
  Vorlen::TMatrix44 m_oTransform;
  Vorlen::TQuaternion m_oOrientation;
  Vorlen::TVector4 m_vVelocity;
  Vorlen::TVector4 m_vAngularVelocity;
};

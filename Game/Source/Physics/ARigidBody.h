// The rigid body of the vehicle physics: its world transform (rows 0 to 2
// the body's axes, row 3 the translation) with the matching orientation,
// and its linear and angular velocity. +Y points down.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector4.h"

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

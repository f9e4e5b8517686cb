// The query records of the collision interface: a ray, a sphere and a swept
// sphere.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"

namespace APhysics {

struct ARay
{
  ARay() : m_vOrigin(0.0f, 0.0f, 0.0f, 1.0f), m_vDirection(0.0f, 0.0f, 1.0f, 1.0f), m_fLength(0.0f) {}
  // From one point to another: the direction normalised (w from a_rTo), the
  // length their distance.
  ARay(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo) : m_vOrigin(a_rFrom), m_vDirection(a_rTo - a_rFrom)
  {
    m_fLength = m_vDirection.NormaliseMag();
  }
  ARay(const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength)
      : m_vOrigin(a_rOrigin), m_vDirection(a_rDirection), m_fLength(a_fLength)
  {
  }

  Vorlen::TVector4 m_vOrigin;
  // Unit length.
  Vorlen::TVector4 m_vDirection;
  Vorlen::TFLOAT m_fLength;
};

struct ASphere
{
  Vorlen::TVector4 m_vCentre;
  Vorlen::TFLOAT m_fRadius;
};

struct ASweptSphere
{
  Vorlen::TVector4 m_vOrigin;
  Vorlen::TVector4 m_vDirection;
  Vorlen::TFLOAT m_fLength;
  Vorlen::TFLOAT m_fRadius;
};

}  // namespace APhysics

// A one-dimensional mass-spring-damper pulled towards its target.
#pragma once

#include "Core/Types.h"

struct ADampedSpring
{
  Vorlen::TFLOAT m_fPosition = 0.0f;
  Vorlen::TFLOAT m_fTarget = 0.0f;
  Vorlen::TFLOAT m_fVelocity = 0.0f;
  Vorlen::TFLOAT m_fStiffness = 0.0f;
  Vorlen::TFLOAT m_fDamping = 0.0f;
  Vorlen::TFLOAT m_fMass = 1.0f;
  Vorlen::TFLOAT m_fOneOverMass = 1.0f;

  // Target and velocity 0, mass 1.
  void Init(Vorlen::TFLOAT a_fPosition, Vorlen::TFLOAT a_fStiffness, Vorlen::TFLOAT a_fDamping)
  {
    m_fPosition = a_fPosition;
    m_fTarget = 0.0f;
    m_fVelocity = 0.0f;
    m_fStiffness = a_fStiffness;
    m_fDamping = a_fDamping;
    m_fMass = 1.0f;
    m_fOneOverMass = 1.0f;
  }
  // One step of h seconds.
  void Update(Vorlen::TFLOAT a_fStep)
  {
    const Vorlen::TFLOAT fDelta = (-(m_fPosition - m_fTarget) * m_fStiffness - m_fDamping * m_fVelocity) * m_fOneOverMass * a_fStep;
    m_fPosition += m_fVelocity * a_fStep + fDelta * a_fStep * 0.5f;
    m_fVelocity += fDelta;
  }
  // At its target, still.
  void Rest()
  {
    m_fPosition = m_fTarget;
    m_fVelocity = 0.0f;
  }
};

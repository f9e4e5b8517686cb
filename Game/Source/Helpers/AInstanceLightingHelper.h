// The lighting of the instances of the world.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AInstanceLightingHelper : public Vorlen::TSingleton<AInstanceLightingHelper>
{
public:
  explicit AInstanceLightingHelper(Vorlen::TINT32 a_iMaxNumSpheres) : m_iMaxNumSpheres(a_iMaxNumSpheres) {}
  ~AInstanceLightingHelper() = default;
  AInstanceLightingHelper(const AInstanceLightingHelper&) = delete;
  AInstanceLightingHelper& operator=(const AInstanceLightingHelper&) = delete;

  // Every frame.
  void Update() {}
  Vorlen::TINT32 GetMaxNumSpheres() const { return m_iMaxNumSpheres; }

private:
  Vorlen::TINT32 m_iMaxNumSpheres;
};

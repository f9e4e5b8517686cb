// The water splashes: rings and drops where something falls into water.
// Least version: only what its callers need so far.
// Splashes are only counted: nothing is drawn yet.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"

class ASplashManager : public Vorlen::TSingleton<ASplashManager>
{
public:
  ASplashManager() = default;
  ~ASplashManager() = default;
  ASplashManager(const ASplashManager&) = delete;
  ASplashManager& operator=(const ASplashManager&) = delete;

  // A splash at the position, of the size, a_iCount times.
  void CreateSplash(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fSize, Vorlen::TINT32 a_iCount)
  {
    m_iNumSplashes++;
    m_vLastPosition = a_rPosition;
  }

  Vorlen::TINT32 GetNumSplashes() const { return m_iNumSplashes; }
  const Vorlen::TVector4& GetLastPosition() const { return m_vLastPosition; }

private:
  Vorlen::TINT32 m_iNumSplashes = 0;
  Vorlen::TVector4 m_vLastPosition = Vorlen::TVector4::VEC_ZERO;
};

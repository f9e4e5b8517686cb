// The water splashes: each is a ring of drops thrown up from a point.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"

class ASplashManager : public Vorlen::TSingleton<ASplashManager>
{
public:
  ASplashManager() = default;
  ~ASplashManager() = default;

  // A splash of that size and drop count at the position; no splash is
  // drawn yet: they are only counted.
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

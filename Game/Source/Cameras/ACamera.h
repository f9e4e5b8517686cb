// A camera of the game: its world matrix (the fourth row is its position, the
// third its viewing direction).
// Least version: only what its callers need so far.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Vorlen/TObject.h"

class ACamera : public Vorlen::TObject
{
  TDECLARE_CLASS(ACamera, Vorlen::TObject)

public:
  // The direction a fresh camera looks in.
  static const Vorlen::TVector4 sm_vInitialLookDirection;

  ACamera() { m_oMatrix.Identity(); }
  ~ACamera() override = default;

  const Vorlen::TMatrix44& GetMatrix() const { return m_oMatrix; }
  void SetMatrix(const Vorlen::TMatrix44& a_rMatrix) { m_oMatrix = a_rMatrix; }

private:
  Vorlen::TMatrix44 m_oMatrix;
};

// A named placement of the terrain's locator file: a rotation and a
// position in the space of the terrain's locator list.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"

struct ATerrainLocator
{
  // The quaternion's rotation with the position as translation row.
  void GetMatrix(Vorlen::TMatrix44& a_rOut) const
  {
    a_rOut.SetFromQuaternion(m_oRotation);
    a_rOut.SetTranslation(Vorlen::TVector4(m_vPosition.x, m_vPosition.y, m_vPosition.z, 1.0f));
  }

  Vorlen::TQuaternion m_oRotation;
  Vorlen::TVector3 m_vPosition;
  Vorlen::TUINT16 m_uiNameIndex;
  Vorlen::TUINT16 m_uiUnread;
};

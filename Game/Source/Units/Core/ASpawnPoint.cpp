#include "Units/Core/ASpawnPoint.h"

#include "Math/TMath.h"

using namespace Vorlen;

TDEFINE_CLASS(ASpawnPoint, TObject, 0, 1)

// The position and type are left to SetPosition and SetType; they start at
// zero rather than at whatever the memory held.
ASpawnPoint::ASpawnPoint()
    : m_vPosition(0.0f, 0.0f, 0.0f, 0.0f),
      m_vDirection(0.0f, 0.0f, 0.0f, 1.0f),
      m_fRadius(2.0f),
      m_uiColour(0xAA00AAAA),
      m_iType(0),
      m_bPositioned(TFALSE)
{
}

ASpawnPoint& ASpawnPoint::operator=(const ASpawnPoint& a_rOther)
{
  m_vPosition = a_rOther.m_vPosition;
  m_vDirection = a_rOther.m_vDirection;
  m_uiColour = a_rOther.m_uiColour;
  m_iType = a_rOther.m_iType;
  return *this;
}

TBOOL ASpawnPoint::IsWithin(const TVector4& a_rPoint, TFLOAT a_fDistance)
{
  const TFLOAT fX = m_vPosition.x - a_rPoint.x, fY = m_vPosition.y - a_rPoint.y, fZ = m_vPosition.z - a_rPoint.z;
  return a_fDistance > TMath::Sqrt(fX * fX + fY * fY + fZ * fZ);
}

TVector4& ASpawnPoint::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  m_bPositioned = TTRUE;
  return m_vPosition;
}

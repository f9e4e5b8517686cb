#include "Helpers/ASpline.h"

using namespace Vorlen;

TBOOL ASpline::SetPoints(const TVector4* a_pPoints, TINT32 a_iCount)
{
  m_iNumPoints = 0;
  m_fLength = 0.0f;
  if (!a_pPoints || a_iCount <= 0) return a_iCount <= 0;
  const TINT32 iCount = a_iCount < MAX_POINTS ? a_iCount : MAX_POINTS;
  for (TINT32 i = 0; i < iCount; i++)
  {
    m_avPoints[i] = a_pPoints[i];
    m_avPoints[i].w = 1.0f;
    if (i > 0) m_fLength += TVector4::Distance(m_avPoints[i - 1], m_avPoints[i]);
  }
  m_iNumPoints = iCount;
  return iCount == a_iCount;
}

void ASpline::GetPositionAndDirection(TFLOAT a_fT, TVector4& a_rPosition, TVector4& a_rDirection) const
{
  a_rDirection = TVector4::VEC_POSZ;
  if (m_iNumPoints == 0)
  {
    a_rPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    return;
  }
  a_rPosition = m_avPoints[0];
  if (!(m_fLength > 0.0f)) return;
  const TFLOAT fT = a_fT < 0.0f ? 0.0f : (a_fT > 1.0f ? 1.0f : a_fT);
  TFLOAT fLeft = fT * m_fLength;
  for (TINT32 i = 1; i < m_iNumPoints; i++)
  {
    TVector4 vSegment = m_avPoints[i] - m_avPoints[i - 1];
    const TFLOAT fSegment = vSegment.Magnitude();
    if (!(fSegment > 0.0f)) continue;
    vSegment.Multiply(1.0f / fSegment);
    vSegment.w = 1.0f;
    a_rDirection = vSegment;
    if (fLeft <= fSegment || i == m_iNumPoints - 1)
    {
      const TFLOAT fAlong = fLeft < fSegment ? fLeft : fSegment;
      a_rPosition = m_avPoints[i - 1] + vSegment * fAlong;
      a_rPosition.w = 1.0f;
      return;
    }
    fLeft -= fSegment;
  }
}

// Where a squirted coyote or raccoon may run: the positions of its
// network's goals named "respawn", at most ten (further ones are ignored).
#pragma once

#include "Math/TVector4.h"

class AInteriorNetwork;

class APrecisionEscapePoints
{
public:
  static constexpr Vorlen::TINT32 MAX_POINTS = 10;
  static constexpr const char* GOAL_NAME = "respawn";

  // The network's "respawn" goals in its goal order, replacing any held;
  // none without a network.
  void Collect(AInteriorNetwork* a_pNetwork);
  // False, and nothing kept, once ten are held.
  Vorlen::TBOOL Add(const Vorlen::TVector4& a_rPoint);
  void Clear() { m_iNumPoints = 0; }

  // The point farthest from the target, the start position first: each
  // point from the last to the first replaces the choice only when it lies
  // strictly farther, so the start wins ties and stands when none is held.
  Vorlen::TVector4 ChooseFarthest(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rTarget) const;

  Vorlen::TINT32 GetCount() const { return m_iNumPoints; }
  const Vorlen::TVector4& GetPoint(Vorlen::TINT32 a_iIndex) const { return m_avPoints[a_iIndex]; }

private:
  Vorlen::TINT32 m_iNumPoints = 0;
  Vorlen::TVector4 m_avPoints[MAX_POINTS];
};

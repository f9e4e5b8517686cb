// A still steer for the interaction's movement tests: it records the orders
// it is given (seeks, stops, facings, direct control) and answers seeking
// and facing as the test sets.
#pragma once

#include "Game/Units/UnitsTestSupport.h"

class ATestWalkSteer : public ATestHashSteer
{
  TDECLARE_CLASS(ATestWalkSteer, ATestHashSteer)

public:
  Vorlen::TBOOL SeekPoint(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fToleranceSq) override;
  Vorlen::TBOOL SeekPointFacing(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rFinalFacing) override;
  Vorlen::TBOOL IsSeeking() override { return m_bSeeking; }
  Vorlen::TBOOL Stop() override;
  Vorlen::TBOOL FaceDirection(const Vorlen::TVector4& a_rDirection) override;
  Vorlen::TBOOL IsFacingDesired(Vorlen::TFLOAT) override { return m_bFacingGoal; }
  Vorlen::TBOOL IsFacingDesiredClosely() override { return m_bFacingGoal; }
  void SetDirectControl(Vorlen::TBOOL a_bOn) override { m_bDirect = a_bOn; }
  AInteriorArea* GetCurrentArea() override { return m_pArea; }

  // Seeks keep going (instead of arriving at once) while set.
  static bool ms_bKeepSeeking;

  Vorlen::TVector4 m_vSeek = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TVector4 m_vSeekFacing = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TVector4 m_vFace = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  int m_iSeeks = 0;
  int m_iStops = 0;
  int m_iFaces = 0;
  bool m_bSeeking = false;
  bool m_bFacingGoal = true;
  bool m_bDirect = false;
  // The area the unit stands in, as the test sets it.
  AInteriorArea* m_pArea = nullptr;
};

namespace interactiontest {

// Unit types "ram" (radius 0.4), "ewe" (0.3), "bull" (0.5) and "big" (1.0)
// with the recording steer and interaction components.
unitstest::Entries WalkUnitTypes();
ATestWalkSteer* WalkSteer(AUnit* a_pUnit);

}  // namespace interactiontest

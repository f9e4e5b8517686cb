// A drive filter that snaps a value inside its band [minrange, maxrange] to
// the nearer edge once a first value has been seen for the unit; values
// outside the band pass unchanged.
#pragma once

#include "Units/Drives/ADriveFunction.h"

class AHysteresisDriveFunction : public ADriveFunction
{
  TDECLARE_CLASS(AHysteresisDriveFunction, ADriveFunction)

public:
  AHysteresisDriveFunction() : m_iStateOffset(-1), m_fMinRange(0.5f), m_fMaxRange(0.5f) {}
  ~AHysteresisDriveFunction() override = default;

  // "minrange", "maxrange"; reserves one float of per-unit state.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties, Vorlen::TINT32& a_riStateSize) override;
  // -1: nothing seen yet.
  void InitState(AUnit* a_pUnit, Vorlen::TUINT8* a_pState) override;
  void Evaluate(AUnit* a_pUnit, Vorlen::TUINT8* a_pState, Vorlen::TFLOAT& a_rfValue) override;

  Vorlen::TINT32 GetStateOffset() const { return m_iStateOffset; }
  Vorlen::TFLOAT GetMinRange() const { return m_fMinRange; }
  Vorlen::TFLOAT GetMaxRange() const { return m_fMaxRange; }

private:
  Vorlen::TINT32 m_iStateOffset;
  Vorlen::TFLOAT m_fMinRange;
  Vorlen::TFLOAT m_fMaxRange;
};

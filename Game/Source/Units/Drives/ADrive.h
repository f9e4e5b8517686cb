// One named drive of a unit type: a value made of a need and an
// availability (each from an optional drive function), blended by two
// factors and optionally filtered.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class ADrive;
class ADriveFunction;
class AUnit;
class PBProperties;

// A drive with its value.
struct ADriveChoice
{
  ADrive* m_pDrive = TNULL;
  Vorlen::TFLOAT m_fValue = 0.0f;
};

class ADrive : public Vorlen::TObject
{
  TDECLARE_CLASS(ADrive, Vorlen::TObject)

public:
  ADrive();
  // The three functions go with it.
  ~ADrive() override;

  ADrive(const ADrive&) = delete;
  ADrive& operator=(const ADrive&) = delete;

  // "name", "needfactor", "availfactor", then the "need", "avail" and
  // "filter" functions in this order. True.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties, Vorlen::TINT32& a_riStateSize);
  void InitState(AUnit* a_pUnit, Vorlen::TUINT8* a_pState);
  // (this, ((1 - nf - af) * need + af) * avail + need * nf), filtered.
  ADriveChoice Evaluate(AUnit* a_pUnit, Vorlen::TUINT8* a_pState);

  const Vorlen::TPString8& GetName() const { return m_strName; }
  Vorlen::TFLOAT GetNeedFactor() const { return m_fNeedFactor; }
  Vorlen::TFLOAT GetAvailFactor() const { return m_fAvailFactor; }
  ADriveFunction* GetNeedFunction() const { return m_pNeed; }
  ADriveFunction* GetAvailFunction() const { return m_pAvail; }
  ADriveFunction* GetFilterFunction() const { return m_pFilter; }

private:
  Vorlen::TPString8 m_strName;
  Vorlen::TFLOAT m_fNeedFactor;
  Vorlen::TFLOAT m_fAvailFactor;
  ADriveFunction* m_pNeed;
  ADriveFunction* m_pAvail;
  ADriveFunction* m_pFilter;
};

// The static data of unit types whose objects can be carried, used, thrown,
// equipped or broken: their handling flags.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitStaticData.h"

class AObjectTraits : public AUnitStaticData
{
  TDECLARE_CLASS(AObjectTraits, AUnitStaticData)

public:
  enum Flags : Vorlen::TUINT8
  {
    FLAG_HEAVY = 0x01,
    FLAG_DETECTOR = 0x02,
    FLAG_AUTO_PICKUP = 0x04,
    FLAG_OBSTRUCTION = 0x08,
  };

  AObjectTraits() : m_uiFlags(0) {}
  ~AObjectTraits() override = default;

  // The flags' bool keys "Heavy", "Detector", "AutoPickup", "Obstruction";
  // absent ones are false. Always true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;

  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  Vorlen::TBOOL IsAutoPickup() const { return (m_uiFlags & FLAG_AUTO_PICKUP) != 0; }
  Vorlen::TBOOL IsObstruction() const { return (m_uiFlags & FLAG_OBSTRUCTION) != 0; }

private:
  Vorlen::TUINT8 m_uiFlags;
};

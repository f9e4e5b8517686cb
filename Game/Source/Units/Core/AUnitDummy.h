// An invisible placeholder unit: a stationary steer whatever its type names,
// never in the unit hash, and deaf to despawning (it keeps its steer and
// components and is not marked for deletion).
#pragma once

#include "Units/Core/AUnit.h"

class AUnitDummy : public AUnit
{
  TDECLARE_CLASS(AUnitDummy, AUnit)

public:
  // Flag 0x40 cleared: the manager never hashes it.
  AUnitDummy();
  ~AUnitDummy() override = default;

  // Stores nothing; 0.
  Vorlen::TINT32 SetHashable(Vorlen::TINT32) override { return 0; }
  Vorlen::TBOOL IsHashable() const override { return TFALSE; }
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override { return AUnit::OnSpawn(a_rParams); }
  void OnDespawn() override {}
  // AStationarySteer.
  Vorlen::TClass* GetSteerClass() override;

  virtual Vorlen::TBOOL DummyCheck1() { return TFALSE; }
  virtual Vorlen::TBOOL DummyCheck2(void*) { return TFALSE; }
  virtual Vorlen::TBOOL DummyCheck3(void*) { return TFALSE; }
  virtual Vorlen::TBOOL DummyCheck4() { return TFALSE; }
  virtual void DummyNotify() {}
};

// A shape on the ground plane that the kinematics of moving units keep out
// of, and the one that follows a unit. Networks list the obstructions of the
// units on them.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Units/AUnitProxy.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AUnit;

class AKinematicsObstruction : public Vorlen::TObject
{
  TDECLARE_CLASS(AKinematicsObstruction, Vorlen::TObject)

public:
  enum Kind : Vorlen::TINT32
  {
    KIND_UNIT = 1,
    KIND_INTERACTION = 4,
  };

  AKinematicsObstruction() = default;
  ~AKinematicsObstruction() override = default;

  virtual void Notify(Vorlen::TINT32) {}
  // The zero point.
  virtual const Vorlen::TVector4& GetPosition() { return Vorlen::TVector4::VEC_ZERO; }
  virtual Vorlen::TINT32 GetKind() = 0;
};

class AKinematicsObstructionUnit : public AKinematicsObstruction
{
  TDECLARE_CLASS(AKinematicsObstructionUnit, AKinematicsObstruction)

public:
  AKinematicsObstructionUnit() = default;
  // Follows the unit of the proxy.
  explicit AKinematicsObstructionUnit(const Vorlen::TRef<AUnitProxy>& a_rUnit) : m_oUnit(a_rUnit) {}
  ~AKinematicsObstructionUnit() override = default;

  // The position of the unit's steer; the zero point once the unit or its
  // steer is gone.
  const Vorlen::TVector4& GetPosition() override;
  Vorlen::TINT32 GetKind() override { return KIND_UNIT; }
  // Null once the unit is gone.
  AUnit* GetUnit() const;

private:
  Vorlen::TRef<AUnitProxy> m_oUnit;
};

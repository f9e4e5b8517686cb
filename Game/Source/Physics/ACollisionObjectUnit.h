// A unit's body: the capsule of its type's collision data, following the
// unit's steering (or one bone of its model). An inert unit object does not
// sweep or ask sphere queries, but rays and other movers still meet it. A
// unit never collides with the units in its ignore list (at most five).
#pragma once

#include "Physics/ACollisionObjectSimple.h"
#include "Vorlen/T2Vector.h"

class AModelInstance;

class ACollisionObjectUnit : public ACollisionObjectSimple
{
  TDECLARE_CLASS(ACollisionObjectUnit, ACollisionObjectSimple)

public:
  enum UnitFlags : Vorlen::TUINT32
  {
    UnitFlags_Created = 0x1,
    UnitFlags_Inert = 0x2,
  };

  static constexpr Vorlen::TINT32 MAX_IGNORED_UNITS = 5;

  ACollisionObjectUnit();
  ~ACollisionObjectUnit() override = default;

  // Takes the shape from the unit type's collision data (its flags, unless
  // -1, replace the flag word) and the position from the unit's steering,
  // and enables. False, with nothing done, when the type has no collision
  // data.
  Vorlen::TBOOL Create(AUnit* a_pUnit, AModelInstance* a_pIgnored, Vorlen::TBOOL a_bInert);
  void AddIgnoredUnit(AUnit* a_pUnit);
  // Whether this object's list holds the other's unit, or the other is a
  // unit object whose list holds this one's.
  Vorlen::TBOOL IsIgnoring(ACollisionObject* a_pOther);
  // The bone the shape follows; -1 for the unit's position.
  void SetBone(Vorlen::TINT32 a_iBone) { m_iBone = a_iBone; }
  Vorlen::TINT32 GetBone() const { return m_iBone; }
  Vorlen::TUINT32 GetUnitFlags() const { return m_uiUnitFlags; }
  Vorlen::TBOOL IsInert() const { return (m_uiUnitFlags & UnitFlags_Inert) != 0; }

  // Follows the unit.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL SweepAgainst(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection, const Vorlen::TVector4& a_rStart,
                             Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap) override;
  Vorlen::TBOOL SweepAgainstNoNormal(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                     const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap) override;
  Vorlen::TBOOL CollideSphere(ACollisionObject* a_pTarget, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT& a_rfDistance,
                              Vorlen::TVector4& a_rNormal) override;
  // The steering's velocity.
  void GetVelocity(Vorlen::TVector4& a_rOut) override;
  AUnit* GetUnit() override { return m_pUnit; }
  // Moves the unit's steering and this object together (not rehashed).
  void Move(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fScale) override;
  // The steering's direction and speed.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override;

private:
  AUnit* m_pUnit;
  Vorlen::TUINT32 m_uiUnitFlags;
  Vorlen::T2Vector<AUnit*, MAX_IGNORED_UNITS> m_oIgnoredUnits;
  Vorlen::TINT32 m_iBone;
};

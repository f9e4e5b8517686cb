// A collision object shaped as a vertical capsule: from its top point down
// by its height (0 or less: a sphere), optionally with collision data whose
// models decide once the capsule is met. Position and radius read together
// as a sphere record.
//
// ACollisionObjectSimpleDummy is the same shape as a query mover that never
// enters the hash.
#pragma once

#include "Physics/ACollisionObject.h"

class ACollisionObjectSimple : public ACollisionObject
{
  TDECLARE_CLASS(ACollisionObjectSimple, ACollisionObject)

public:
  ACollisionObjectSimple();
  // Disables an enabled object. The collision data is its creator's.
  ~ACollisionObjectSimple() override;

  // Stores the shape and the data, adds the extra flags and enables.
  Vorlen::TBOOL Create(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fHeight, Vorlen::TFLOAT a_fHeightOffset,
                       Vorlen::TUINT32 a_uiExtraFlags, ACollisionData* a_pCollisionData);
  // The same, leaving the object disabled and out of the hash.
  Vorlen::TBOOL Setup(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fHeight, Vorlen::TFLOAT a_fHeightOffset,
                      Vorlen::TUINT32 a_uiExtraFlags, ACollisionData* a_pCollisionData);

  void Update(Vorlen::TFLOAT a_fDeltaTime) override {}
  Vorlen::TBOOL CollideRay(const APhysics::ARay& a_rRay, AHitResult& a_rResult) override;
  Vorlen::TBOOL SweepAgainst(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection, const Vorlen::TVector4& a_rStart,
                             Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap) override;
  Vorlen::TBOOL SweepAgainstNoNormal(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                     const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap) override;
  // The sphere of this object (its position raised by the height offset)
  // against the target; the target's models test a sphere at a_rCentre.
  Vorlen::TBOOL CollideSphere(ACollisionObject* a_pTarget, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT& a_rfDistance,
                              Vorlen::TVector4& a_rNormal) override;
  const Vorlen::TSphere* GetBoundingSphere() override { return reinterpret_cast<const Vorlen::TSphere*>(&m_vPosition); }
  const Vorlen::TVector3* GetPosition() override { return &m_vPosition; }
  Vorlen::TFLOAT GetRadius() override { return m_fRadius; }
  void GetVelocity(Vorlen::TVector4& a_rOut) override { a_rOut.Set(0.0f, 0.0f, 0.0f, 0.0f); }
  Vorlen::TFLOAT GetHeight() override { return m_fHeight; }
  Vorlen::TBOOL SetRadius(Vorlen::TFLOAT a_fRadius) override;
  // Not rehashed.
  void Move(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fScale) override;
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override {}

  virtual void SetHeightOffset(Vorlen::TFLOAT a_fHeightOffset) { m_fHeightOffset = a_fHeightOffset; }
  virtual Vorlen::TBOOL SetRadiusAndPosition(Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rPosition);
  virtual void SetPosition(const Vorlen::TVector4& a_rPosition);

  Vorlen::TFLOAT GetHeightOffset() const { return m_fHeightOffset; }

protected:
  // The capsule's length: the height, or 0 for a sphere.
  Vorlen::TFLOAT GetCapsuleLength() const { return m_fHeight > 0.0f ? m_fHeight : 0.0f; }
  // The centre of this object's sphere queries.
  Vorlen::TVector4 GetSphereCentre() const { return Vorlen::TVector4(m_vPosition.x, m_vPosition.y - m_fHeightOffset, m_vPosition.z, 1.0f); }

  Vorlen::TVector3 m_vPosition;
  Vorlen::TFLOAT m_fRadius;
  Vorlen::TFLOAT m_fHeight;
  Vorlen::TFLOAT m_fHeightOffset;
};

class ACollisionObjectSimpleDummy : public ACollisionObjectSimple
{
  TDECLARE_CLASS(ACollisionObjectSimpleDummy, ACollisionObjectSimple)

public:
  ACollisionObjectSimpleDummy() = default;
  ~ACollisionObjectSimpleDummy() override = default;

  // The setters store without touching the hash.
  Vorlen::TBOOL SetRadius(Vorlen::TFLOAT a_fRadius) override;
  Vorlen::TBOOL SetRadiusAndPosition(Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rPosition) override;
  void SetPosition(const Vorlen::TVector4& a_rPosition) override;
  virtual void DummyOperation() {}
};

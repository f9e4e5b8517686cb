// A capsule (position, axis, length, radius) placed by its own transform,
// usually with collision data supplied by a manager: once the capsule is
// met the data's models decide, placed by this object's transform.
#pragma once

#include "Physics/ACollisionObject.h"
#include "Render/TTransformObject.h"

class ACollisionObjectModel : public ACollisionObject
{
  TDECLARE_CLASS(ACollisionObjectModel, ACollisionObject)

public:
  ACollisionObjectModel();
  // Disables an enabled object.
  ~ACollisionObjectModel() override;

  // Stores the shape and the data, copies the transform (identity without
  // one), adds the extra flags and enables.
  Vorlen::TBOOL Create(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fLength, const Vorlen::TVector4& a_rAxis,
                       Vorlen::TUINT32 a_uiExtraFlags, ACollisionData* a_pCollisionData, const Vorlen::TTransformObject* a_pTransform);
  // Points the collision data at this object's transform.
  void ApplyTransform();
  Vorlen::TTransformObject& GetTransform() { return m_oTransform; }
  const Vorlen::TVector4& GetAxis() const { return m_vAxis; }
  Vorlen::TFLOAT GetLength() const { return m_fLength; }

  // (The horizontal length of the axis times half the length, plus the
  // radius) times 1.5.
  Vorlen::TFLOAT GetHashRadius() override;
  // The position plus half the axis, in one vector shared by every model
  // object: read it before the next call.
  const Vorlen::TVector4* GetHashPosition() override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override {}
  Vorlen::TBOOL CollideRay(const APhysics::ARay& a_rRay, AHitResult& a_rResult) override;
  Vorlen::TBOOL SweepAgainst(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection, const Vorlen::TVector4& a_rStart,
                             Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap) override;
  Vorlen::TBOOL SweepAgainstNoNormal(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                     const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap) override;
  // A sphere of this object's radius at the centre against the target.
  Vorlen::TBOOL CollideSphere(ACollisionObject* a_pTarget, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT& a_rfDistance,
                              Vorlen::TVector4& a_rNormal) override;
  // The data's scene object takes this object's transform.
  void SyncTransform() override;
  const Vorlen::TSphere* GetBoundingSphere() override { return reinterpret_cast<const Vorlen::TSphere*>(&m_vPosition); }
  const Vorlen::TVector3* GetPosition() override { return &m_vPosition; }
  Vorlen::TFLOAT GetRadius() override { return m_fRadius; }
  void GetVelocity(Vorlen::TVector4& a_rOut) override { a_rOut.Set(0.0f, 0.0f, 0.0f, 0.0f); }
  // The length times the axis's y.
  Vorlen::TFLOAT GetHeight() override { return m_fLength * m_vAxis.y; }
  Vorlen::TBOOL SetRadius(Vorlen::TFLOAT a_fRadius) override;
  // A mover sweeps against this capsule, then these models.
  Vorlen::TBOOL CollideSweptSphere(ACollisionObject* a_pMover, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                   const Vorlen::TVector4& a_rStart, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit,
                                   Vorlen::TFLOAT& a_rfStepGap) override;
  // Not rehashed.
  void Move(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fScale) override;
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override {}

  virtual Vorlen::TBOOL SetRadiusAndPosition(Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rPosition);

private:
  Vorlen::TBOOL Sweep(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection, const Vorlen::TVector4& a_rStart,
                      Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap);

  Vorlen::TVector3 m_vPosition;
  Vorlen::TFLOAT m_fRadius;
  Vorlen::TVector4 m_vAxis;
  Vorlen::TFLOAT m_fLength;
  Vorlen::TTransformObject m_oTransform;
};

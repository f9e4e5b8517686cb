// An oriented box as a query mover (vehicle bodies build one for each box
// query). It is never enabled, but its setters place it in hash cells,
// which its destruction clears. It answers only box queries.
#pragma once

#include "Math/TOBBox.h"
#include "Physics/ACollisionObject.h"

class ACollisionObjectBox : public ACollisionObject
{
  TDECLARE_CLASS(ACollisionObjectBox, ACollisionObject)

public:
  ACollisionObjectBox();
  ~ACollisionObjectBox() override;

  // Store and rehash.
  void SetExtents(const Vorlen::TVector4& a_rExtents);
  void SetTransform(const Vorlen::TMatrix44& a_rTransform);
  const Vorlen::TOBBox& GetBox() const { return m_oBox; }

  Vorlen::TFLOAT GetHashRadius() override { return m_oBox.GetBoundingRadius(); }
  const Vorlen::TVector4* GetHashPosition() override { return &m_oBox.GetPosition(); }
  void Update(Vorlen::TFLOAT a_fDeltaTime) override {}
  Vorlen::TBOOL CollideRay(const APhysics::ARay& a_rRay, AHitResult& a_rResult) override { return TFALSE; }
  Vorlen::TBOOL SweepAgainst(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection, const Vorlen::TVector4& a_rStart,
                             Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap) override
  {
    return TFALSE;
  }
  Vorlen::TBOOL SweepAgainstNoNormal(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                     const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap) override
  {
    return TFALSE;
  }
  Vorlen::TBOOL CollideSphere(ACollisionObject* a_pTarget, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT& a_rfDistance,
                              Vorlen::TVector4& a_rNormal) override
  {
    return TFALSE;
  }
  // The query box (not this object's own) against the target: its models
  // when it has collision data (the touched faces go into the contacts),
  // else its box, capsule or sphere. A hit target joins the hit list.
  Vorlen::TBOOL CollideBox(ACollisionObject* a_pTarget, const Vorlen::TOBBox& a_rBox, ACollisionModelRayHitList* a_pContacts,
                           ACollisionObjectHitList* a_pHitList, Vorlen::TFLOAT& a_rfValue, Vorlen::TVector4& a_rNormal) override;
  // The centre and the bounding radius, kept with the box.
  const Vorlen::TSphere* GetBoundingSphere() override { return &m_oSphere; }
  const Vorlen::TVector3* GetPosition() override { return &m_oBox.GetPosition().AsVector3(); }
  Vorlen::TFLOAT GetRadius() override { return m_oBox.GetBoundingRadius(); }
  void GetVelocity(Vorlen::TVector4& a_rOut) override { a_rOut.Set(0.0f, 0.0f, 0.0f, 0.0f); }
  Vorlen::TFLOAT GetHeight() override { return 0.0f; }
  Vorlen::TBOOL SetRadius(Vorlen::TFLOAT a_fRadius) override { return TTRUE; }
  Vorlen::TBOOL CollideSweptSphere(ACollisionObject* a_pMover, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                   const Vorlen::TVector4& a_rStart, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit,
                                   Vorlen::TFLOAT& a_rfStepGap) override
  {
    return TFALSE;
  }
  void Move(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fScale) override {}
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override {}

private:
  void UpdateSphere();

  Vorlen::TOBBox m_oBox;
  Vorlen::TSphere m_oSphere;
};

// A 2D shape on the ground plane (x and z) that the kinematics of moving
// units keep out of. Shapes (GetShape): 1 circle around the predicted
// position, 2 oriented box around the position, 4 capsule along the forward
// direction through the predicted position. Kinds (GetKind): 1 unit, 4
// interaction. This base answers every query with zero.
#pragma once

#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Vorlen/TObject.h"

class AKinematicsObstruction : public Vorlen::TObject
{
  TDECLARE_CLASS(AKinematicsObstruction, Vorlen::TObject)

public:
  enum Shape : Vorlen::TINT32
  {
    SHAPE_CIRCLE = 1,
    SHAPE_BOX = 2,
    SHAPE_CAPSULE = 4,
  };

  enum Kind : Vorlen::TINT32
  {
    KIND_UNIT = 1,
    KIND_INTERACTION = 4,
  };

  AKinematicsObstruction() = default;
  ~AKinematicsObstruction() override = default;

  virtual void Notify(Vorlen::TINT32) {}
  virtual const Vorlen::TVector4& GetPosition() { return Vorlen::TVector4::VEC_ZERO; }
  virtual Vorlen::TVector4& GetForward(Vorlen::TVector4& a_rOut);
  virtual Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut);
  virtual Vorlen::TFLOAT GetSpeed() { return 0.0f; }
  virtual Vorlen::TFLOAT GetRadius() { return 0.0f; }
  // Half sizes: x across, y along (for the capsule: half length, radius).
  virtual const Vorlen::TVector2& GetHalfExtents() { return Vorlen::TVector2::VEC_ZERO; }
  virtual Vorlen::TVector4& GetPredictedPosition(Vorlen::TFLOAT a_fTime, Vorlen::TVector4& a_rOut);
  virtual Vorlen::TINT32 GetShape() { return SHAPE_CIRCLE; }
  virtual Vorlen::TINT32 GetKind() = 0;

  // Whether a circle of the radius around the point (x, z) overlaps the
  // shape; when it does, how deep (0 for a box) into a_pfPenetration.
  Vorlen::TBOOL Intersects(Vorlen::TFLOAT a_fTime, const Vorlen::TVector2& a_rPoint, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT* a_pfPenetration);
};

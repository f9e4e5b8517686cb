// The shapes of a rigid body in the body's own space: a sphere, an oriented
// box, a capsule along the local z axis centred at the origin, or a
// composite of other shapes placed by local matrices. A placed shape is a
// shape with a matrix (rows 0 to 2 its axes, row 3 its position); the tests
// between placed shapes are in APrimCollide.h.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TObject.h"

class AGeomContactList;

class APrim : public Vorlen::TObject
{
  TDECLARE_CLASS(APrim, Vorlen::TObject)

public:
  enum Type : Vorlen::TINT32
  {
    Type_Sphere = 0,
    Type_Box = 1,
    Type_Capsule = 2,
    Type_Composite = 3,
    Type_Custom = 4,
    Type_NUMOF = 5,
  };

  explicit APrim(Vorlen::TINT32 a_eType) : m_eType(a_eType) {}
  ~APrim() override = default;

  // Centre (0, 0, 0) in the shape's space, radius in w.
  virtual void GetBoundingSphere(Vorlen::TVector4& a_rOut) = 0;

  Vorlen::TINT32 GetType() const { return m_eType; }

protected:
  Vorlen::TINT32 m_eType;
};

class APrimSphere : public APrim
{
  TDECLARE_CLASS(APrimSphere, APrim)

public:
  APrimSphere() : APrim(Type_Sphere), m_fRadius(0.0f) {}
  explicit APrimSphere(Vorlen::TFLOAT a_fRadius) : APrim(Type_Sphere), m_fRadius(a_fRadius) {}

  void GetBoundingSphere(Vorlen::TVector4& a_rOut) override { a_rOut.Set(0.0f, 0.0f, 0.0f, m_fRadius); }

  Vorlen::TFLOAT m_fRadius;
};

class APrimBox : public APrim
{
  TDECLARE_CLASS(APrimBox, APrim)

public:
  APrimBox() : APrim(Type_Box), m_vReserved(0.0f, 0.0f, 0.0f), m_vHalfExtents(0.0f, 0.0f, 0.0f) {}

  // The largest half extent.
  void GetBoundingSphere(Vorlen::TVector4& a_rOut) override;

  // Read by no test.
  Vorlen::TVector3 m_vReserved;
  Vorlen::TVector3 m_vHalfExtents;
};

// Its segment runs along the local z axis from -length / 2 to +length / 2.
class APrimCapsule : public APrim
{
  TDECLARE_CLASS(APrimCapsule, APrim)

public:
  APrimCapsule() : APrim(Type_Capsule), m_fRadius(0.0f), m_fLength(0.0f) {}

  void GetBoundingSphere(Vorlen::TVector4& a_rOut) override { a_rOut.Set(0.0f, 0.0f, 0.0f, m_fLength * 0.5f + m_fRadius); }

  Vorlen::TFLOAT m_fRadius;
  Vorlen::TFLOAT m_fLength;
};

class APrimComposite : public APrim
{
  TDECLARE_CLASS(APrimComposite, APrim)

public:
  // A child shape (not owned) and its place in the composite.
  struct Child
  {
    APrim* m_pPrim;
    Vorlen::TMatrix44 m_oLocal;
  };

  static constexpr Vorlen::TINT32 GROW_SIZE = 10;

  APrimComposite() : APrim(Type_Composite), m_aChildren(GROW_SIZE) {}

  // Radius 0.
  void GetBoundingSphere(Vorlen::TVector4& a_rOut) override { a_rOut.Set(0.0f, 0.0f, 0.0f, 0.0f); }

  void AddChild(APrim* a_pPrim, const Vorlen::TMatrix44& a_rLocal) { m_aChildren.Push(Child{a_pPrim, a_rLocal}); }

  Vorlen::TArray<Child> m_aChildren;
};

// A shape of kind 4 answers its tests itself: against a placed shape, a ray
// cast, and the preparation before a test against another shape. No shape
// of the game is one.
class APrimCustom : public APrim
{
public:
  APrimCustom() : APrim(Type_Custom) {}

  virtual Vorlen::TBOOL CollideWith(const Vorlen::TMatrix44& a_rMatrix, APrim* a_pOther, const Vorlen::TMatrix44& a_rOtherMatrix,
                                    AGeomContactList* a_pContacts) = 0;
  virtual Vorlen::TFLOAT CastRay(const Vorlen::TMatrix44& a_rMatrix, const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection,
                                 Vorlen::TArray<Vorlen::TFLOAT>& a_rHits, Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT a_fExtra) = 0;
  virtual void PrepareAgainst(APrim* a_pOther) = 0;
};

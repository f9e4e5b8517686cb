// A place where something can appear: a position, a facing and a type value
// chosen by its user.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TObject.h"

class ASpawnPoint : public Vorlen::TObject
{
  TDECLARE_CLASS(ASpawnPoint, Vorlen::TObject)

public:
  // The position and the type are not set.
  ASpawnPoint();
  ~ASpawnPoint() override = default;

  // Copies position, direction, colour and type; radius, the positioned
  // flag and the last value stay.
  ASpawnPoint& operator=(const ASpawnPoint& a_rOther);

  // Whether the point lies nearer than a_fDistance (x, y and z).
  virtual Vorlen::TBOOL IsWithin(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fDistance);
  virtual void OnUpdate() {}
  // Stores the position and marks the point positioned.
  virtual Vorlen::TVector4& SetPosition(const Vorlen::TVector4& a_rPosition);

  void SetType(Vorlen::TINT32 a_iType) { m_iType = a_iType; }
  Vorlen::TINT32 GetType() const { return m_iType; }
  const Vorlen::TVector4& GetPosition() const { return m_vPosition; }
  const Vorlen::TVector4& GetDirection() const { return m_vDirection; }
  void SetDirection(const Vorlen::TVector4& a_rDirection) { m_vDirection = a_rDirection; }
  Vorlen::TFLOAT GetRadius() const { return m_fRadius; }
  Vorlen::TUINT32 GetColour() const { return m_uiColour; }
  Vorlen::TBOOL IsPositioned() const { return m_bPositioned; }

private:
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vDirection;
  Vorlen::TFLOAT m_fRadius;
  Vorlen::TUINT32 m_uiColour;
  Vorlen::TINT32 m_iType;
  Vorlen::TBOOL m_bPositioned;
};

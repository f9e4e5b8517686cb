// The collision shape of a unit type: read from the type's
// "AUnitCollisionComponentData" block. It gives units no component; visible
// units build their collision object from it, steers and projectiles read the
// radius.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class AUnitCollisionComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AUnitCollisionComponentData, AUnitStaticData)

public:
  AUnitCollisionComponentData();
  ~AUnitCollisionComponentData() override = default;

  // Absent keys (or values of another type) keep the defaults; the height
  // defaults to the radius. Always true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;

  Vorlen::TFLOAT GetCollisionRadius() const { return m_fCollisionRadius; }
  Vorlen::TFLOAT GetSphereRaise() const { return m_fSphereRaise; }
  Vorlen::TFLOAT GetHeight() const { return m_fHeight; }
  Vorlen::TBOOL IsIgnoringObjectCollision() const { return m_bIgnoreObjectCollision; }
  Vorlen::TINT32 GetCollideFlags() const { return m_iCollideFlags; }

private:
  Vorlen::TFLOAT m_fCollisionRadius;
  Vorlen::TFLOAT m_fSphereRaise;
  Vorlen::TFLOAT m_fHeight;
  Vorlen::TBOOL m_bIgnoreObjectCollision;
  Vorlen::TINT32 m_iCollideFlags;
};

/*
 * Reads the collision shape of a unit type from its property block over the constructor's
 * defaults.
 */
#include "Units/Components/AUnitCollisionComponentData.h"

#include "Plugins/PPropertyParser/PBProperties.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitCollisionComponentData, AUnitStaticData, 0, 1)

AUnitCollisionComponentData::AUnitCollisionComponentData()
    : m_fCollisionRadius(0.0f), m_fSphereRaise(0.0f), m_fHeight(0.0f), m_bIgnoreObjectCollision(TFALSE), m_iCollideFlags(-1)
{
}

TBOOL AUnitCollisionComponentData::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  a_pProperties->GetOptionalFloat("CollisionRadius", m_fCollisionRadius);
  a_pProperties->GetOptionalFloat("SphereRaise", m_fSphereRaise);
  // Must stand between the two reads: a CollisionRadius of 0.5 without a Height gives a height of
  // 0.5, while a Height in the block replaces it.
  m_fHeight = m_fCollisionRadius;
  a_pProperties->GetOptionalFloat("Height", m_fHeight);
  a_pProperties->GetOptionalBool("IgnoreObjectCollision", m_bIgnoreObjectCollision);
  a_pProperties->GetOptionalInt("CollideFlags", m_iCollideFlags);
  return TTRUE;
}

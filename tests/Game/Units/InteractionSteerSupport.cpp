/*
 * Stores orders in public fields and counters instead of carrying them out. One static shared by
 * these steers decides whether a seek lasts. WalkUnitTypes supplies unit types that carry the
 * steer, and WalkSteer reaches it from a unit.
 */
#include "Game/Units/InteractionSteerSupport.h"

#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ATestWalkSteer, ATestHashSteer, 0, 1)

bool ATestWalkSteer::ms_bKeepSeeking = false;

TBOOL ATestWalkSteer::SeekPoint(const TVector4& a_rPoint, TFLOAT)
{
  m_vSeek = a_rPoint;
  m_iSeeks++;
  // Read once per seek: when clear, IsSeeking is already false after the order, and a later change
  // leaves the current seek alone.
  m_bSeeking = ms_bKeepSeeking;
  return TTRUE;
}

TBOOL ATestWalkSteer::SeekPointFacing(const TVector4& a_rPoint, const TVector4& a_rFinalFacing)
{
  m_vSeekFacing = a_rFinalFacing;
  // Goes through SeekPoint, so a facing seek also counts in m_iSeeks.
  return SeekPoint(a_rPoint, 0.0f);
}

TBOOL ATestWalkSteer::Stop()
{
  m_iStops++;
  m_bSeeking = false;
  return TTRUE;
}

TBOOL ATestWalkSteer::FaceDirection(const TVector4& a_rDirection)
{
  m_vFace = a_rDirection;
  m_iFaces++;
  return TTRUE;
}

namespace interactiontest {

unitstest::Entries WalkUnitTypes()
{
  unitstest::Entries aTypes;
  const std::pair<const char*, float> aRadii[] = {{"ram", 0.4f}, {"ewe", 0.3f}, {"bull", 0.5f}, {"big", 1.0f}};
  for (const auto& [szName, fRadius] : aRadii)
    aTypes.emplace_back(szName, unitstest::TypeNode(szName, "ATestUnit", "ATestWalkSteer",
                                                    {{"ASteerTraits", unitstest::PropertyNode::Block({{"Radius", unitstest::PropertyNode::Float(fRadius)}})},
                                                     {"AInteractionComponentData", unitstest::PropertyNode::Block({})}}));
  return aTypes;
}

ATestWalkSteer* WalkSteer(AUnit* a_pUnit)
{
  // The cast is unchecked: the unit's type must name ATestWalkSteer, as those of WalkUnitTypes do.
  return a_pUnit ? static_cast<ATestWalkSteer*>(a_pUnit->GetSteer()) : nullptr;
}

}  // namespace interactiontest

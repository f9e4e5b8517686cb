/*
 * Gives an agent its starting values, places it on a network, and carries its radius, area and
 * position through a quick save. Load has to read in the order Save writes, and the route is in
 * neither, so it must be planned again.
 */
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkAgent.h"

#include <cmath>
#include <cstring>

#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

AInteriorNetworkAgent::AInteriorNetworkAgent() : m_fRadius(1.0f), m_iArea(-1), m_vPosition(TVector4::VEC_ZERO), m_uiCollisionMask(0) {}

void AInteriorNetworkAgent::Place(const TVector4& a_rPosition, TINT32 a_iArea)
{
  m_iArea = a_iArea;
  m_vPosition = a_rPosition;
  m_oPath.Reset();
}

void AInteriorNetworkAgent::Save(AHackedQuickSave::Buffer* a_pBuffer) const
{
  if (!TVERIFY(a_pBuffer != TNULL)) return;
  TINT32 iRadiusBits;
  static_assert(sizeof(iRadiusBits) == sizeof(m_fRadius));
  // The radius travels as its raw bits, so nothing is rounded: 1.0 is written as 0x3F800000.
  memcpy(&iRadiusBits, &m_fRadius, sizeof(iRadiusBits));
  a_pBuffer->WriteInt32(iRadiusBits);
  a_pBuffer->WriteInt32(m_iArea);
  a_pBuffer->WriteVector4(m_vPosition);
}

void AInteriorNetworkAgent::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!TVERIFY(a_pBuffer != TNULL)) return;
  const TFLOAT fRadius = a_pBuffer->ReadFloat();
  // An agent outside any network was written as -1; read unsigned that is 0xFFFFFFFF, and the cast
  // makes it -1 again.
  m_iArea = TINT32(a_pBuffer->ReadUInt32());
  TVector4 vPosition;
  a_pBuffer->ReadVector4(vPosition);
  // A radius or place that no agent can have keeps the agent's own.
  if (std::isfinite(fRadius) && fRadius > 0.0f && fRadius <= MAX_RADIUS)
    m_fRadius = fRadius;
  else
    TUtil::Log(TUtil::LogType_Warning, "AInteriorNetworkAgent: a saved radius of %g is not taken\n", double(fRadius));
  if (std::isfinite(vPosition.x) && std::isfinite(vPosition.y) && std::isfinite(vPosition.z)) m_vPosition = vPosition;
}

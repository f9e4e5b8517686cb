// One polygon area of an interior network, a 64-byte record used in place
// from the network's loaded data, and the 8-byte record of one link to a
// neighbouring area.
// Least version: only what its callers need so far.
#pragma once

#include "Core/TPtr32.h"
#include "Core/Types.h"

class AInteriorNetwork;
struct AInteriorAreaEdge;

struct AInteriorAreaLink
{
  Vorlen::TINT32 m_iArea;
  Vorlen::TFLOAT m_fCost;
};

class AInteriorArea
{
public:
  Vorlen::TINT32 GetIndex() const { return m_iIndex; }
  Vorlen::TINT32 GetNumLinks() const { return m_iNumLinks; }
  // The first link to that neighbour, or null.
  const AInteriorAreaLink* FindLink(Vorlen::TINT32 a_iArea) const;

  Vorlen::TFLOAT m_fCentreX;
  Vorlen::TFLOAT m_fCentreZ;
  Vorlen::TFLOAT m_fMinX;
  Vorlen::TFLOAT m_fMinZ;
  Vorlen::TFLOAT m_fMaxX;
  Vorlen::TFLOAT m_fMaxZ;
  Vorlen::TPtr32<AInteriorNetwork> m_pNetwork;
  Vorlen::TINT32 m_iIndex;
  Vorlen::TINT32 m_iNumCorners;
  Vorlen::TPtr32<AInteriorAreaEdge> m_pCorners;
  Vorlen::TINT32 m_iNumLinks;
  Vorlen::TPtr32<AInteriorAreaLink> m_pLinks;
  Vorlen::TFLOAT m_fFloorHeight;
  Vorlen::TFLOAT m_fCostFactor;
  Vorlen::TPtr32<const char> m_szName;
  Vorlen::TUINT32 m_uiFlags;
};

static_assert(sizeof(AInteriorAreaLink) == 8);
static_assert(sizeof(AInteriorArea) == 64);
static_assert(offsetof(AInteriorArea, m_iIndex) == 28);
static_assert(offsetof(AInteriorArea, m_iNumLinks) == 40);
static_assert(offsetof(AInteriorArea, m_pLinks) == 44);
static_assert(offsetof(AInteriorArea, m_uiFlags) == 60);

// One polygon area of an interior network, a 64-byte record used in place
// from the network's loaded data, with the records it points at: its
// corners (each with the edge to the next corner) and its links to the
// neighbouring areas. The operations are two-dimensional in the XZ plane: a
// TVector2 holds (x, z), and cross(u, v) = u.x * v.z - u.z * v.x.
//
// Also here: the funnel of directions that string pulling narrows, the
// query of one sweep of a moving circle through the areas, and the set of
// areas a sweep has visited.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"

class AInteriorNetwork;

// Corner i of an area and the edge from it to corner i + 1 (the last edge
// closes the polygon): 28 bytes.
struct AInteriorAreaEdge
{
  Vorlen::TVector2 GetCorner() const { return Vorlen::TVector2(m_fX, m_fZ); }
  // Unit length, into the area.
  Vorlen::TVector2 GetNormal() const { return Vorlen::TVector2(m_fNormalX, m_fNormalZ); }
  Vorlen::TVector2 GetCornerNormal() const { return Vorlen::TVector2(m_fCornerNormalX, m_fCornerNormalZ); }
  Vorlen::TBOOL IsWall() const { return m_iNeighbour == -1; }

  Vorlen::TFLOAT m_fX;
  Vorlen::TFLOAT m_fZ;
  Vorlen::TFLOAT m_fNormalX;
  Vorlen::TFLOAT m_fNormalZ;
  Vorlen::TFLOAT m_fCornerNormalX;
  Vorlen::TFLOAT m_fCornerNormalZ;
  // The area across the edge; -1 for a wall.
  Vorlen::TINT32 m_iNeighbour;
};

// A link to a neighbour and the cost of stepping into it: 8 bytes.
struct AInteriorAreaLink
{
  Vorlen::TINT32 m_iArea;
  Vorlen::TFLOAT m_fCost;
};

// A wedge of directions from an apex. Not yet opened it holds every
// direction, closed none; open, a direction d lies inside when
// cross(right, d) >= 0 and cross(left, d) <= 0.
class AInteriorFunnel
{
public:
  enum State : Vorlen::TINT32
  {
    STATE_NOT_OPENED = 0,
    STATE_OPEN = 1,
    STATE_CLOSED = 2,
  };

  explicit AInteriorFunnel(const Vorlen::TVector2& a_rApex)
      : m_iState(STATE_NOT_OPENED), m_vApex(a_rApex), m_vLeft(0.0f, 0.0f), m_vRight(0.0f, 0.0f)
  {
  }

  void NarrowLeft(const Vorlen::TVector2& a_rDirection);
  void NarrowRight(const Vorlen::TVector2& a_rDirection);
  // The point forms take the direction from the apex.
  void NarrowLeftTo(const Vorlen::TVector2& a_rPoint) { NarrowLeft(a_rPoint - m_vApex); }
  void NarrowRightTo(const Vorlen::TVector2& a_rPoint) { NarrowRight(a_rPoint - m_vApex); }
  void NarrowTo(const Vorlen::TVector2& a_rLeft, const Vorlen::TVector2& a_rRight)
  {
    NarrowLeftTo(a_rLeft);
    NarrowRightTo(a_rRight);
  }
  Vorlen::TBOOL ContainsDirection(const Vorlen::TVector2& a_rDirection) const;
  Vorlen::TBOOL ContainsPoint(const Vorlen::TVector2& a_rPoint) const { return ContainsDirection(a_rPoint - m_vApex); }
  void Close() { m_iState = STATE_CLOSED; }
  Vorlen::TBOOL IsClosed() const { return m_iState == STATE_CLOSED; }

  Vorlen::TINT32 m_iState;
  Vorlen::TVector2 m_vApex;
  // Unit length once open.
  Vorlen::TVector2 m_vLeft;
  Vorlen::TVector2 m_vRight;
};

// The areas one sweep has entered, by their index: 18 words, 576 bits.
class AInteriorVisitedSet
{
public:
  static constexpr Vorlen::TINT32 NUM_WORDS = 18;
  static constexpr Vorlen::TINT32 NUM_BITS = NUM_WORDS * 32;

  AInteriorVisitedSet() { Clear(); }

  void Clear();
  // Indices outside the set are not kept.
  void Set(Vorlen::TINT32 a_iArea);
  // True for indices outside the set: they are never entered.
  Vorlen::TBOOL IsSet(Vorlen::TINT32 a_iArea) const;

private:
  Vorlen::TUINT32 m_auiWords[NUM_WORDS];
};

// One sweep of a circle from a start to an end: the portals it crosses,
// sorted by distance, and the wall it meets.
class AInteriorMoveQuery
{
public:
  static constexpr Vorlen::TINT32 MAX_NUM_CROSSINGS = 16;

  struct Crossing
  {
    Vorlen::TFLOAT m_fDistance;
    Vorlen::TINT32 m_iArea;
  };

  AInteriorMoveQuery();

  // Nothing blocked, nothing crossed, nothing travelled yet: the result is
  // the end.
  void Reset();
  // The area of the farthest crossing before the travelled distance, or
  // the start area.
  Vorlen::TINT32 GetEndArea() const;
  // Keeps the list sorted, equal distances in their order of arrival; a
  // crossing beyond the list's room is reported and dropped.
  void AddCrossing(Vorlen::TFLOAT a_fDistance, Vorlen::TINT32 a_iArea);

  Vorlen::TVector2 m_vStart;
  Vorlen::TINT32 m_iStartArea;
  Vorlen::TVector2 m_vEnd;
  Vorlen::TFLOAT m_fRadius;
  Vorlen::TBOOL m_bBlocked;
  // The largest float while nothing was hit, 0 after a wall contact.
  Vorlen::TFLOAT m_fTravelled;
  Vorlen::TINT32 m_iNumCrossings;
  Crossing m_aCrossings[MAX_NUM_CROSSINGS];
  Vorlen::TVector2 m_vResult;
  Vorlen::TVector2 m_vWallNormal;
  Vorlen::TVector2 m_vSlideNormal;
};

class AInteriorArea
{
public:
  enum Flags : Vorlen::TUINT32
  {
    // Straight lines keep a radius away from the wall corners.
    FLAG_AVOID_CORNERS = 0x1,
    // The floor is found by a ray of 100 against the world.
    FLAG_FLOOR_WORLD_RAY = 0x4,
    // The floor is found by a ray of 40 against the terrain.
    FLAG_FLOOR_TERRAIN_RAY = 0x8,
    // The floor is the terrain's bottom ground.
    FLAG_FLOOR_TERRAIN = 0x10,
    // Goals here keep their probed height even when it is 0.
    FLAG_KEEP_GOAL_HEIGHT = 0x20,
    // The area has a special entry.
    FLAG_SPECIAL = 0x80,
    // Never searched through; its portals are walls to movement.
    FLAG_NOT_ROUTABLE = 0x200,
  };

  // How near an edge shared with another area a point lies on it.
  static constexpr Vorlen::TFLOAT ON_EDGE_TOLERANCE = 1.0e-4f;

  Vorlen::TINT32 GetIndex() const { return m_iIndex; }
  Vorlen::TINT32 GetNumCorners() const { return m_iNumCorners; }
  const AInteriorAreaEdge& GetEdge(Vorlen::TINT32 a_iIndex) const { return m_pCorners.Get()[a_iIndex]; }
  Vorlen::TINT32 GetNumLinks() const { return m_iNumLinks; }
  const AInteriorAreaLink& GetLink(Vorlen::TINT32 a_iIndex) const { return m_pLinks.Get()[a_iIndex]; }
  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  Vorlen::TBOOL HasFlag(Vorlen::TUINT32 a_uiFlag) const { return (m_uiFlags & a_uiFlag) != 0; }
  Vorlen::TBOOL IsRoutable() const { return !HasFlag(FLAG_NOT_ROUTABLE); }
  Vorlen::TFLOAT GetFloorHeight() const { return m_fFloorHeight; }
  Vorlen::TFLOAT GetCostFactor() const { return m_fCostFactor; }
  Vorlen::TVector2 GetCentre2D() const { return Vorlen::TVector2(m_fCentreX, m_fCentreZ); }
  // The network whose data holds the record; null for a record of none.
  AInteriorNetwork* GetNetwork() const;

  // (centre x, floor y under the centre, centre z, 1).
  void GetCentre(Vorlen::TVector4& a_rOut) const;
  // Strictly inside the bounding box and inside the polygon, or on an edge
  // shared with another area (so that a point on the line between two areas
  // lies in one of them); an area of fewer than 3 corners holds nothing.
  Vorlen::TBOOL ContainsPoint(const Vorlen::TVector2& a_rPoint) const;
  Vorlen::TBOOL ContainsPoint(const Vorlen::TVector4& a_rPoint) const { return ContainsPoint(Vorlen::TVector2(a_rPoint.x, a_rPoint.z)); }
  // Within ON_EDGE_TOLERANCE of an edge that has a neighbour.
  Vorlen::TBOOL IsOnSharedEdge(const Vorlen::TVector2& a_rPoint) const;
  // The centre inside, and no edge (no wall when a_bWallsOnly) within the
  // radius.
  Vorlen::TBOOL ContainsCircle(const Vorlen::TVector2& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TBOOL a_bWallsOnly) const;
  Vorlen::TBOOL ContainsCircle(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TBOOL a_bWallsOnly) const
  {
    return ContainsCircle(Vorlen::TVector2(a_rCentre.x, a_rCentre.z), a_fRadius, a_bWallsOnly);
  }
  // The value of the special entry keyed by this area; 0 without one.
  Vorlen::TFLOAT GetSpecialHeight() const;
  // Point 0 or 1 of the special entry keyed by this area (point 0 of the
  // first entry when none is); null for other points or without special
  // entries.
  const Vorlen::TVector4* GetSpecialPoint(Vorlen::TINT32 a_iIndex) const;
  // The first link to that neighbour, or null.
  const AInteriorAreaLink* FindLink(Vorlen::TINT32 a_iArea) const;
  // The index is at least the network's number of primary areas.
  Vorlen::TBOOL IsAuxiliary() const;
  // A random point at least 0.5 inside the edges near it; the centre when
  // none can be found.
  void GetRandomPoint(Vorlen::TVector2& a_rOut) const;
  // A random point with the floor height there.
  void GetRandomPosition(Vorlen::TVector4& a_rOut) const;
  // Sweeps the query's circle from this area through every area it reaches
  // by portals, collecting the portals crossed and the wall most opposed to
  // the movement.
  void CollectCrossings(AInteriorMoveQuery& a_rQuery, AInteriorVisitedSet& a_rVisited) const;
  // Whether the straight line from a_rFrom to a_rTo keeps a_fRadius away
  // from the area's wall corners; when it does not, a_rOut is the detour
  // point of the most restrictive corner (else a_rTo). Each corner met
  // narrows the funnel when one is given.
  Vorlen::TBOOL AvoidCorners(const Vorlen::TVector2& a_rFrom, const Vorlen::TVector2& a_rTo, Vorlen::TFLOAT a_fRadius, Vorlen::TVector2& a_rOut,
                             AInteriorFunnel* a_pFunnel) const;

  Vorlen::TFLOAT m_fCentreX;
  Vorlen::TFLOAT m_fCentreZ;
  Vorlen::TFLOAT m_fMinX;
  Vorlen::TFLOAT m_fMinZ;
  Vorlen::TFLOAT m_fMaxX;
  Vorlen::TFLOAT m_fMaxZ;
  // Not used: the network is found by the record's address.
  Vorlen::TPtr32<AInteriorNetwork> m_pNetwork;
  Vorlen::TINT32 m_iIndex;
  Vorlen::TINT32 m_iNumCorners;
  Vorlen::TPtr32<AInteriorAreaEdge> m_pCorners;
  Vorlen::TINT32 m_iNumLinks;
  Vorlen::TPtr32<AInteriorAreaLink> m_pLinks;
  Vorlen::TFLOAT m_fFloorHeight;
  Vorlen::TFLOAT m_fCostFactor;
  // The stored text; the network keeps the pooled name.
  Vorlen::TPtr32<const char> m_szName;
  Vorlen::TUINT32 m_uiFlags;

private:
  void CollectCrossings(const AInteriorNetwork* a_pNetwork, AInteriorMoveQuery& a_rQuery, AInteriorVisitedSet& a_rVisited) const;
};

static_assert(sizeof(AInteriorAreaEdge) == 28);
static_assert(offsetof(AInteriorAreaEdge, m_fNormalX) == 8 && offsetof(AInteriorAreaEdge, m_fCornerNormalX) == 16 &&
              offsetof(AInteriorAreaEdge, m_iNeighbour) == 24);
static_assert(sizeof(AInteriorAreaLink) == 8 && offsetof(AInteriorAreaLink, m_fCost) == 4);
static_assert(sizeof(AInteriorArea) == 64);
static_assert(offsetof(AInteriorArea, m_fMinX) == 8 && offsetof(AInteriorArea, m_fMaxZ) == 20);
static_assert(offsetof(AInteriorArea, m_pNetwork) == 24);
static_assert(offsetof(AInteriorArea, m_iIndex) == 28);
static_assert(offsetof(AInteriorArea, m_iNumCorners) == 32 && offsetof(AInteriorArea, m_pCorners) == 36);
static_assert(offsetof(AInteriorArea, m_iNumLinks) == 40);
static_assert(offsetof(AInteriorArea, m_pLinks) == 44);
static_assert(offsetof(AInteriorArea, m_fFloorHeight) == 48 && offsetof(AInteriorArea, m_fCostFactor) == 52);
static_assert(offsetof(AInteriorArea, m_szName) == 56);
static_assert(offsetof(AInteriorArea, m_uiFlags) == 60);

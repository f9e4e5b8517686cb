// The world's debug drawing of hidden data, each behind a switch: the
// interior networks (areas, edges, wall normals, goals), the units'
// steering (radius, heading, path) and the terrain locators with their
// names. Everything goes into the debug drawing queue, flushed with the
// world. The network editor registers itself while active: its network is
// then drawn with the selection and hover highlights.
//
// Floor heights of the networks' corners are cached per network (at most
// 16 networks) and at most 256 new ones are computed per frame.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"

class ACamera;
class AInteriorNetwork;
class AInteriorNetworkPlacementState;
class ASteer;
class AUnit;

// The floor heights of one network's area corners.
struct AWorldDebugDrawHeightCache
{
  // Not yet computed.
  static constexpr Vorlen::TFLOAT UNKNOWN = 3.4028235e38f;

  AInteriorNetwork* m_pNetwork;
  // The network's data when the cache was built.
  const void* m_pData;
  // One per corner of the whole network.
  Vorlen::TFLOAT* m_pfHeights;
  // Per area: where its first corner lies in the heights.
  Vorlen::TINT32* m_piOffsets;
  Vorlen::TINT32 m_iNumAreas;
};

// The nearest label candidates, nearest first.
class AWorldDebugDrawLabels
{
public:
  static constexpr Vorlen::TINT32 MAX_LABELS = 6;

  // Kept when one of the six nearest so far.
  void Insert(Vorlen::TFLOAT a_fDistanceSq, Vorlen::TINT32 a_iIndex);
  Vorlen::TINT32 GetCount() const { return m_iCount; }
  Vorlen::TINT32 GetIndex(Vorlen::TINT32 a_iSlot) const { return m_aiIndices[a_iSlot]; }

  // A locator within 10 of the camera (not on it) in the cone of cosine
  // 0.9 round the view direction; its squared distance.
  static Vorlen::TBOOL IsCandidate(const Vorlen::TVector4& a_rCamera, const Vorlen::TVector4& a_rForward, const Vorlen::TVector4& a_rPoint,
                                   Vorlen::TFLOAT& a_rDistanceSq);

private:
  Vorlen::TFLOAT m_afDistanceSq[MAX_LABELS] = {};
  Vorlen::TINT32 m_aiIndices[MAX_LABELS] = {};
  Vorlen::TINT32 m_iCount = 0;
};

class AWorldDebugDraw : public Vorlen::TSingleton<AWorldDebugDraw>
{
public:
  enum Switch : Vorlen::TINT32
  {
    SWITCH_NETWORKS = 0,
    SWITCH_STEERING = 1,
    SWITCH_LOCATORS = 2,
    NUM_SWITCHES = 3,
  };

  static constexpr Vorlen::TINT32 MAX_HEIGHT_CACHES = 16;
  static constexpr Vorlen::TINT32 HEIGHT_BUDGET = 256;
  static constexpr Vorlen::TFLOAT NETWORK_RANGE = 40.0f;
  static constexpr Vorlen::TFLOAT UNIT_RANGE = 40.0f;
  static constexpr Vorlen::TFLOAT LOCATOR_RANGE = 30.0f;
  static constexpr Vorlen::TFLOAT LABEL_RANGE = 10.0f;
  static constexpr Vorlen::TFLOAT LABEL_COSINE = 0.9f;
  // Drawn lines stand this far above their floor (markers rise from it).
  static constexpr Vorlen::TFLOAT LIFT = 0.05f;

  static constexpr Vorlen::TUINT32 COLOUR_WHITE = 0xFFFFFFFF;
  static constexpr Vorlen::TUINT32 COLOUR_HOVER = 0xFFFFE600;
  static constexpr Vorlen::TUINT32 COLOUR_CYAN = 0xFF00FFFF;
  static constexpr Vorlen::TUINT32 COLOUR_PORTAL = 0xFF2850FF;
  static constexpr Vorlen::TUINT32 COLOUR_GREEN = 0xFF00FF40;
  static constexpr Vorlen::TUINT32 COLOUR_RED = 0xFFFF0000;
  static constexpr Vorlen::TUINT32 COLOUR_RED_FILL = 0x40FF0000;
  static constexpr Vorlen::TUINT32 COLOUR_MAGENTA = 0xFFFF00FF;
  static constexpr Vorlen::TUINT32 COLOUR_LOCATOR = 0xFFFFFF00;
  static constexpr Vorlen::TUINT32 COLOUR_LABEL = 0xFFC8C864;

  AWorldDebugDraw();
  ~AWorldDebugDraw();
  AWorldDebugDraw(const AWorldDebugDraw&) = delete;
  AWorldDebugDraw& operator=(const AWorldDebugDraw&) = delete;

  // Near the end of the main scene, before the debug drawing is flushed.
  void Render();

  Vorlen::TBOOL IsSwitchOn(Vorlen::TINT32 a_iSwitch) const { return a_iSwitch >= 0 && a_iSwitch < NUM_SWITCHES && m_abSwitches[a_iSwitch]; }
  void SetSwitch(Vorlen::TINT32 a_iSwitch, Vorlen::TBOOL a_bOn)
  {
    if (a_iSwitch >= 0 && a_iSwitch < NUM_SWITCHES) m_abSwitches[a_iSwitch] = a_bOn;
  }
  Vorlen::TBOOL IsAnySwitchOn() const;

  // The network editor whose network is drawn with its highlights while it
  // is active; null clears it.
  void SetEditor(AInteriorNetworkPlacementState* a_pEditor) { m_pEditor = a_pEditor; }
  AInteriorNetworkPlacementState* GetEditor() const { return m_pEditor; }

  // The caches of the network (every cache for null) go, the last cache in
  // use taking each one's place.
  void ReleaseHeightCaches(AInteriorNetwork* a_pNetwork);
  // The network's cache, built again when its data changed; a new one
  // evicts the first cache when all are in use.
  AWorldDebugDrawHeightCache* GetHeightCache(AInteriorNetwork* a_pNetwork);
  Vorlen::TINT32 GetNumHeightCaches() const { return m_iNumCaches; }
  const AWorldDebugDrawHeightCache& GetHeightCacheSlot(Vorlen::TINT32 a_iSlot) const { return m_aCaches[a_iSlot]; }
  // The corner's floor height: the editor's for its network, else the
  // cache's, else a new query while the frame's budget lasts.
  Vorlen::TBOOL GetVertexHeight(AInteriorNetwork* a_pNetwork, AWorldDebugDrawHeightCache* a_pCache, Vorlen::TINT32 a_iArea, Vorlen::TINT32 a_iVertex,
                                Vorlen::TFLOAT& a_rHeight);
  Vorlen::TINT32 GetHeightBudget() const { return m_iHeightBudget; }
  void SetHeightBudget(Vorlen::TINT32 a_iBudget) { m_iHeightBudget = a_iBudget; }

  // One network's areas, edges and goals within the radius of the centre.
  void RenderNetwork(AInteriorNetwork* a_pNetwork, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius);

  // The red-to-green ramp of an area's cost (1 green, 4 and more red).
  static Vorlen::TUINT32 GetCostColour(Vorlen::TFLOAT a_fCost);
  static void AddLine(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, Vorlen::TUINT32 a_uiColour);
  // The line with a two-stroke head at its end, in the x-z plane.
  static void AddArrowLine(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, Vorlen::TUINT32 a_uiColour);
  // The steer of a unit that is neither going nor hidden, and its position.
  static ASteer* GetShownSteer(AUnit* a_pUnit, Vorlen::TVector4& a_rPosition);
  static void AddCross(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fSize, Vorlen::TUINT32 a_uiColour);

private:
  // The editor, when it edits a network.
  AInteriorNetworkPlacementState* GetActiveEditor() const;
  void RenderNetworks(const Vorlen::TVector4& a_rCamera);
  void RenderSteering(const Vorlen::TVector4& a_rCamera);
  void RenderLocators(const ACamera* a_pCamera);
  void RenderNetworkGoals(AInteriorNetwork* a_pNetwork, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TBOOL a_bEdited);
  void BuildHeightCache(AWorldDebugDrawHeightCache& a_rCache, AInteriorNetwork* a_pNetwork);
  static void FreeHeightCache(AWorldDebugDrawHeightCache& a_rCache);

  Vorlen::TBOOL m_abSwitches[NUM_SWITCHES];
  AInteriorNetworkPlacementState* m_pEditor;
  AWorldDebugDrawHeightCache m_aCaches[MAX_HEIGHT_CACHES];
  Vorlen::TINT32 m_iNumCaches;
  Vorlen::TINT32 m_iHeightBudget;
};

// The terrain streaming.
// Least version: only what its callers need so far.
#pragma once

#include "Core/TMemory.h"
#include "Math/TVector4.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TSingleton.h"

class ACollisionData;
class ATerrainModelNode;

// The terrain's visibility data: its persistent block holds the collision
// that is not streamed.
struct ATerrainVIS
{
  Vorlen::TMemory::MemBlock* m_pPersistentBlock = TNULL;
};

class ATerrainInterface : public Vorlen::TSingleton<ATerrainInterface>
{
public:
  typedef void (*t_ModelNodeCallback)(ATerrainModelNode* a_pNode);

  ATerrainInterface() = default;
  ~ATerrainInterface() = default;
  ATerrainInterface(const ATerrainInterface&) = delete;
  ATerrainInterface& operator=(const ATerrainInterface&) = delete;

  // Every frame while it exists.
  void Update() {}
  // The terrain in the main scene, and its glow models; nothing is drawn yet.
  void Render() {}
  void RenderGlowModels() {}

  // Queues the loads the terrain still needs.
  void QueueStreamingAssets() { m_iNumQueueRequests++; }
  Vorlen::TINT32 GetNumQueueRequests() const { return m_iNumQueueRequests; }

  // The node's scene object (named a_szInstanceName), made from its managed
  // model; a node without a model first loads a_szModelName from asset
  // slot 0. Nothing is made for a node whose model did not load.
  void CreateModelInstance(ATerrainModelNode* a_pNode, const char* a_szModelName, const char* a_szInstanceName);

  t_ModelNodeCallback GetOnModelNodeReadyCallback() const { return m_fnOnModelNodeReady; }
  void SetOnModelNodeReadyCallback(t_ModelNodeCallback a_fnCallback) { m_fnOnModelNodeReady = a_fnCallback; }
  t_ModelNodeCallback GetOnCollisionModelReadyCallback() const { return m_fnOnCollisionModelReady; }
  void SetOnCollisionModelReadyCallback(t_ModelNodeCallback a_fnCallback) { m_fnOnCollisionModelReady = a_fnCallback; }

  Vorlen::TBOOL IsCollisionStreamed() const { return m_bCollisionStreamed; }
  void SetCollisionStreamed(Vorlen::TBOOL a_bStreamed) { m_bCollisionStreamed = a_bStreamed; }
  ATerrainVIS* GetVIS() { return &m_oVIS; }
  ATerrainLocatorList* GetLocatorList() { return &m_oLocatorList; }

  // The placed collision of the loaded terrain, which the ground queries
  // walk in order; false (reported) when it holds no more.
  Vorlen::TBOOL AddCollision(ACollisionData* a_pData);
  void RemoveCollision(ACollisionData* a_pData);
  // The ray (unit direction) against the terrain's collision: the distance
  // ends at the nearest hit.
  Vorlen::TBOOL CollideRay(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance, Vorlen::TUINT32 a_uiTypeMask,
                           Vorlen::TBOOL a_bCull);
  // The y of the highest surface between y = -40 and 40 at (x, z), and of
  // the lowest; 0 where there is none.
  Vorlen::TFLOAT GetGroundHeightTop(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ, Vorlen::TUINT32 a_uiTypeMask);
  Vorlen::TFLOAT GetGroundHeightBottom(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ, Vorlen::TUINT32 a_uiTypeMask);

  // Slows a speed on a slope by the normal's y: kept up to the slope start,
  // stopped up to the slope end, scaled down above it.
  static void ScaleSpeedBySlopeSoft(Vorlen::TFLOAT& a_rfSpeed, const Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fSlopeStart,
                                    Vorlen::TFLOAT a_fSlopeEnd);

private:
  Vorlen::TINT32 m_iNumQueueRequests = 0;
  t_ModelNodeCallback m_fnOnModelNodeReady = TNULL;
  t_ModelNodeCallback m_fnOnCollisionModelReady = TNULL;
  Vorlen::TBOOL m_bCollisionStreamed = TFALSE;
  ATerrainVIS m_oVIS;
  ATerrainLocatorList m_oLocatorList;
  Vorlen::T2Vector<ACollisionData*, 128> m_oCollision;
};

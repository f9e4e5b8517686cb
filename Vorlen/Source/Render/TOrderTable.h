// Deferred drawing. Materials registered in an order table receive render
// packets while a frame is built; flushing a table draws each queued
// material's packets through the shader that owns each packet's mesh. All
// tables share two fixed pools: material entries and packets.
#pragma once

#include "Render/TRenderPacket.h"
#include "Vorlen/TGenericPriList.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {

class TShader;
class TMesh;
class TMaterial;
class TOrderTable;

// A material's entry in the order tables.
class TRegMaterial : public TNodeList<TRegMaterial>::TNode
{
public:
  enum Flags : TUINT32
  {
    FLAGS_REGISTERED = 0x1,
    FLAGS_QUEUED = 0x2,
  };

  TRegMaterial() : m_uiFlags(0), m_pOrderTable(TNULL), m_pMaterial(TNULL), m_pFirstPacket(TNULL), m_pNextRegMat(TNULL) {}

  // A packet for the mesh at the head of this entry's chain; null, with
  // nothing queued, when the pool is used up.
  TRenderPacket* AddRenderPacket(TMesh* a_pMesh);
  // Draws the chain between the material's PreRender and PostRender and
  // empties it.
  void Render();

  TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }
  TMaterial* GetMaterial() const { return m_pMaterial; }
  void SetMaterial(TMaterial* a_pMaterial) { m_pMaterial = a_pMaterial; }
  TOrderTable* GetOrderTable() const { return m_pOrderTable; }
  void SetOrderTable(TOrderTable* a_pOrderTable) { m_pOrderTable = a_pOrderTable; }
  TRegMaterial* GetNextRegMat() const { return m_pNextRegMat; }
  void SetNextRegMat(TRegMaterial* a_pRegMat) { m_pNextRegMat = a_pRegMat; }
  TRenderPacket* GetFirstPacket() const { return m_pFirstPacket; }

private:
  TUINT32 m_uiFlags;
  TOrderTable* m_pOrderTable;
  TMaterial* m_pMaterial;
  TRenderPacket* m_pFirstPacket;
  TRegMaterial* m_pNextRegMat;
};

class TOrderTable : public TPriList<TOrderTable>::TNode
{
public:
  TOrderTable();
  // Also destroys the shared pools.
  ~TOrderTable();
  TOrderTable(const TOrderTable&) = delete;
  // Takes the shader and the queue, and the priority while the table is in
  // no list; a registered table keeps its place (and so its priority) among
  // the render interface's tables.
  TOrderTable& operator=(const TOrderTable& a_rOther);

  // Registers the table with the render interface under a_iPriority.
  TBOOL Create(TShader* a_pShader, TINT32 a_iPriority);
  TShader* GetShader() const { return m_pShader; }

  static void CreateStaticData(TUINT32 a_uiMaxMaterials, TUINT32 a_uiMaxRenderPackets);
  static void DestroyStaticData();

  // Null when the entry pool is used up.
  TRegMaterial* RegisterMaterial(TMaterial* a_pMaterial);
  static void DeregisterMaterial(TRegMaterial* a_pRegMat);
  static void DeregisterAllMaterials();

  // Queues the entry in this table, once per frame.
  void UseMaterial(TRegMaterial* a_pRegMat);
  // The next packet of the pool; the pool's first packet is never handed out.
  static TRenderPacket* AllocRenderPacket();

  // Draws the queue; Flush brackets it with the shader's StartFlush and
  // EndFlush and keeps the packet high-water mark.
  void Render();
  void Flush();

  TRegMaterial* GetFirstQueued() const { return m_pQueue; }

  static TUINT32 GetMaxMaterials() { return s_uiMaxMaterials; }
  static TUINT32 GetNumRegisteredMaterials() { return s_uiNumRegisteredMaterials; }
  static TUINT32 GetMaxRenderPackets() { return s_uiMaxRenderPackets; }
  static TUINT32 GetOrigMaxRenderPackets() { return s_uiOrigMaxRenderPackets; }
  static TUINT32 GetNumRenderPackets() { return s_uiNumRenderPackets; }
  static TUINT32 GetMaxNumRenderPackets() { return s_uiMaxNumRenderPackets; }
  static TRegMaterial* GetRegMaterials() { return s_pRegMaterials; }
  static TRenderPacket* GetRenderPackets() { return s_pRenderPackets; }
  static TNodeList<TRegMaterial>& GetFreeList() { return s_llRegMatFreeList; }
  static TNodeList<TRegMaterial>& GetRegisteredList() { return s_llRegMatRegisteredList; }

private:
  TShader* m_pShader;
  // Head of this frame's queue of materials.
  TRegMaterial* m_pQueue;

  static TRegMaterial* s_pRegMaterials;
  static TUINT32 s_uiMaxMaterials;
  static TUINT32 s_uiNumRegisteredMaterials;
  static TNodeList<TRegMaterial> s_llRegMatFreeList;
  static TNodeList<TRegMaterial> s_llRegMatRegisteredList;
  static TRenderPacket* s_pRenderPackets;
  static TUINT32 s_uiMaxRenderPackets;
  static TUINT32 s_uiOrigMaxRenderPackets;
  static TUINT32 s_uiNumRenderPackets;
  static TUINT32 s_uiMaxNumRenderPackets;
};

}  // namespace Vorlen

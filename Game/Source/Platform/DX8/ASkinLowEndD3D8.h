// The low-end path shared by the skin and effects shaders on Direct3D 8:
// one directional light and a white material through the fixed function;
// meshes whose sub-meshes use one bone each are drawn from their own vertex
// pool with the bone folded into the world transform, the others are
// skinned on the processor into dynamic vertex buffers of 8000 vertices.
#pragma once

#include "D3D8/D3D8.h"
#include "Core/Types.h"

namespace Vorlen {
class TMatrix44;
class TOrderTable;
class TRenderPacket;
class TVertexPoolResourceInterface;
}
struct ASkinSubMesh;

namespace ASkinLowEndD3D8 {

// Fixed-function vertex formats: the skin vertex read as position, normal,
// diffuse (the weights), specular (the bone references) and one texture
// coordinate set; the processor's output vertex.
constexpr DWORD FVF_SKIN = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
constexpr DWORD FVF_OUTPUT = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr Vorlen::TUINT32 SKIN_STRIDE = 40;
constexpr Vorlen::TUINT32 OUTPUT_STRIDE = 32;
constexpr Vorlen::TUINT32 BUFFER_SIZE = 256000;
constexpr Vorlen::TUINT32 MAX_VERTICES = BUFFER_SIZE / OUTPUT_STRIDE;

// The dynamic vertex buffers of a shader's processor skinning. Buffers that
// were locked move to the tail, so the next draw tries the others first.
class BufferList
{
public:
  BufferList() : m_pHead(TNULL), m_pTail(TNULL), m_uiCount(0) {}
  ~BufferList() { Release(); }
  BufferList(const BufferList&) = delete;
  BufferList& operator=(const BufferList&) = delete;

  // The first buffer that locks a_uiBytes with discard and no system lock
  // (moved to the tail), else a new buffer (put at the head); null, with no
  // node kept, when none locks. *a_ppData points at the locked memory.
  IDirect3DVertexBuffer8* Lock(IDirect3DDevice8* a_pDevice, UINT a_uiBytes, BYTE** a_ppData);
  // Releases every buffer and deletes every node.
  void Release();
  Vorlen::TUINT32 GetCount() const { return m_uiCount; }

private:
  struct Node
  {
    IDirect3DVertexBuffer8* pBuffer;
    Node* pPrev;
    Node* pNext;
  };
  void Unlink(Node* a_pNode);
  void InsertHead(Node* a_pNode);
  void InsertTail(Node* a_pNode);

  Node* m_pHead;
  Node* m_pTail;
  Vorlen::TUINT32 m_uiCount;
};

// What the path reads of a skin or effects mesh.
struct MeshData
{
  Vorlen::TVertexPoolResourceInterface* pVertexPool;
  const ASkinSubMesh* pSubMeshes;
  Vorlen::TUINT32 uiNumSubMeshes;
};

// The material and light records a family starts from.
D3DMATERIAL8 DefaultMaterial();
D3DLIGHT8 DefaultLight();

// The light colour the fixed function takes: divided by 255 when any
// component is above 1.
void LightColour(const float a_afColour[3], float a_afOut[3]);

// The fixed-function state of the path, the packets still queued in
// a_rTable drawn, then specular restored and fog off.
void SetupLowEndMode(Vorlen::TBOOL a_bRenderEnvMap, Vorlen::TOrderTable& a_rTable);
// The same state alone, specular off; the specular state before is given
// back.
DWORD SetLowEndPassState(Vorlen::TBOOL a_bRenderEnvMap);

// Draws one packet: a_rLight takes the packet's light (rotated into view
// space by a_rWorldView) and goes to light 0 with a_rMaterial.
void RenderLowEnd(Vorlen::TRenderPacket* a_pPacket, const MeshData& a_rMesh, BufferList& a_rBuffers, const Vorlen::TMatrix44& a_rWorldView,
                  D3DLIGHT8& a_rLight, const D3DMATERIAL8& a_rMaterial, Vorlen::TBOOL a_bRigid, Vorlen::TBOOL a_bSSE);

}  // namespace ASkinLowEndD3D8

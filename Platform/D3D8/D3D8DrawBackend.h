// The seam between the Direct3D 8 stand-in's device and whatever draws: the
// device validates each draw, builds a record of it with the states in force
// and hands it to its back end. The default back end keeps the records for
// tests (D3D8Layer::GetDraws); a rasterising back end can take its place.
#pragma once

#include "D3D8/D3D8.h"
#include "D3D8/D3D8Memory.h"

namespace D3D8Layer {

constexpr UINT kRenderStateSlots = 256;       // render states are indexed by their D3DRS_ value
constexpr UINT kTextureStageStateSlots = 32;  // texture stage states by their D3DTSS_ value
constexpr UINT kMaxTextureStages = 8;
constexpr UINT kMaxStreams = 16;
constexpr UINT kMaxPixelShaderConstants = 8;
constexpr UINT kMaxVertexShaderConstants = 256;
constexpr UINT kMaxDrawClipPlanes = 8;  // user clip planes a draw carries

}  // namespace D3D8Layer

struct D3D8DrawRecord
{
  enum Kind
  {
    DRAW_PRIMITIVE,
    DRAW_INDEXED_PRIMITIVE,
    DRAW_PRIMITIVE_UP,
    DRAW_INDEXED_PRIMITIVE_UP
  };

  struct Stream
  {
    IDirect3DVertexBuffer8* pBuffer;  // null for the user-memory draws
    UINT uiStride;
    D3D8Memory::SysVector<BYTE> oData;  // the uiNumVertices vertices the draw reads
  };

  struct Light
  {
    DWORD uiIndex;
    D3DLIGHT8 oLight;
  };

  Kind eKind;
  D3DPRIMITIVETYPE ePrimitiveType;
  UINT uiPrimitiveCount;
  UINT uiStartVertex;      // DrawPrimitive
  UINT uiMinIndex;         // indexed draws
  UINT uiNumVertices;      // vertices read
  UINT uiStartIndex;       // DrawIndexedPrimitive
  UINT uiBaseVertexIndex;  // DrawIndexedPrimitive (from SetIndices)
  UINT uiFirstVertex;      // vertex number of the first captured vertex: StartVertex, MinIndex or 0
  UINT uiIndexCount;
  D3DFORMAT eIndexFormat;  // indexed draws
  UINT uiFrame;            // presents done before the draw

  // States in force
  DWORD aRenderStates[D3D8Layer::kRenderStateSlots];
  DWORD aTextureStageStates[D3D8Layer::kMaxTextureStages][D3D8Layer::kTextureStageStateSlots];
  IDirect3DBaseTexture8* apTextures[D3D8Layer::kMaxTextureStages];  // identities only: no reference is held
  Stream aStreams[D3D8Layer::kMaxStreams];  // the streams the vertex shader reads
  IDirect3DIndexBuffer8* pIndexBuffer;
  D3D8Memory::SysVector<BYTE> oIndexData;  // the indices the draw reads
  DWORD uiVertexShader;
  DWORD uiPixelShader;
  D3DMATRIX oView;
  D3DMATRIX oProjection;
  D3DMATRIX aWorld[4];
  D3DMATRIX aTexture[8];
  D3DVIEWPORT8 oViewport;
  D3DMATERIAL8 oMaterial;
  D3D8Memory::SysVector<Light> aLights;  // enabled lights
  D3D8Memory::SysVector<float> oVertexShaderConstants;  // four floats per register, as many registers as the caps allow
  float aPixelShaderConstants[D3D8Layer::kMaxPixelShaderConstants][4];
  IDirect3DSurface8* pRenderTarget;
  IDirect3DSurface8* pDepthStencil;
  float aClipPlanes[D3D8Layer::kMaxDrawClipPlanes][4];
  // The program's memory of a user-memory draw, valid during the back end's
  // Draw only (vertex 0 and index 0), whether or not the data is captured.
  const BYTE* pUserVertices;
  const BYTE* pUserIndices;

  DWORD RenderState(D3DRENDERSTATETYPE a_eState) const { return aRenderStates[DWORD(a_eState) & 255]; }
  DWORD TextureStageState(DWORD a_uiStage, D3DTEXTURESTAGESTATETYPE a_eType) const
  {
    return aTextureStageStates[a_uiStage & 7][DWORD(a_eType) & 31];
  }
  // i-th index of an indexed draw.
  UINT Index(UINT a_uiIndex) const;
  // A captured vertex by its number (the value an index holds, or StartVertex + i); null outside the capture.
  const BYTE* Vertex(UINT a_uiStream, UINT a_uiVertex) const;
};

namespace D3D8Impl {
class DeviceChild;
class Surface;
}  // namespace D3D8Impl

class D3D8DrawBackend
{
public:
  virtual ~D3D8DrawBackend() {}

  virtual void Draw(IDirect3DDevice8* a_pDevice, const D3D8DrawRecord& a_rDraw) = 0;
  // After the device cleared its render target and depth buffer in memory.
  virtual void Clear(IDirect3DDevice8* a_pDevice, DWORD a_uiCount, const D3DRECT* a_pRects, DWORD a_uiFlags, D3DCOLOR a_uiColour,
                     float a_fZ, DWORD a_uiStencil)
  {
  }
  virtual void Present(IDirect3DDevice8* a_pDevice) {}
  virtual void Reset(IDirect3DDevice8* a_pDevice) {}
  // A texture, buffer or surface of the device is going: forget what is kept for it.
  virtual void ResourceDestroyed(IDirect3DDevice8* a_pDevice, D3D8Impl::DeviceChild* a_pResource) {}
  // The program is about to read or write a render target's memory: bring
  // the memory up to date with what was drawn into it.
  virtual void ReadBack(IDirect3DDevice8* a_pDevice, D3D8Impl::Surface* a_pSurface) {}
};

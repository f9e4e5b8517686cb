// The Dear ImGui renderer back end on Direct3D 8. Direct3D 8 has no scissor
// test, so each draw command's clip rectangle is written into a stencil
// buffer of the back end's own and the command is drawn where it matches.
// All device objects live in the default pool: release them before a device
// reset (InvalidateDeviceObjects) and make them again after it
// (CreateDeviceObjects, or the next NewFrame).
#pragma once

#include <imgui.h>

#include "D3D8/D3D8.h"

// The back end's state, kept in io.BackendRendererUserData.
struct ImGui_ImplDX8_BackendData
{
  IDirect3DDevice8* Device;                  // one reference held
  IDirect3DVertexBuffer8* VertexBuffer;      // the vertices of all draw lists of a frame
  IDirect3DIndexBuffer8* IndexBuffer;        // their 16-bit indices
  IDirect3DVertexBuffer8* MaskVertexBuffer;  // the six vertices of the clip mask
  IDirect3DTexture8* FontAtlasTexture;
  int VertexCapacity;
  int IndexCapacity;
  IDirect3DSurface8* StencilSurface;     // D3DFMT_D24S8, the size of the device's depth buffer
  IDirect3DSurface8* SavedDepthStencil;  // the device's depth-stencil surface while a frame is drawn
  bool DepthStencilSaved;                // SavedDepthStencil holds this frame's surface (null included)
};

// A vertex as the back end draws it: D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1.
struct ImGui_ImplDX8_Vertex
{
  float x, y, z;
  D3DCOLOR colour;
  float u, v;
};
static_assert(sizeof(ImGui_ImplDX8_Vertex) == 24, "the vertex is 24 bytes");

constexpr DWORD ImGui_ImplDX8_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr int ImGui_ImplDX8_VertexHeadroom = 5000;
constexpr int ImGui_ImplDX8_IndexHeadroom = 10000;

// False, with nothing changed, when a renderer back end is initialised already.
bool ImGui_ImplDX8_Init(IDirect3DDevice8* device);
void ImGui_ImplDX8_Shutdown();
void ImGui_ImplDX8_NewFrame();
void ImGui_ImplDX8_RenderDrawData(ImDrawData* draw_data);
bool ImGui_ImplDX8_CreateDeviceObjects();
void ImGui_ImplDX8_InvalidateDeviceObjects();

// The state record; null without a current ImGui context.
ImGui_ImplDX8_BackendData* ImGui_ImplDX8_GetData();
// ImGui's packed colour (R in the low byte) as a D3DCOLOR (B in the low byte).
inline D3DCOLOR ImGui_ImplDX8_ConvertColour(ImU32 c)
{
  return (c & 0xFF00FF00u) | ((c & 0x00FF0000u) >> 16) | ((c & 0xFFu) << 16);
}

// What the Direct3D 8 shader families share when they set device state: the
// device and the current context, textures bound with their addressing, the
// transform of a packet and the fixed-function state of immediate geometry.
#pragma once

#include "D3D8/D3D8.h"
#include "Core/Types.h"

namespace Vorlen {
class TMatrix44;
class TRenderContextD3D;
class TTexture;
class TRenderPacket;
}

namespace AShaderStateD3D8 {

// The render interface's device, or null.
IDirect3DDevice8* Device();
// The current render context, or null.
Vorlen::TRenderContextD3D* CurrentContext();

// The device's capabilities, or before the device exists those of Direct3D
// for adapter 0 and the hardware device type; false (reported when there is
// no Direct3D object) when they cannot be read.
Vorlen::TBOOL GetCaps(D3DCAPS8* a_pCaps);

// Whether the current device's adapter describes itself as a_szDescription
// (letter case ignored); false before a device is chosen.
Vorlen::TBOOL IsAdapterDescription(const char* a_szDescription);

// Validates the texture (a Direct3D 8 texture resource) and, when it has a
// device texture, binds it to the stage with its u and v addressing; false
// (the stage left as it was) otherwise.
Vorlen::TBOOL BindTexture(DWORD a_uiStage, Vorlen::TTexture* a_pTexture);

// c0-c3: the transpose of the packet's model-view x the context's
// projection.
void SetTransformConstants(IDirect3DDevice8* a_pDevice, const Vorlen::TRenderPacket* a_pPacket, Vorlen::TRenderContextD3D* a_pContext);

// Stage 0 modulates texture and current colour with linear filtering, stage
// 1 off; the vertex format of position, colour and one texture coordinate;
// identity view, the context's projection; no pixel shader; the alpha test
// passes alpha above 1; blending as asked; specular, lighting and fog off.
void SetFixedFunctionState(Vorlen::TBOOL a_bBlend);

// Sets a matrix as it is, row by row.
void SetTransform(IDirect3DDevice8* a_pDevice, D3DTRANSFORMSTATETYPE a_eState, const Vorlen::TMatrix44& a_rMatrix);
void SetIdentity(IDirect3DDevice8* a_pDevice, D3DTRANSFORMSTATETYPE a_eState);

}  // namespace AShaderStateD3D8

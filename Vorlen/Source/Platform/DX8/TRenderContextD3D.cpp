/*
 * Turns a render context's viewport, projection and fog values into device state. Update rebuilds
 * the projection matrix and then the frustum planes while the context is dirty, and sends the view
 * and projection transforms. The Compute methods without parameters pass the context's members to
 * the inherited versions. The device is looked up through the renderer singleton on each use; when
 * there is none, the matrices and planes are still computed and just the device calls are skipped.
 */
#include "Platform/DX8/TRenderContextD3D.h"

#include <cstring>

#include "Platform/DX8/TRenderD3DInterface.h"

namespace Vorlen {

namespace {

IDirect3DDevice8* RenderContextD3DGetDevice()
{
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  return pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
}

// A colour component times 255, truncated, low 8 bits.
DWORD ColourByte(TFLOAT a_fComponent)
{
  const TFLOAT fValue = a_fComponent * 255.0f;
  // The negated test also catches NaN; converting such values to an integer is undefined. In
  // range, 0.5 gives 127 and 2.0 gives 510, whose low byte is 254.
  if (!(fValue > -2147483648.0f && fValue < 2147483648.0f)) return 0;
  return DWORD(TINT32(fValue)) & 0xFFu;
}

DWORD FloatBits(TFLOAT a_fValue)
{
  // Render states are DWORDs, and the fog distances travel as the float's bit pattern; a numeric
  // cast would send 10.0 as the integer 10.
  DWORD uiBits;
  memcpy(&uiBits, &a_fValue, sizeof(uiBits));
  return uiBits;
}

}  // namespace

TRenderContextD3D::TRenderContextD3D(TRenderInterface* a_pRenderer) : TRenderContext(a_pRenderer), m_oProjectionMatrix(TMatrix44::IDENTITY) {}

TRenderContextD3D::~TRenderContextD3D() = default;

void TRenderContextD3D::ComputePerspectiveProjection()
{
  ComputePerspectiveProjection(m_oProjectionMatrix, m_oViewportParams, m_oProjParams);
}

void TRenderContextD3D::ComputeOrthographicProjection()
{
  ComputeOrthographicProjection(m_oProjectionMatrix, m_oViewportParams, m_oProjParams);
}

void TRenderContextD3D::ComputePerspectiveFrustum()
{
  ComputePerspectiveFrustum(m_aFrustumPlanes, m_oViewportParams, m_oProjParams);
}

void TRenderContextD3D::ComputeOrthographicFrustum()
{
  ComputeOrthographicFrustum(m_aFrustumPlanes, m_oViewportParams, m_oProjParams);
}

void TRenderContextD3D::Update()
{
  if (!IsDirty()) return;

  if (m_eCameraMode != 0)
  {
    ComputeOrthographicProjection();
    ComputeOrthographicFrustum();
  }
  else
  {
    ComputePerspectiveProjection();
    ComputePerspectiveFrustum();
  }
  // The guard planes equal the frustum planes here, with no margin added.
  memcpy(m_aGuardPlanes, m_aFrustumPlanes, sizeof(m_aGuardPlanes));

  IDirect3DDevice8* pDevice = RenderContextD3DGetDevice();
  if (!pDevice) return;
  pDevice->SetTransform(D3DTS_VIEW, reinterpret_cast<const D3DMATRIX*>(&TMatrix44::IDENTITY));
  pDevice->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(&m_oProjectionMatrix));
}

void TRenderContextD3D::EnableFogHAL()
{
  IDirect3DDevice8* pDevice = RenderContextD3DGetDevice();
  if (!pDevice) return;

  const DWORD uiColour = (ColourByte(m_FogColour.x) << 16) | (ColourByte(m_FogColour.y) << 8) | ColourByte(m_FogColour.z);
  pDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  pDevice->SetRenderState(D3DRS_FOGCOLOR, uiColour);
  pDevice->SetRenderState(D3DRS_FOGSTART, FloatBits(m_fFogDistanceStart));
  pDevice->SetRenderState(D3DRS_FOGEND, FloatBits(m_fFogDistanceEnd));
}

void TRenderContextD3D::DisableFogHAL()
{
  IDirect3DDevice8* pDevice = RenderContextD3DGetDevice();
  if (pDevice) pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

}  // namespace Vorlen

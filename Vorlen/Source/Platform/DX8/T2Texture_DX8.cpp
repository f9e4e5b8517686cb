/*
 * Manages the two things a texture object holds: a block of image-file bytes and the Direct3D
 * texture made from them. SetData supplies the bytes, and Load reads their header to choose
 * between a 2D, volume or cube texture. Load keeps the bytes, so it can run again. Unload gives up
 * both, and the destructor and assignment rely on it.
 */
#include "Platform/DX8/T2Texture.h"

#include <cstring>

#include "Platform/DX8/TRenderD3DInterface.h"

namespace Vorlen {

T2Texture::T2Texture() : m_uiDataSize(0), m_pData(TNULL), m_pD3DTexture(TNULL)
{
  memset(&m_ImageInfo, 0, sizeof(m_ImageInfo));
}

T2Texture::~T2Texture()
{
  Unload();
}

T2Texture& T2Texture::operator=(const T2Texture& a_rOther)
{
  // Without this test, Unload would free the very data about to be copied.
  if (this == &a_rOther) return *this;
  Unload();
  m_uiDataSize = a_rOther.m_uiDataSize;
  if (a_rOther.m_pData)
  {
    // Allocated with operator new to match the operator delete in Unload.
    m_pData = operator new(a_rOther.m_uiDataSize ? a_rOther.m_uiDataSize : 1);
    if (a_rOther.m_uiDataSize) memcpy(m_pData, a_rOther.m_pData, a_rOther.m_uiDataSize);
  }
  m_ImageInfo = a_rOther.m_ImageInfo;
  m_pD3DTexture = a_rOther.m_pD3DTexture;
  if (m_pD3DTexture) m_pD3DTexture->AddRef();
  return *this;
}

void T2Texture::SetData(void* a_pData, TUINT32 a_uiDataSize)
{
  m_pData = a_pData;
  m_uiDataSize = a_uiDataSize;
}

HRESULT T2Texture::Load()
{
  TASSERT(m_pData != TNULL && m_uiDataSize != 0);

  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  IDirect3DDevice8* pDevice = pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;

  // On failure the device texture from an earlier Load is still held, because it is released only
  // further down.
  HRESULT hRes = D3DXGetImageInfoFromFileInMemory(m_pData, m_uiDataSize, &m_ImageInfo);
  if (hRes != S_OK) return hRes;

  // A texture loaded before is replaced, not lost.
  if (m_pD3DTexture)
  {
    m_pD3DTexture->Release();
    m_pD3DTexture = TNULL;
  }

  switch (m_ImageInfo.ResourceType)
  {
    case D3DRTYPE_TEXTURE:
    {
      // D3DX writes through a pointer to this exact interface type, so the base-class field cannot
      // be passed directly.
      IDirect3DTexture8* pTexture = TNULL;
      hRes = D3DXCreateTextureFromFileInMemory(pDevice, m_pData, m_uiDataSize, &pTexture);
      m_pD3DTexture = pTexture;
      return hRes;
    }
    case D3DRTYPE_VOLUMETEXTURE:
    {
      IDirect3DVolumeTexture8* pTexture = TNULL;
      hRes = D3DXCreateVolumeTextureFromFileInMemory(pDevice, m_pData, m_uiDataSize, &pTexture);
      m_pD3DTexture = pTexture;
      return hRes;
    }
    case D3DRTYPE_CUBETEXTURE:
    {
      IDirect3DCubeTexture8* pTexture = TNULL;
      hRes = D3DXCreateCubeTextureFromFileInMemory(pDevice, m_pData, m_uiDataSize, &pTexture);
      m_pD3DTexture = pTexture;
      return hRes;
    }
    default:
      return D3DERR_WRONGTEXTUREFORMAT;
  }
}

// Clearing each pointer after its release makes a second call do nothing.
void T2Texture::Unload()
{
  if (m_pD3DTexture)
  {
    m_pD3DTexture->Release();
    m_pD3DTexture = TNULL;
  }
  if (m_pData)
  {
    operator delete(m_pData);
    m_pData = TNULL;
  }
}

}  // namespace Vorlen

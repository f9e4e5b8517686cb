// A decoded image: image-file bytes that the D3DX library turns into a device
// texture of the kind the image needs (2D, cube or volume). Textures made
// from it with CreateFromT2Texture borrow its device texture.
#pragma once

#include "Core/Types.h"
#include "D3DX8/D3DX8.h"

namespace Vorlen {

class T2Texture
{
public:
  T2Texture();
  ~T2Texture();

  T2Texture(const T2Texture&) = delete;
  // Takes every field; the data is copied into a block of this texture's own
  // and the device texture gains a reference, since each texture frees both.
  T2Texture& operator=(const T2Texture& a_rOther);

  // The texture owns the data from now on; it must come from the engine heap.
  void SetData(void* a_pData, TUINT32 a_uiDataSize);
  void GetData(void*& a_rpData, TUINT32& a_ruiDataSize) const
  {
    a_rpData = m_pData;
    a_ruiDataSize = m_uiDataSize;
  }
  void GetData(const void*& a_rpData, TUINT32& a_ruiDataSize) const
  {
    a_rpData = m_pData;
    a_ruiDataSize = m_uiDataSize;
  }

  // Makes the device texture on the render interface's device.
  HRESULT Load();
  // Releases the device texture and frees the data; the size stays.
  void Unload();

  const D3DXIMAGE_INFO& GetImageInfo() const { return m_ImageInfo; }
  TUINT32 GetWidth() const { return m_ImageInfo.Width; }
  TUINT32 GetHeight() const { return m_ImageInfo.Height; }
  TUINT32 GetMipLevels() const { return m_ImageInfo.MipLevels; }

  // The device texture as its kind; null when the image is of another kind
  // (a cube map is never handed out as a 2D texture).
  IDirect3DTexture8* GetD3DTexture() const { return Is(D3DRTYPE_TEXTURE) ? static_cast<IDirect3DTexture8*>(m_pD3DTexture) : TNULL; }
  IDirect3DCubeTexture8* GetD3DCubeTexture() const
  {
    return Is(D3DRTYPE_CUBETEXTURE) ? static_cast<IDirect3DCubeTexture8*>(m_pD3DTexture) : TNULL;
  }
  IDirect3DVolumeTexture8* GetD3DVolumeTexture() const
  {
    return Is(D3DRTYPE_VOLUMETEXTURE) ? static_cast<IDirect3DVolumeTexture8*>(m_pD3DTexture) : TNULL;
  }

private:
  TBOOL Is(D3DRESOURCETYPE a_eType) const { return m_pD3DTexture && m_ImageInfo.ResourceType == a_eType; }

  TUINT32 m_uiDataSize;
  void* m_pData;
  D3DXIMAGE_INFO m_ImageInfo;
  IDirect3DBaseTexture8* m_pD3DTexture;
};

}  // namespace Vorlen

// One entry of the plug-in's texture factory: a texture name bound, when
// asked, to an engine texture of the loaded material libraries through a 2D
// GUI material; or an entry without a name that owns an engine texture.
#pragma once

#include "Vorlen/TPString8.h"

namespace Vorlen {
class T2GUIMaterial;
class TTexture;
}

class PGUITRTextureFactory;

class PGUITRTexture
{
public:
  PGUITRTexture(PGUITRTextureFactory* a_pFactory, const Vorlen::TPString8& a_rName);
  // Release.
  ~PGUITRTexture();
  PGUITRTexture(const PGUITRTexture&) = delete;
  PGUITRTexture& operator=(const PGUITRTexture&) = delete;

  // Looks the name up in the renderer's libraries; not found, the entry
  // stays unbound (its size keeps its last value). Nothing without a name.
  void Bind();
  // A named entry drops its material (the next Bind finds it again); one
  // without a name also destroys its owned texture.
  void Release();
  // Release, then the material and size.
  void SetMaterial(Vorlen::T2GUIMaterial* a_pMaterial, Vorlen::TINT32 a_iWidth, Vorlen::TINT32 a_iHeight);
  // Destroys the owned texture and material, then owns the texture.
  void ReplaceTexture(Vorlen::TTexture* a_pTexture);

  const Vorlen::TPString8& GetName() const { return m_strName; }
  Vorlen::T2GUIMaterial* GetMaterial() const { return m_pMaterial; }
  Vorlen::TBOOL IsBound() const { return m_pMaterial != TNULL; }
  Vorlen::TINT32 GetWidth() const { return m_iWidth; }
  Vorlen::TINT32 GetHeight() const { return m_iHeight; }
  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(Vorlen::TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }

private:
  void DestroyMaterial();

  Vorlen::TPString8 m_strName;
  PGUITRTextureFactory* m_pFactory;
  Vorlen::T2GUIMaterial* m_pMaterial;
  Vorlen::TTexture* m_pOwnedTexture;
  Vorlen::TINT32 m_iWidth;
  Vorlen::TINT32 m_iHeight;
  Vorlen::TUINT32 m_uiFlags;
};

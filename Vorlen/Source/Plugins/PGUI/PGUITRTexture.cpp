/*
 * Holds the 2D GUI material behind one texture ID, made and destroyed by the renderer that the
 * factory gives at that moment. A named entry can fill itself through Bind; an unnamed one depends
 * on SetMaterial or ReplaceTexture. Only ReplaceTexture takes ownership of an engine texture.
 */
#include "Plugins/PGUI/PGUITRTexture.h"

#include "GUI/T2GUIMaterial.h"
#include "GUI/T2GUIRenderer.h"
#include "Plugins/PGUI/PGUITRTextureFactory.h"
#include "Render/TTexture.h"

using namespace Vorlen;

PGUITRTexture::PGUITRTexture(PGUITRTextureFactory* a_pFactory, const TPString8& a_rName)
    : m_strName(a_rName), m_pFactory(a_pFactory), m_pMaterial(TNULL), m_pOwnedTexture(TNULL), m_iWidth(-1), m_iHeight(-1), m_uiFlags(0)
{
}

PGUITRTexture::~PGUITRTexture()
{
  Release();
}

void PGUITRTexture::DestroyMaterial()
{
  if (!m_pMaterial) return;
  if (T2GUIRenderer* pRenderer = m_pFactory ? m_pFactory->GetRenderer() : TNULL) pRenderer->DestroyMaterial(m_pMaterial);
  m_pMaterial = TNULL;
}

void PGUITRTexture::Bind()
{
  if (m_strName.IsEmpty()) return;
  T2GUIRenderer* pRenderer = m_pFactory ? m_pFactory->GetRenderer() : TNULL;
  TTexture* pTexture = pRenderer ? pRenderer->GetTexture(m_strName.GetString()) : TNULL;
  if (!pTexture)
  {
    DestroyMaterial();
    return;
  }
  // A material that already shows this texture is kept, so binding again leaves pointers from
  // GetMaterial usable.
  if (m_pMaterial && m_pMaterial->GetTexture() != pTexture) DestroyMaterial();
  if (!m_pMaterial) m_pMaterial = pRenderer->CreateMaterial(pTexture);
  m_iWidth = TINT32(pTexture->GetWidth());
  m_iHeight = TINT32(pTexture->GetHeight());
}

void PGUITRTexture::Release()
{
  // The material goes first because it refers to the texture destroyed below.
  DestroyMaterial();
  if (m_strName.IsEmpty() && m_pOwnedTexture)
  {
    m_pOwnedTexture->DestroyResource();
    m_pOwnedTexture = TNULL;
  }
}

void PGUITRTexture::SetMaterial(T2GUIMaterial* a_pMaterial, TINT32 a_iWidth, TINT32 a_iHeight)
{
  Release();
  m_pMaterial = a_pMaterial;
  m_iWidth = a_iWidth;
  m_iHeight = a_iHeight;
}

void PGUITRTexture::ReplaceTexture(TTexture* a_pTexture)
{
  DestroyMaterial();
  // The old texture is destroyed before the new one is used, so a_pTexture must not be the texture
  // owned already.
  if (m_pOwnedTexture) m_pOwnedTexture->DestroyResource();
  m_pOwnedTexture = a_pTexture;
  T2GUIRenderer* pRenderer = m_pFactory ? m_pFactory->GetRenderer() : TNULL;
  if (a_pTexture && pRenderer) m_pMaterial = pRenderer->CreateMaterial(a_pTexture);
  m_iWidth = a_pTexture ? TINT32(a_pTexture->GetWidth()) : -1;
  m_iHeight = a_pTexture ? TINT32(a_pTexture->GetHeight()) : -1;
}

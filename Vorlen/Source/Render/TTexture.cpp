/*
 * Supplies the defaults textures share: the copy rules, creation steps that ignore their arguments
 * and just run TResource::Create, and a Lock that refuses. Destruction goes first through the
 * factory held by the render interface, which unlinks and deletes the name entry and nulls the
 * pointer to it. The destructor deletes the entry itself only if that pointer is still set
 * afterwards.
 */
#include "Render/TTexture.h"

#include "Render/TRenderInterface.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TTexture, TResource, 0, 1)

TTexture::TTexture() : m_eAddressing(ADDRESSINGMODE_WRAP), m_uiTextureFlags(0), m_pNameEntry(TNULL) {}

TTexture::TTexture(const TTexture& a_rOther)
    : TResource(a_rOther), m_eAddressing(a_rOther.m_eAddressing), m_uiTextureFlags(a_rOther.m_uiTextureFlags), m_pNameEntry(TNULL)
{
}

TTexture& TTexture::operator=(const TTexture& a_rOther)
{
  // The name entry is left out on purpose: the assigned texture keeps its own registration.
  TResource::operator=(a_rOther);
  m_eAddressing = a_rOther.m_eAddressing;
  m_uiTextureFlags = a_rOther.m_uiTextureFlags;
  return *this;
}

TTexture::~TTexture()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TResource* pFactory = pRenderer ? pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_TEXTUREFACTORY) : TNULL;
  // The slot yields a plain TResource, so its class is checked before the downcast.
  if (pFactory && pFactory->IsA(&TGetClass(TTextureFactory)))
    static_cast<TTextureFactory*>(pFactory)->DeregisterTexture(this);

  // Without the factory in its slot the entry is dropped here, so that no
  // registry keeps pointing at a freed texture.
  if (m_pNameEntry)
  {
    // Unlinked before the delete, because the entry's destructor asserts that it is in no list.
    if (m_pNameEntry->IsLinked()) m_pNameEntry->Remove();
    delete m_pNameEntry;
    m_pNameEntry = TNULL;
  }
}

TBOOL TTexture::Lock(LOCKSTATE&)
{
  return TFALSE;
}

void TTexture::Unlock() {}

TBOOL TTexture::CreateEx(const void*, TUINT32, TUINT32, TUINT32, TUINT32, TTEXTURERESOURCEFORMAT, TUINT32)
{
  return TResource::Create();
}

TBOOL TTexture::CreateResource(const char*, TUINT32)
{
  return TResource::Create();
}

TBOOL TTexture::CreateResource(const void*, TUINT32, TUINT32, TUINT32, TUINT32)
{
  return TResource::Create();
}

TBOOL TTexture::CreateResource(const void*, TUINT32, TUINT32, TUINT32, TUINT32, TTEXTURERESOURCEFORMAT, TUINT32)
{
  return TResource::Create();
}

}  // namespace Vorlen

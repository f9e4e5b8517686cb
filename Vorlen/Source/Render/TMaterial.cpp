/*
 * Holds a material's shader, textures, name and flag bits, and passes a mesh on to the registered
 * order-table entry when a packet is asked for. Create and OnDestroy set and clear the created
 * bit. Shader and textures are plain pointers: no reference is taken or given back here.
 */
#include "Render/TMaterial.h"

#include <cstring>

#include "Render/TOrderTable.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TMaterial, TObject, 0, 1)

TMaterial::TMaterial() : m_uiFlags(0), m_pShader(TNULL), m_pRegMaterial(TNULL), m_uiNumTextures(0)
{
  for (TUINT32 i = 0; i < MAXTEXTURES; i++) m_apTextures[i] = TNULL;
  m_szName[0] = '\0';
}

void TMaterial::OnDestroy()
{
  m_uiFlags &= ~FLAGS_CREATED;
}

TBOOL TMaterial::Create()
{
  TASSERT(TFALSE == IsCreated());
  m_uiFlags |= FLAGS_CREATED;
  return TTRUE;
}

void TMaterial::PreRender() {}

void TMaterial::PostRender() {}

void TMaterial::Destroy()
{
  // OnDestroy is virtual and runs while the derived material is still whole; nothing may touch the
  // object after Delete.
  OnDestroy();
  Delete();
}

void TMaterial::SetShader(TShader* a_pShader)
{
  TASSERT(TNULL == m_pShader);
  m_pShader = a_pShader;
}

TTexture* TMaterial::GetTexture(TUINT32 a_iStage) const
{
  if (!TVERIFY(a_iStage < MAXTEXTURES)) return TNULL;
  return m_apTextures[a_iStage];
}

void TMaterial::SetTexture(TUINT32 a_iStage, TTexture* a_pTexture)
{
  if (!TVERIFY(a_iStage < MAXTEXTURES)) return;
  // The texture count does not follow; SetTextureNum sets it separately.
  m_apTextures[a_iStage] = a_pTexture;
}

void TMaterial::SetTextureNum(TUINT32 a_iNumTextures)
{
  TASSERT(a_iNumTextures <= MAXTEXTURES);
  m_uiNumTextures = a_iNumTextures <= MAXTEXTURES ? a_iNumTextures : MAXTEXTURES;
}

void TMaterial::SetName(const char* a_szName)
{
  if (!a_szName)
  {
    m_szName[0] = '\0';
    return;
  }
  // Logging starts at 31 characters, yet the 32-byte buffer still takes 31 and the terminator.
  // Longer names are cut.
  if (T2String8::Length(a_szName) > NAMESIZELIMIT - 1)
    TUtil::Log("[ERROR] %s is to long, needs to be less then %d characters\n", a_szName, TINT32(NAMESIZELIMIT));
  T2String8::CopySafe(m_szName, a_szName, sizeof(m_szName));
}

void TMaterial::SetFlags(TUINT32 a_uiMask, TBOOL a_bOn)
{
  if (a_bOn)
    m_uiFlags |= a_uiMask;
  else
    m_uiFlags &= ~a_uiMask;
}

TRenderPacket* TMaterial::AddRenderPacket(TMesh* a_pMesh)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pMesh ))) return TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( m_pRegMaterial ))) return TNULL;
  return m_pRegMaterial->AddRenderPacket(a_pMesh);
}

}  // namespace Vorlen

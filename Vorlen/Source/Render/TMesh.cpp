/*
 * Tracks a mesh's created and validated bits, which the virtual steps set and clear; the base
 * Render draws nothing and reports success. DestroyResource calls Invalidate and OnDestroy while
 * the derived mesh is still whole, then deletes it.
 */
#include "Render/TMesh.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TMesh, TObject, 0, 1)

TMesh::TMesh() : m_pMaterial(TNULL), m_pOwnerShader(TNULL), m_uiFlags(0) {}

TMesh::~TMesh()
{
  m_pMaterial = TNULL;
  m_pOwnerShader = TNULL;
  m_uiFlags = 0;
}

TBOOL TMesh::Validate()
{
  m_uiFlags |= State_Validated;
  return TTRUE;
}

void TMesh::Invalidate()
{
  m_uiFlags &= ~State_Validated;
}

TBOOL TMesh::Create()
{
  m_uiFlags |= State_Created;
  return TTRUE;
}

TBOOL TMesh::Render()
{
  return TTRUE;
}

void TMesh::OnDestroy()
{
  m_uiFlags &= ~State_Created;
}

void TMesh::DestroyResource()
{
  Invalidate();
  OnDestroy();
  Delete();
}

void TMesh::SetOwnerShader(TShader* a_pShader)
{
  // The owner is meant to be set once, on a mesh that has none.
  TASSERT(TNULL == m_pOwnerShader);
  m_pOwnerShader = a_pShader;
}

void TMesh::SetFlags(TUINT32 a_uiMask, TBOOL a_bOn)
{
  if (a_bOn)
    m_uiFlags |= a_uiMask;
  else
    m_uiFlags &= ~a_uiMask;
}

}  // namespace Vorlen

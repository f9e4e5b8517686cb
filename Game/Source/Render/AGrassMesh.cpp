/*
 * Wraps one world vertex pool as a mesh that is filled by hand. After Create, a caller pairs Lock
 * with Unlock, and FLAG_LOCKED in the mesh flags keeps those calls balanced. OnDestroy and the
 * destructor both release the pool, which is why the pointer is cleared after each release.
 */
#include "Render/AGrassMesh.h"

#include "Assets/AModelLoader.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AGrassMesh, TMesh, 0, 1)

AGrassMesh::AGrassMesh() : m_uiFlags(0), m_uiMaxVertices(0), m_pVertexPool(TNULL) {}

AGrassMesh::~AGrassMesh()
{
  AWorldMesh::DestroyPool(m_pVertexPool);
  m_pVertexPool = TNULL;
}

TBOOL AGrassMesh::Create(TUINT32 a_uiFlags, TUINT16 a_uiMaxVertices)
{
  if (!TVERIFY(!IsCreated())) return TFALSE;
  m_uiFlags = a_uiFlags;
  m_uiMaxVertices = a_uiMaxVertices;
  m_pVertexPool = AWorldMesh::CreateWorldVertexPool(a_uiMaxVertices);
  if (!m_pVertexPool)
  {
    TASSERT_TEXT(TFALSE, "!\"Couldn't create AGrassMesh\"", "TASSERT");
    m_uiFlags = 0;
    m_uiMaxVertices = 0;
    return TFALSE;
  }
  return TMesh::Create();
}

TBOOL AGrassMesh::Lock(TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer)
{
  // A second Lock before Unlock fails here without touching the pool's lock count.
  if ((m_uiFlags & FLAG_LOCKED) || !m_pVertexPool) return TFALSE;
  if (!m_pVertexPool->Lock(&a_rLockBuffer) || !a_rLockBuffer.apStreams[0])
  {
    // The pool counts every lock, and one that hands out no memory failed:
    // give it back.
    m_pVertexPool->Unlock(m_pVertexPool->GetNumVertices());
    return TFALSE;
  }
  m_uiFlags |= FLAG_LOCKED;
  return TTRUE;
}

void AGrassMesh::Unlock(TUINT32 a_uiNumVertices)
{
  if (!(m_uiFlags & FLAG_LOCKED)) return;
  if (m_pVertexPool)
  {
    // The test looks at the low 16 bits only, as the pool takes a 16-bit count.
    if (TUINT16(a_uiNumVertices) == 0xFFFF) a_uiNumVertices = m_pVertexPool->GetNumVertices();
    m_pVertexPool->Unlock(TUINT16(a_uiNumVertices));
  }
  m_uiFlags &= ~FLAG_LOCKED;
}

TVertexPoolResourceInterface* AGrassMesh::GetVertexPool()
{
  return m_pVertexPool;
}

TBOOL AGrassMesh::Validate()
{
  if (!TVERIFY(TDebug_IsValidAddress( m_pVertexPool ))) return TFALSE;
  if (IsValidated()) return TTRUE;
  m_pVertexPool->Validate();
  return TMesh::Validate();
}

void AGrassMesh::Invalidate()
{
  TMesh::Invalidate();
}

void AGrassMesh::OnDestroy()
{
  // The material must be handed back before SetMaterial clears the pointer to it.
  AModelLoader::DestroyMaterial(GetMaterial());
  SetMaterial(TNULL);
  AWorldMesh::DestroyPool(m_pVertexPool);
  m_pVertexPool = TNULL;
  m_uiFlags = 0;
  m_uiMaxVertices = 0;
  TMesh::OnDestroy();
}

AWorldMesh::SubMesh* AGrassMesh::GetSubMesh(TUINT32 a_uiIndex)
{
  if (!TVERIFY_TEXT(a_uiIndex < AWorldMesh::NUM_SUBMESHES, "a_uiIndex < AWorldMesh::NUM_SUBMESHES", "TASSERT")) return TNULL;
  // The one sub-mesh is a member, so the pointer is valid only as long as the mesh.
  return &m_oSubMesh;
}

/*
 * Owns the vertex pool and sub-mesh array of a skinned mesh. Create records the sizes and builds
 * both, vertices are written between Lock and Unlock, and OnDestroy releases everything along with
 * the material. The lock state is a bit in the mesh flags, so Lock and Unlock must alternate.
 */
#include "Render/ASkinMesh.h"

#include "Assets/AModelLoader.h"
#include "Render/AWorldMesh.h"
#include "Render/TRenderInterface.h"
#include "Render/TVertexFactoryResourceInterface.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASkinMesh, TMesh, 0, 1)

ASkinMesh::ASkinMesh() : m_uiFlags(0), m_uiMaxVertices(0), m_uiNumSubMeshes(0), m_pVertexPool(TNULL), m_pSubMeshes(TNULL) {}

ASkinMesh::~ASkinMesh()
{
  DestroyResource();
}

TVertexPoolResourceInterface* ASkinMesh::CreateSkinVertexPool(TUINT16 a_uiMaxVertices)
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TResource* pVertexFactory = pRenderer ? pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_VFSKIN) : TNULL;
  // A system resource of another class counts as missing, which keeps the static_cast below valid.
  if (pVertexFactory && !pVertexFactory->IsA(&TGetClass(TVertexFactoryResourceInterface))) pVertexFactory = TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( pVertexFactory ))) return TNULL;
  return static_cast<TVertexFactoryResourceInterface*>(pVertexFactory)->CreatePoolResource(a_uiMaxVertices, VERTEX_POOL_FLAGS);
}

TBOOL ASkinMesh::CreateResource()
{
  m_pVertexPool = CreateSkinVertexPool(m_uiMaxVertices);
  if (!m_pVertexPool) return TFALSE;
  // A mesh without sub-meshes is a success and keeps a null array.
  if (m_uiNumSubMeshes == 0) return TTRUE;
  m_pSubMeshes = new ASkinSubMesh[m_uiNumSubMeshes];
  return TTRUE;
}

void ASkinMesh::DestroyResource()
{
  AWorldMesh::DestroyPool(m_pVertexPool);
  m_pVertexPool = TNULL;
  delete[] m_pSubMeshes;
  m_pSubMeshes = TNULL;
  // Clearing the flags also drops FLAG_LOCKED. The sub-mesh count is not touched here; Create on
  // failure and OnDestroy zero it after this call.
  m_uiFlags = 0;
  m_uiMaxVertices = 0;
}

TBOOL ASkinMesh::Create(TUINT32 a_uiFlags, TUINT16 a_uiMaxVertices, TUINT16 a_uiNumSubMeshes)
{
  if (!TVERIFY(!IsCreated())) return TFALSE;
  m_uiFlags = a_uiFlags;
  m_uiMaxVertices = a_uiMaxVertices;
  m_uiNumSubMeshes = a_uiNumSubMeshes;
  if (!CreateResource())
  {
    TASSERT_TEXT(TFALSE, "!\"Couldn't create ASkinMesh\"", "TASSERT");
    DestroyResource();
    m_uiNumSubMeshes = 0;
    return TFALSE;
  }
  return TMesh::Create();
}

TBOOL ASkinMesh::Lock(TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer)
{
  if (!TVERIFY(0 == ( m_uiFlags & FLAG_LOCKED ))) return TFALSE;
  if (!m_pVertexPool) return TFALSE;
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

void ASkinMesh::Unlock(TUINT32 a_uiNumVertices)
{
  if (!TVERIFY(0 != ( m_uiFlags & FLAG_LOCKED ))) return;
  if (m_pVertexPool)
  {
    // Only the low 16 bits are compared, so 0xFFFFFFFF keeps the pool's count just as 0xFFFF does.
    if (TUINT16(a_uiNumVertices) == 0xFFFF) a_uiNumVertices = m_pVertexPool->GetNumVertices();
    m_pVertexPool->Unlock(TUINT16(a_uiNumVertices));
  }
  m_uiFlags &= ~FLAG_LOCKED;
}

TVertexPoolResourceInterface* ASkinMesh::GetVertexPool()
{
  return m_pVertexPool;
}

TBOOL ASkinMesh::Validate()
{
  if (IsValidated()) return TTRUE;
  if (!TVERIFY(TDebug_IsValidAddress( m_pVertexPool ))) return TFALSE;
  // The pool is validated before the base class marks the mesh as validated.
  m_pVertexPool->Validate();
  return TMesh::Validate();
}

void ASkinMesh::Invalidate()
{
  TMesh::Invalidate();
}

void ASkinMesh::OnDestroy()
{
  // The material is handed back while the mesh still points at it; the pointer is then cleared so
  // that the base teardown does not see it.
  AModelLoader::DestroyMaterial(GetMaterial());
  SetMaterial(TNULL);
  DestroyResource();
  m_uiNumSubMeshes = 0;
  TMesh::OnDestroy();
}

ASkinSubMesh* ASkinMesh::GetSubMesh(TUINT16 a_uiIndex)
{
  if (!TVERIFY(a_uiIndex < m_uiNumSubMeshes)) return TNULL;
  return m_pSubMeshes ? &m_pSubMeshes[a_uiIndex] : TNULL;
}

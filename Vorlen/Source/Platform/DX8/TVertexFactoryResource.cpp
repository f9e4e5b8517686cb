#include "Platform/DX8/TVertexFactoryResource.h"

#include "Platform/DX8/TVertexBlockResource.h"
#include "Platform/DX8/TVertexPoolResource.h"
#include "Render/TRenderInterface.h"

namespace Vorlen {

TDEFINE_CLASS(TVertexFactoryResource, TVertexFactoryResourceInterface, 0, 1)

TVertexFactoryResource::TVertexFactoryResource() = default;

TVertexFactoryResource::~TVertexFactoryResource() = default;

TVertexPoolResourceInterface* TVertexFactoryResource::CreatePoolResource(TUINT16 a_uiMaxVertices, TUINT16 a_uiFlags)
{
  TRenderInterface* pRenderer = GetRenderer();
  TVertexPoolResource* pVertexPool =
      pRenderer ? static_cast<TVertexPoolResource*>(pRenderer->CreateResource(&TGetClass(TVertexPoolResource), TNULL, this)) : TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( pVertexPool ))) return TNULL;

  pVertexPool->Create(this, a_uiMaxVertices, a_uiFlags);
  CreatePool(a_uiMaxVertices, a_uiFlags);
  return pVertexPool;
}

namespace {

struct FindBlockData
{
  TVertexPoolResource* pPool;
  TVertexBlockResource* pBlock;
};

TBOOL FindBlockCallback(TResource* a_pResource, void* a_pUserData)
{
  FindBlockData* pData = static_cast<FindBlockData*>(a_pUserData);
  if (!a_pResource->IsA(&TGetClass(TVertexBlockResource))) return TTRUE;

  TVertexBlockResource* pBlock = static_cast<TVertexBlockResource*>(a_pResource);
  if (pBlock->IsDying() || !pBlock->CanFit(pData->pPool)) return TTRUE;

  pData->pBlock = pBlock;
  return TFALSE;
}

}  // namespace

TVertexBlockResource* TVertexFactoryResource::FindBlockResource(TVertexPoolResource* a_pPool)
{
  if (a_pPool->GetFlags() & TVertexPoolResourceInterface::FLAGS_DYNAMIC) return TNULL;

  FindBlockData oData = {a_pPool, TNULL};
  RecurseSimple(FindBlockCallback, this, &oData);
  return oData.pBlock;
}

TVertexBlockResource* TVertexFactoryResource::CreateBlockResource(TUINT16 a_uiMaxVertices, TUINT32 a_uiFlags)
{
  TRenderInterface* pRenderer = GetRenderer();
  TVertexBlockResource* pVertexBlock =
      pRenderer ? static_cast<TVertexBlockResource*>(pRenderer->CreateResource(&TGetClass(TVertexBlockResource), TNULL, this)) : TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( pVertexBlock ))) return TNULL;

  pVertexBlock->Create(this, a_uiMaxVertices, a_uiFlags);
  return pVertexBlock;
}

}  // namespace Vorlen

#include "Platform/DX8/TIndexFactoryResource.h"

#include "Platform/DX8/TIndexBlockResource.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Render/TRenderInterface.h"

namespace Vorlen {

TDEFINE_CLASS(TIndexFactoryResource, TIndexFactoryResourceInterface, 0, 1)

TIndexFactoryResource::TIndexFactoryResource() = default;

TIndexFactoryResource::~TIndexFactoryResource() = default;

TIndexPoolResourceInterface* TIndexFactoryResource::CreatePoolResource(TUINT16 a_uiMaxIndices, TUINT16 a_uiFlags)
{
  TRenderInterface* pRenderer = GetRenderer();
  TIndexPoolResource* pIndexPool =
      pRenderer ? static_cast<TIndexPoolResource*>(pRenderer->CreateResource(&TGetClass(TIndexPoolResource), TNULL, this)) : TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( pIndexPool ))) return TNULL;

  pIndexPool->Create(this, a_uiMaxIndices, a_uiFlags);
  CreatePool(a_uiMaxIndices, a_uiFlags);
  return pIndexPool;
}

namespace {

struct FindBlockData
{
  TIndexPoolResource* pPool;
  TIndexBlockResource* pBlock;
};

TBOOL FindBlockCallback(TResource* a_pResource, void* a_pUserData)
{
  FindBlockData* pData = static_cast<FindBlockData*>(a_pUserData);
  if (!a_pResource->IsA(&TGetClass(TIndexBlockResource))) return TTRUE;

  TIndexBlockResource* pBlock = static_cast<TIndexBlockResource*>(a_pResource);
  if (pBlock->IsDying() || !pBlock->CanFit(pData->pPool)) return TTRUE;

  pData->pBlock = pBlock;
  return TFALSE;
}

}  // namespace

TIndexBlockResource* TIndexFactoryResource::FindBlockResource(TIndexPoolResource* a_pPool)
{
  if (a_pPool->GetFlags() & TIndexPoolResourceInterface::FLAGS_DYNAMIC) return TNULL;

  FindBlockData oData = {a_pPool, TNULL};
  RecurseSimple(FindBlockCallback, this, &oData);
  return oData.pBlock;
}

TIndexBlockResource* TIndexFactoryResource::CreateBlockResource(TUINT16 a_uiMaxIndices, TUINT32 a_uiFlags)
{
  TRenderInterface* pRenderer = GetRenderer();
  TIndexBlockResource* pIndexBlock =
      pRenderer ? static_cast<TIndexBlockResource*>(pRenderer->CreateResource(&TGetClass(TIndexBlockResource), TNULL, this)) : TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( pIndexBlock ))) return TNULL;

  pIndexBlock->Create(this, a_uiMaxIndices, a_uiFlags);
  return pIndexBlock;
}

}  // namespace Vorlen

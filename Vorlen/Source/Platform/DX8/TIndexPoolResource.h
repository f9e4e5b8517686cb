// The Direct3D 8 index pool. A managed pool keeps a system-memory copy of its
// indices and shares a managed block with other pools of its factory; a
// dynamic pool writes straight into a dynamic block of its own.
#pragma once

#include "Platform/DX8/TIndexBlockResource.h"
#include "Render/TIndexPoolResourceInterface.h"

namespace Vorlen {

class TIndexPoolResource : public TIndexPoolResourceInterface
{
  TDECLARE_CLASS(TIndexPoolResource, TIndexPoolResourceInterface)

public:
  TIndexPoolResource();
  // The interface's part, then the offset; the managed copy is duplicated,
  // since every pool frees its own.
  TIndexPoolResource(const TIndexPoolResource& a_rOther);
  TIndexPoolResource& operator=(const TIndexPoolResource& a_rOther);
  ~TIndexPoolResource() override;

  TBOOL Validate() override;
  void Invalidate() override;
  void OnDestroy() override;
  TBOOL Lock(LockBuffer* a_pLockBuffer) override;
  void Unlock(TUINT16 a_uiNumIndices) override;
  using TIndexPoolResourceInterface::Create;
  TBOOL Create(TIndexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxIndices, TUINT16 a_uiFlags) override;

  // The managed copy; null while locked and for a dynamic pool.
  TUINT16* GetIndices();
  TResource* GetParent() const { return Parent(); }
  // The block the pool is attached to, or null.
  TIndexBlockResource* GetIndexBlock() const;
  // Validates the pool and its block and hands out the block's buffer with
  // the pool's first index in it.
  TBOOL GetHALBuffer(TIndexBlockResource::HALBuffer* a_pHALBuffer);

  TUINT16 GetIndexOffset() const { return m_uiIndexOffset; }

private:
  friend class TIndexBlockResource;

  TUINT16 m_uiIndexOffset;
  TUINT16* m_pIndices;
};

}  // namespace Vorlen

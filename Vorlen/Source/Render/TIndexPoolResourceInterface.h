// The neutral index pool: the 16-bit indices of one mesh, made by an index
// factory. Locks nest as for vertex pools: only the outermost Lock hands out
// memory and only the last Unlock publishes the new index count.
#pragma once

#include "Render/TIndexFactoryResourceInterface.h"
#include "Render/TResource.h"

namespace Vorlen {

class TIndexPoolResourceInterface : public TResource
{
  TDECLARE_CLASS(TIndexPoolResourceInterface, TResource)

public:
  // Pool flags; the game's own bits (8, 16) are stored unchanged.
  enum FLAGS : TUINT16
  {
    FLAGS_MANAGED = 0x1,
    FLAGS_DYNAMIC = 0x2,
    // Accepted by Create and stored as FLAGS_DYNAMIC.
    FLAGS_DYNAMIC_REQUEST = 0x4,
    FLAGS_KIND_MASK = 0x7,
  };

  struct LockBuffer
  {
    LockBuffer() : uiOffset(0), pBuffer(TNULL) {}

    // First index of the locked range inside the block (dynamic pools).
    TUINT32 uiOffset;
    TUINT16* pBuffer;
  };

  TIndexPoolResourceInterface();
  ~TIndexPoolResourceInterface() override;

  void OnDestroy() override;

  // A caller pairs each Lock with one Unlock, whatever Lock returned.
  virtual TBOOL Lock(LockBuffer* a_pLockBuffer) = 0;
  virtual void Unlock(TUINT16 a_uiNumIndices) = 0;
  using TResource::Create;
  virtual TBOOL Create(TIndexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxIndices, TUINT16 a_uiFlags);

  TIndexFactoryResourceInterface* GetFactory() const { return m_pFactory; }
  TUINT16 GetFlags() const { return m_uiFlags; }
  TUINT16 GetMaxIndices() const { return m_uiMaxIndices; }
  TUINT16 GetNumIndices() const { return m_uiNumIndices; }
  TUINT16 GetLockCount() const { return m_uiLockCount; }
  TBOOL IsLocked() const { return m_uiLockCount != 0; }
  TBOOL IsManaged() const { return (m_uiFlags & FLAGS_KIND_MASK) == FLAGS_MANAGED; }
  TBOOL IsDynamic() const { return (m_uiFlags & FLAGS_KIND_MASK) == FLAGS_DYNAMIC; }

protected:
  TIndexFactoryResourceInterface* m_pFactory;
  TUINT16 m_uiFlags;
  TUINT16 m_uiMaxIndices;
  TUINT16 m_uiNumIndices;
  TUINT16 m_uiLockCount;
};

}  // namespace Vorlen

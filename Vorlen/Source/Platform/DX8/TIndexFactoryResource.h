// The Direct3D 8 index factory: makes index pools and the blocks they are
// packed into.
#pragma once

#include "Render/TIndexFactoryResourceInterface.h"

namespace Vorlen {

class TIndexPoolResource;
class TIndexBlockResource;

class TIndexFactoryResource : public TIndexFactoryResourceInterface
{
  TDECLARE_CLASS(TIndexFactoryResource, TIndexFactoryResourceInterface)

public:
  TIndexFactoryResource();
  ~TIndexFactoryResource() override;

  TIndexPoolResourceInterface* CreatePoolResource(TUINT16 a_uiMaxIndices, TUINT16 a_uiFlags) override;

  // The first block below the factory, oldest first, that the pool fits in;
  // null for a dynamic pool, which never shares.
  TIndexBlockResource* FindBlockResource(TIndexPoolResource* a_pPool);
  TIndexBlockResource* CreateBlockResource(TUINT16 a_uiMaxIndices, TUINT32 a_uiFlags);
};

}  // namespace Vorlen

// The Direct3D 8 vertex factory: makes vertex pools and the blocks they are
// packed into.
#pragma once

#include "Render/TVertexFactoryResourceInterface.h"

namespace Vorlen {

class TVertexPoolResource;
class TVertexBlockResource;

class TVertexFactoryResource : public TVertexFactoryResourceInterface
{
  TDECLARE_CLASS(TVertexFactoryResource, TVertexFactoryResourceInterface)

public:
  TVertexFactoryResource();
  ~TVertexFactoryResource() override;

  TVertexPoolResourceInterface* CreatePoolResource(TUINT16 a_uiMaxVertices, TUINT16 a_uiFlags) override;

  // The first block below the factory, oldest first, that the pool fits in;
  // null for a dynamic pool, which never shares.
  TVertexBlockResource* FindBlockResource(TVertexPoolResource* a_pPool);
  TVertexBlockResource* CreateBlockResource(TUINT16 a_uiMaxVertices, TUINT32 a_uiFlags);
};

}  // namespace Vorlen

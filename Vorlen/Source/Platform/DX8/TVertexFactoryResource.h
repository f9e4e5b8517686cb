// The Direct3D 8 vertex factory: makes vertex pools and the blocks they are
// packed into. The steps it shares with the index factory are in
// TBufferResources.h.
#pragma once

#include "Platform/DX8/TBufferResources.h"
#include "Render/TVertexFactoryResourceInterface.h"
#include "Render/TVertexPoolResourceInterface.h"

namespace Vorlen {

class TVertexFactoryResource;
class TVertexPoolResource;
class TVertexBlockResource;

typedef TBufferFactoryResource<TVertexFactoryResource, TVertexFactoryResourceInterface, TVertexPoolResourceInterface, TVertexPoolResource,
                               TVertexBlockResource>
    TVertexFactoryResourceBase;

class TVertexFactoryResource : public TVertexFactoryResourceBase
{
  TDECLARE_CLASS(TVertexFactoryResource, TVertexFactoryResourceInterface)

public:
  TVertexFactoryResource();
  ~TVertexFactoryResource() override;

private:
  friend TVertexFactoryResourceBase;

  static constexpr const char* ms_szPoolAssert = "TDebug_IsValidAddress( pVertexPool )";
  static constexpr const char* ms_szBlockAssert = "TDebug_IsValidAddress( pVertexBlock )";
};

}  // namespace Vorlen

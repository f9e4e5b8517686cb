// The Direct3D 8 index factory: makes index pools and the blocks they are
// packed into. The steps it shares with the vertex factory are in
// TBufferResources.h.
#pragma once

#include "Platform/DX8/TBufferResources.h"
#include "Render/TIndexFactoryResourceInterface.h"
#include "Render/TIndexPoolResourceInterface.h"

namespace Vorlen {

class TIndexFactoryResource;
class TIndexPoolResource;
class TIndexBlockResource;

typedef TBufferFactoryResource<TIndexFactoryResource, TIndexFactoryResourceInterface, TIndexPoolResourceInterface, TIndexPoolResource,
                               TIndexBlockResource>
    TIndexFactoryResourceBase;

class TIndexFactoryResource : public TIndexFactoryResourceBase
{
  TDECLARE_CLASS(TIndexFactoryResource, TIndexFactoryResourceInterface)

public:
  TIndexFactoryResource();
  ~TIndexFactoryResource() override;

private:
  friend TIndexFactoryResourceBase;

  static constexpr const char* ms_szPoolAssert = "TDebug_IsValidAddress( pIndexPool )";
  static constexpr const char* ms_szBlockAssert = "TDebug_IsValidAddress( pIndexBlock )";
};

}  // namespace Vorlen

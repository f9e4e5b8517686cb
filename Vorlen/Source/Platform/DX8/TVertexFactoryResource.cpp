/*
 * Instantiates the shared factory template for vertex pools and blocks and registers the class;
 * the factory's behaviour comes from that template, and construction and destruction add nothing.
 */
#include "Platform/DX8/TVertexFactoryResource.h"

#include "Platform/DX8/TBufferResourcesImpl.h"
#include "Platform/DX8/TVertexBlockResource.h"
#include "Platform/DX8/TVertexPoolResource.h"

namespace Vorlen {

template class TBufferFactoryResource<TVertexFactoryResource, TVertexFactoryResourceInterface, TVertexPoolResourceInterface, TVertexPoolResource,
                                      TVertexBlockResource>;

TDEFINE_CLASS(TVertexFactoryResource, TVertexFactoryResourceInterface, 0, 1)

TVertexFactoryResource::TVertexFactoryResource() = default;

TVertexFactoryResource::~TVertexFactoryResource() = default;

}  // namespace Vorlen

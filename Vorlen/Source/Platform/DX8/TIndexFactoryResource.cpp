/*
 * Instantiates the shared factory template for index pools and blocks and defines the concrete
 * class, which adds no data of its own and so needs only defaulted construction and destruction.
 */
#include "Platform/DX8/TIndexFactoryResource.h"

#include "Platform/DX8/TBufferResourcesImpl.h"
#include "Platform/DX8/TIndexBlockResource.h"
#include "Platform/DX8/TIndexPoolResource.h"

namespace Vorlen {

template class TBufferFactoryResource<TIndexFactoryResource, TIndexFactoryResourceInterface, TIndexPoolResourceInterface, TIndexPoolResource,
                                      TIndexBlockResource>;

TDEFINE_CLASS(TIndexFactoryResource, TIndexFactoryResourceInterface, 0, 1)

TIndexFactoryResource::TIndexFactoryResource() = default;

TIndexFactoryResource::~TIndexFactoryResource() = default;

}  // namespace Vorlen

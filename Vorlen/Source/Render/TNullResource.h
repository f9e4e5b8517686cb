// An empty resource that only groups others under its name.
#pragma once

#include "Render/TResource.h"

namespace Vorlen {

class TNullResource : public TResource
{
  TDECLARE_CLASS(TNullResource, TResource)

public:
  TNullResource() = default;
  ~TNullResource() override = default;
};

}  // namespace Vorlen

// The drawing primitive of a style: a fixed pattern of elements drawn into
// a component slot's rectangle.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"

namespace Vorlen {

class TGUIComponent : public TObject, public TNodeList<TGUIComponent>::TNode
{
  TDECLARE_CLASS(TGUIComponent, TObject)

public:
  TGUIComponent() = default;
};

}  // namespace Vorlen

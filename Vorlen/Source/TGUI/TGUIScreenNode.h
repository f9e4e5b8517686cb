// A screen's link in the GUI manager's screen list, apart from its link in
// a widget's child list.
#pragma once

#include "Vorlen/TNodeList.h"

namespace Vorlen {

class TGUIScreenNode : public TNodeList<TGUIScreenNode>::TNode
{
public:
  virtual ~TGUIScreenNode() = default;
};

}  // namespace Vorlen

// The render context: everything a view is drawn with. Only what the render
// interface needs of it is declared here; the back end supplies the class.
#pragma once

namespace Vorlen {

class TRenderContext
{
public:
  virtual ~TRenderContext() = default;
};

}  // namespace Vorlen

// The current GUI context, through which every element reaches the renderer.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class T2GUIContext;
class T2GUIRenderer;

class T2GUI
{
public:
  // A new context made current; null (and no current context) when it
  // cannot be allocated.
  static T2GUIContext* CreateContext();
  // Deletes the current context, if any.
  static void DestroyContext();
  static T2GUIContext* GetContext() { return ms_pCurrentContext; }
  // The current context's renderer; null without a context.
  static T2GUIRenderer* GetRenderer();

  static T2GUIContext* ms_pCurrentContext;
};

}  // namespace Vorlen

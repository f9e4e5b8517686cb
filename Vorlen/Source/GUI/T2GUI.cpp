/*
 * Keeps the current context in one static pointer, which DestroyContext sets back to null so that
 * GetRenderer can test it.
 */
#include "GUI/T2GUI.h"

#include "GUI/T2GUIContext.h"

namespace Vorlen {

T2GUIContext* T2GUI::ms_pCurrentContext = TNULL;

T2GUIContext* T2GUI::CreateContext()
{
  ms_pCurrentContext = new T2GUIContext;
  return ms_pCurrentContext;
}

void T2GUI::DestroyContext()
{
  delete ms_pCurrentContext;
  ms_pCurrentContext = TNULL;
}

T2GUIRenderer* T2GUI::GetRenderer()
{
  return ms_pCurrentContext ? ms_pCurrentContext->GetRenderer() : TNULL;
}

}  // namespace Vorlen

/*
 * Frees the viewport held at the end; SetViewport does not delete the one it replaces.
 */
#include "Plugins/PGUI/PGUIRenderObject.h"

#include "Render/TViewport.h"

PGUIRenderObject::~PGUIRenderObject()
{
  delete m_pViewport;
}

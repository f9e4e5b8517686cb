// The game GUI: a child of the root task that owns the root of the 2D GUI
// tree, as large as the screen.
// Least version: only what its callers need so far.
#pragma once

#include "GUI/T2GUIElement.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGUI2 : public Vorlen::TTask, public Vorlen::TSingleton<AGUI2>
{
  TDECLARE_CLASS(AGUI2, Vorlen::TTask)

public:
  AGUI2() = default;
  ~AGUI2() override = default;

  // Sizes the root to the display, then tells the mods.
  Vorlen::TBOOL OnCreate() override;

  // After the GUI was drawn, every frame: tells the mods.
  void PostRender();

  Vorlen::T2GUIElement* GetRootElement() { return &m_oRoot; }

private:
  Vorlen::T2GUIElement m_oRoot;
};

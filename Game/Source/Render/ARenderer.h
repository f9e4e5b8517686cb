// The game renderer: the root task's last child. It creates the render
// interface with its window and device from the player's display options, and
// draws one frame per update: the window's messages, a cleared scene, the
// GUI's post-render step and the present. Loaders that block the frame loop
// draw whole frames through ForceUpdate30FPS. The world, units, effects and
// the GUI are not drawn yet.
// Least version: only what its callers need so far.
#pragma once

#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/ASkyDome.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class ARenderer : public Vorlen::TTask, public Vorlen::TSingleton<ARenderer>
{
  TDECLARE_CLASS(ARenderer, Vorlen::TTask)

public:
  ARenderer();
  ~ARenderer() override;

  // The render interface and display; false when either cannot be made.
  Vorlen::TBOOL OnCreate() override;
  // One frame.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;
  Vorlen::TBOOL Reset() override;

  // One whole frame at once, with a delta of 1/30 s.
  void ForceUpdate30FPS();

  ASkyDome* GetSkyDome() { return &m_oSkyDome; }
  Vorlen::TRenderD3DInterface* GetRenderInterface() const { return m_pRenderInterface; }
  // Frames drawn since the renderer was created.
  Vorlen::TUINT32 GetNumFramesDrawn() const { return m_uiNumFramesDrawn; }

private:
  // Creates the render interface and its display, then tells the mods.
  Vorlen::TBOOL CreateTRender();
  void DestroyTRender();

  static Vorlen::TBOOL OnDeviceLost();
  static Vorlen::TBOOL OnDeviceFound();

  Vorlen::TRenderD3DInterface* m_pRenderInterface;
  ASkyDome m_oSkyDome;
  Vorlen::TUINT32 m_uiNumFramesDrawn;
};

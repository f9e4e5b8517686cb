#include "fuzz/FuzzGame.h"

#include <cstdlib>

#include "D3D8/D3D8Layer.h"
#include "Render/TModelManager.h"
#include "Win32/Win32Layer.h"
#include "fuzz/FuzzSupport.h"
#include "support/TD3DRenderer.h"

using namespace Vorlen;

namespace fuzz {

namespace {

TRenderD3DInterface* CreateRenderer()
{
  KeptForProcess oKept;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Nothing is drawn: the recording back end, without OpenGL.
  setenv("VORLEN_D3D8_BACKEND", "record", 1);
  // The options read no settings of the user's: a configuration folder that
  // does not exist.
  setenv("XDG_CONFIG_HOME", (Folder() + "/config").c_str(), 1);
  // Saves, likewise, into a folder of the run.
  setenv("XDG_DATA_HOME", (Folder() + "/data-home").c_str(), 1);
  // Assertions are counted, never trapped.
  Win32Layer::SetDebuggerPresent(0);
  D3D8Layer::ResetLayer();
  D3D8Layer::EnableCallLog(false);

  TRenderD3DInterface* pRenderer = testsupport::CreateD3DRenderer();
  if (!pRenderer || !testsupport::CreateWindowedDisplay(pRenderer)) abort();
  testsupport::DrainMessages();
  testsupport::MakeVertexFactory(pRenderer, "VFSKIN", TRenderInterface::SYSRESOURCE_VFSKIN, 40);
  testsupport::MakeVertexFactory(pRenderer, "VFWORLD", TRenderInterface::SYSRESOURCE_VFWORLD, 44);
  testsupport::MakeIndexFactory(pRenderer);
  TModelManager::Initialise();
  WatchBlock(pRenderer->GetMemBlock());
  return pRenderer;
}

}  // namespace

TRenderD3DInterface* GameRenderer()
{
  Setup();
  static TRenderD3DInterface* s_pRenderer = CreateRenderer();
  return s_pRenderer;
}

}  // namespace fuzz

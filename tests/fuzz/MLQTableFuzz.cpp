// Reads a material library's resource file: its "MLQ" table, the records,
// names and DDS images, and registers the textures in the texture slots.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Assets/AMaterialLibraryManager.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureFactoryHAL.h"
#include "Win32/Win32Layer.h"
#include "Vorlen/TUtil.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

// The engine, a render interface with a display and its texture factory,
// and the manager, made once.
AMaterialLibraryManager* Setup()
{
  static AMaterialLibraryManager* s_pManager = nullptr;
  if (s_pManager) return s_pManager;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Win32Layer::SetDebuggerPresent(0);
  TUtil::VorlenCreate(TUtil::VORLENParams());
  static testsupport::TStringPoolScope s_oPool;
  TRenderD3DInterface* pRenderer = new TRenderD3DInterface;
  pRenderer->SetAutoCreateSystemResources(TFALSE);
  pRenderer->Create("Pastrel");
  TResource* pFactory = pRenderer->CreateResource(&TGetClass(TTextureFactoryHAL), "TextureFactory", TNULL);
  pRenderer->SetResourceExplicit(pFactory, TRenderInterface::SYSRESOURCE_TEXTUREFACTORY);
  pFactory->Create();
  TRenderInterface::DISPLAYPARAMS oDisplay;
  oDisplay.uiWidth = 640;
  oDisplay.uiHeight = 480;
  oDisplay.uiColourDepth = 32;
  oDisplay.eDepthStencilFormat = 3;
  oDisplay.bWindowed = TTRUE;
  pRenderer->CreateDisplay(oDisplay);
  AMaterialLibrary::SetTextureOverrides(TFALSE);
  s_pManager = new AMaterialLibraryManager;
  return s_pManager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  AMaterialLibraryManager* pManager = Setup();
  const std::string oPath = "data/matlibs/fuzz.mlq";
  system("mkdir -p data/matlibs");
  if (FILE* pFile = fopen(oPath.c_str(), "wb"))
  {
    fwrite(a_pData, 1, a_uiSize, pFile);
    fclose(pFile);
  }
  const TPString8 oName("fuzz");
  pManager->LoadLibrary(oName, TNULL, TFALSE);
  pManager->FindTexture("a.tga");
  pManager->UnloadLibrary(oName, TFALSE);
  return 0;
}

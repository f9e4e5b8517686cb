#include "fuzz/FuzzGame.h"

#include <cstdlib>

#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TTextureFactoryHAL.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Render/TModelManager.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32Window.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace fuzz {

namespace {

template <class T>
T* MakeResource(TRenderInterface* a_pRenderer, const char* a_szName, TUINT8 a_uiSlot)
{
  T* pResource = static_cast<T*>(a_pRenderer->CreateResource(&TGetClass(T), a_szName, TNULL));
  a_pRenderer->SetResourceExplicit(pResource, a_uiSlot);
  return pResource;
}

void MakeVertexFactory(TRenderInterface* a_pRenderer, const char* a_szName, TUINT8 a_uiSlot, TUINT16 a_uiVertexSize)
{
  TVertexFactoryFormat oFormat;
  oFormat.m_uiNumStreams = 1;
  oFormat.m_aStreams[0].m_uiVertexSize = a_uiVertexSize;
  MakeResource<TVertexFactoryResource>(a_pRenderer, a_szName, a_uiSlot)->Create(&oFormat, 60000, 0);
}

TRenderD3DInterface* CreateRenderer()
{
  KeptForProcess oKept;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Nothing is drawn: the recording back end, without OpenGL.
  setenv("VORLEN_D3D8_BACKEND", "record", 1);
  // The options read no settings of the user's: a configuration folder that
  // does not exist.
  setenv("XDG_CONFIG_HOME", (Folder() + "/config").c_str(), 1);
  // Assertions are counted, never trapped.
  Win32Layer::SetDebuggerPresent(0);
  D3D8Layer::ResetLayer();
  D3D8Layer::EnableCallLog(false);

  TRenderD3DInterface* pRenderer = new TRenderD3DInterface;
  pRenderer->SetAutoCreateSystemResources(TFALSE);
  if (!pRenderer->Create("Pastrel")) abort();
  MakeResource<TTextureFactoryHAL>(pRenderer, "TextureFactory", TRenderInterface::SYSRESOURCE_TEXTUREFACTORY)->Create();
  TRenderInterface::DISPLAYPARAMS oDisplay;
  oDisplay.uiWidth = 640;
  oDisplay.uiHeight = 480;
  oDisplay.uiColourDepth = 32;
  oDisplay.eDepthStencilFormat = 3;
  oDisplay.bWindowed = TTRUE;
  if (!pRenderer->CreateDisplay(oDisplay)) abort();
  MSG oMessage;
  while (PeekMessageA(&oMessage, nullptr, 0, 0, PM_REMOVE)) {}
  MakeVertexFactory(pRenderer, "VFSKIN", TRenderInterface::SYSRESOURCE_VFSKIN, 40);
  MakeVertexFactory(pRenderer, "VFWORLD", TRenderInterface::SYSRESOURCE_VFWORLD, 44);
  TIndexFactoryFormat oIndexFormat;
  oIndexFormat.m_uiIndexSize = 2;
  MakeResource<TIndexFactoryResource>(pRenderer, "IFSYS", TRenderInterface::SYSRESOURCE_IFSYS)->Create(&oIndexFormat, 60000, 0);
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

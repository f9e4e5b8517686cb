// Reads a model's resource file through the game's model loader: "Header",
// "Materials", the skin meshes "LOD%d_Mesh_%d" and the world meshes of
// "Database", with the collision groups named by the loader.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoader.h"
#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureFactoryHAL.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Win32/Win32Layer.h"
#include "Platform/DX8/AGrassShaderHAL.h"
#include "Platform/DX8/ASkinShaderHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Render/TOrderTable.h"
#include "Render/TModel.h"
#include "Vorlen/TUtil.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

// Asks the renderer for a resource by T's class and puts it in the given system slot. The
// static_cast is unchecked, so it relies on CreateResource returning the class it was asked for.
// The resource comes back before its own Create has run: each caller chains that call with its own
// arguments.
template <class T>
T* MakeResource(TRenderInterface* a_pRenderer, const char* a_szName, TUINT8 a_uiSlot)
{
  T* pResource = static_cast<T*>(a_pRenderer->CreateResource(&TGetClass(T), a_szName, TNULL));
  a_pRenderer->SetResourceExplicit(pResource, a_uiSlot);
  return pResource;
}

// The engine, a render interface with a display and its factories, the
// shader families the loader builds with and the loader, made once.
TRenderD3DInterface* Setup()
{
  static TRenderD3DInterface* s_pRenderer = nullptr;
  // Later inputs leave here, so they all share one renderer and whatever state earlier inputs left
  // in it.
  if (s_pRenderer) return s_pRenderer;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Win32Layer::SetDebuggerPresent(0);
  TUtil::VorlenCreate(TUtil::VORLENParams());
  // Static, so that the pool scope outlives this call and still stands while inputs are read.
  static testsupport::TStringPoolScope s_oPool;
  s_pRenderer = new TRenderD3DInterface;
  s_pRenderer->SetAutoCreateSystemResources(TFALSE);
  s_pRenderer->Create("Pastrel");
  MakeResource<TTextureFactoryHAL>(s_pRenderer, "TextureFactory", TRenderInterface::SYSRESOURCE_TEXTUREFACTORY)->Create();
  TRenderInterface::DISPLAYPARAMS oDisplay;
  oDisplay.uiWidth = 640;
  oDisplay.uiHeight = 480;
  oDisplay.uiColourDepth = 32;
  oDisplay.eDepthStencilFormat = 3;
  oDisplay.bWindowed = TTRUE;
  s_pRenderer->CreateDisplay(oDisplay);
  // The two arrays run in parallel: pass 0 puts a factory of 40-byte vertices in the skin slot,
  // pass 1 one of 44-byte vertices in the world slot. Both are named "VF", so only the slot tells
  // them apart.
  const TUINT8 aSlots[2] = {TRenderInterface::SYSRESOURCE_VFSKIN, TRenderInterface::SYSRESOURCE_VFWORLD};
  const TUINT16 aSizes[2] = {40, 44};
  for (int i = 0; i < 2; i++)
  {
    TVertexFactoryFormat oFormat;
    oFormat.m_uiNumStreams = 1;
    oFormat.m_aStreams[0].m_uiVertexSize = aSizes[i];
    MakeResource<TVertexFactoryResource>(s_pRenderer, "VF", aSlots[i])->Create(&oFormat, 60000, 0);
  }
  TIndexFactoryFormat oIndexFormat;
  oIndexFormat.m_uiIndexSize = 2;
  MakeResource<TIndexFactoryResource>(s_pRenderer, "IFSYS", TRenderInterface::SYSRESOURCE_IFSYS)->Create(&oIndexFormat, 60000, 0);
  TOrderTable::CreateStaticData(2000, 4000);
  (new ASkinShaderHAL)->Create();
  (new AWorldShaderHAL)->Create();
  (new AGrassShaderHAL)->Create();
  new AMaterialLibraryManager;
  new AModelLoader;
  return s_pRenderer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  TRenderD3DInterface* pRenderer = Setup();
  system("mkdir -p data/models");
  // "wb" empties the file first, so a short input is not followed by the tail of a longer one
  // before it.
  if (FILE* pFile = fopen("data/models/fuzz.kvz", "wb"))
  {
    fwrite(a_pData, 1, a_uiSize, pFile);
    // Closing flushes the buffered bytes, which must reach the file before the loader opens it.
    fclose(pFile);
  }
  if (TModel* pModel = pRenderer->CreateModelKVZ("data/models/fuzz.kvz", TTRUE, TNULL, 255)) pModel->Delete();
  // Runs after the Delete, and also when no model came back, so that resources awaiting release do
  // not pile up from input to input.
  pRenderer->FlushDyingResources();
  return 0;
}

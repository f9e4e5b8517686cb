// Reads a level's terrain through the terrain interface: the terrain file
// ("terrainvis" with its sections, "orderdvis", "preloadcollision"), its
// locator file, and the models (collision meshes and "Database" sphere
// trees) and material libraries it names, streamed through the asset
// streamer and its loader thread; then each section is visited, the ground
// queried, the locators looked up, the terrain drawn and each model's cell
// visibility walked. The models' levels of detail are the model loader's
// target's to read: they are not built here. The input holds several files
// (see FuzzSupport.h); the first is the terrain file
// "Data/Terrain/farm/farm.kvz".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Assets/AAssetStreamer.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoader.h"
#include "Fixtures/TerrainWriter.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureFactoryHAL.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Render/TCameraObject.h"
#include "Render/TModel.h"
#include "Render/TModelManager.h"
#include "Render/TOrderTable.h"
#include "Render/TRenderContext.h"
#include "Terrain/ATerrainInterface.h"
#include "Win32/Win32Layer.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

template <class T>
T* MakeResource(TRenderInterface* a_pRenderer, const char* a_szName, TUINT8 a_uiSlot)
{
  T* pResource = static_cast<T*>(a_pRenderer->CreateResource(&TGetClass(T), a_szName, TNULL));
  a_pRenderer->SetResourceExplicit(pResource, a_uiSlot);
  return pResource;
}

// A context that draws nothing of its own.
class FuzzContext : public TRenderContext
{
public:
  explicit FuzzContext(TRenderInterface* a_pRenderer) : TRenderContext(a_pRenderer) {}
  void Update() override {}
};

// The render interface with a display, its factories, the world shader, the
// libraries' manager, the model loader and the asset streamer; made once.
TRenderD3DInterface* Environment()
{
  static TRenderD3DInterface* s_pRenderer = nullptr;
  if (s_pRenderer) return s_pRenderer;
  // Made once for the whole run: not any input's leak.
  fuzz::KeptForProcess oKept;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Win32Layer::SetDebuggerPresent(0);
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
  s_pRenderer->SetCurrentRenderContext(new FuzzContext(s_pRenderer));
  TModelManager::Initialise();
  TOrderTable::CreateStaticData(600, 400);
  // Validated here: its device program, made at the first mesh otherwise,
  // is kept for the process too.
  AWorldShaderHAL* pWorld = new AWorldShaderHAL;
  pWorld->Create();
  pWorld->Validate();
  new AMaterialLibraryManager;
  new AModelLoader;
  new AAssetStreamer;
  return s_pRenderer;
}

TINT32 s_iSection = 0;
TINT32 s_iMeshes = 0;

TBOOL BuildNoLevels(TModel*)
{
  return TTRUE;
}

void CountMesh(const CellMeshSphere* a_pMeshSphere, AWorldVIS::RenderContext*)
{
  s_iMeshes += a_pMeshSphere != TNULL;
}

// Every model's first world, bound and walked with a box around the origin.
void WalkWorlds(ATerrainInterface* a_pTerrain)
{
  static const TPlane s_aBox[AWorldVIS::NUM_PLANES] = {TPlane(1, 0, 0, 200), TPlane(-1, 0, 0, 200), TPlane(0, 1, 0, 200),
                                                       TPlane(0, -1, 0, 200), TPlane(0, 0, 1, 200), TPlane(0, 0, -1, 200)};
  for (auto it = a_pTerrain->GetModelNodes().Begin(); it != a_pTerrain->GetModelNodes().End(); ++it)
  {
    TModel* pModel = (*it).GetModel();
    if (!pModel || !pModel->GetKVZ()) continue;
    AWorldCell* pWorld = AWorldVIS::FindWorld(pModel->GetSymbol("Database"), *pModel->GetKVZ());
    if (!pWorld || pWorld->m_iNumNodes <= 0) continue;
    AWorldVIS oVIS;
    if (!oVIS.Bind(pWorld, pModel->GetKVZ())) continue;
    oVIS.SetMeshCallback(CountMesh);
    oVIS.Reset();
    oVIS.BuildCell(TMatrix44::IDENTITY, 0);
    oVIS.Render(TMatrix44::IDENTITY, s_aBox);
  }
}
TINT32 ChosenSection()
{
  return s_iSection;
}

// Frames until the terrain settles; an input that never settles is a hang.
void Settle(ATerrainInterface* a_pTerrain)
{
  AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton();
  const auto oEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do
  {
    a_pTerrain->Update();
    pStreamer->Update();
    if (std::chrono::steady_clock::now() > oEnd)
    {
      fprintf(stderr, "terrain: streaming does not settle\n");
      abort();
    }
  } while (pStreamer->HasActiveJobs() || !a_pTerrain->IsLoaded());
  a_pTerrain->Update();
}

void Use(ATerrainInterface* a_pTerrain, TRenderD3DInterface* a_pRenderer)
{
  TFLOAT fSum = 0.0f;
  const TINT32 iSections = a_pTerrain->GetNumSections() < 6 ? a_pTerrain->GetNumSections() : 6;
  TCameraObject oCamera;
  for (TINT32 i = 0; i < iSections; i++)
  {
    s_iSection = i;
    Settle(a_pTerrain);
    for (TFLOAT x = -10.0f; x < 420.0f; x += 45.0f)
    {
      fSum += a_pTerrain->GetGroundHeightTop(x, 50.0f, 0);
      fSum += TFLOAT(a_pTerrain->GetSectionIndexAtPoint(TVector4(x, 0.0f, 50.0f, 1.0f), TFALSE));
      TVector4 vOut, vNormal;
      TVector3 vAngles;
      TINT32 iAlpha = 0;
      if (a_pTerrain->FindGroundPlacement(TVector4(x, 0.0f, 50.0f, 1.0f), 0.0f, vOut, iAlpha, vAngles, vNormal, 1.0f, 10.0f)) fSum += vOut.y;
    }
    WalkWorlds(a_pTerrain);
    if (ATerrainSection* pSection = a_pTerrain->GetSection(i))
    {
      if (pSection->FindUnloadedSectionBelow(TVector4(50.0f, 0.0f, 50.0f, 1.0f))) fSum += 1.0f;
      fSum += TFLOAT(a_pTerrain->GetSectionIndex(pSection->GetName()));
    }
    TRenderContext* pContext = a_pRenderer->GetCurrentContext();
    pContext->SetCameraObject(&oCamera);
    a_pRenderer->BeginScene();
    a_pTerrain->Render();
    a_pTerrain->RenderGlowModels();
    TRenderD3DInterface::FlushShaders();
    a_pRenderer->EndScene();
    pContext->SetCameraObject(TNULL);
  }
  if (const ATerrainLocatorList* pList = a_pTerrain->GetVIS() ? a_pTerrain->GetLocatorList() : TNULL)
  {
    for (TINT32 i = 0; i < pList->GetNumLocators() && i < 64; i++)
      if (a_pTerrain->FindLocator(pList->GetLocatorName(i))) fSum += a_pTerrain->GetLocatorPos(pList->GetLocatorName(i)).x;
    TVector4 vNearest;
    if (pList->FindNearestLocator(150.0f, 50.0f, 100.0f, vNearest)) fSum += vNearest.x;
  }
  fuzz::Keep(fSum + TFLOAT(s_iMeshes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    TRenderD3DInterface* pRenderer = Environment();
    TModel::SetLoaderKVZCallback(BuildNoLevels);
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, fixtures::kSmallTerrainPath));
    s_iSection = 0;
    ATerrainInterface* pTerrain = new ATerrainInterface(4, 5242880, 1048576, 0);
    pTerrain->SetGetCurrentVISGroupCallback(ChosenSection);
    pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TTRUE, TTRUE);
    Use(pTerrain, pRenderer);
    delete pTerrain;
    pRenderer->FlushDyingResources();
    pRenderer->FlushDyingResources();
  });
}

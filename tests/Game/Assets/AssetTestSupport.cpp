/*
 * Builds the surroundings the asset tests run in and writes the small files they load. A global
 * test environment creates one render interface and one recording context, kept in file-level
 * pointers for the whole program. SetUp lends them to each test and adds new shaders, library
 * managers, a loader and a repository; TearDown removes these in the reverse direction of their
 * dependencies and checks that no model material stayed behind. The write helpers turn fixture
 * descriptions into bytes, all ending in the overload that makes the folders. RecreateRenderer
 * replaces the shared pointers, so copies taken earlier no longer hold.
 */
#include "Game/Assets/AssetTestSupport.h"

#include <cstdlib>

#include "Assets/AAssetLoader.h"
#include "Assets/AAssetStreamer.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibrary.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoader.h"
#include "Assets/AModelRepos.h"
#include "Fixtures/JWFWriter.h"
#include "D3D8/D3D8Layer.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32WindowLayer.h"
#include "Platform/DX8/AGrassShaderHAL.h"
#include "Platform/DX8/AStaticInstanceShaderHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Render/AFOBMaterial.h"
#include "Render/AFOBShader.h"
#include "Platform/DX8/AFXShaderHAL.h"
#include "Platform/DX8/ASkinShaderHAL.h"
#include "Render/TOrderTable.h"
#include "Render/TModelManager.h"
#include "Vorlen/TSystemManager.h"
#include "support/TD3DEngineEnvironment.h"
#include "support/TD3DRenderer.h"
#include "support/TGameServices.h"

namespace assettest {

namespace {

// The window layer starts SDL's video on first use: make it the dummy driver.
const bool s_bDummyVideo = (setenv("SDL_VIDEODRIVER", "dummy", 1), true);

// The FOB family has no drawing back end: a shader and material that only
// keep what the model loader gives them.
class TTestFOBMaterial : public AFOBMaterial
{
public:
  // Goes straight to TMaterial::Create and so passes over whatever AFOBMaterial would do itself.
  TBOOL Create(TBOOL) override { return TMaterial::Create(); }
  void SetBlendMode(TINT32) override {}
};

// Every capability query answers false and every switch is ignored, so a caller finds no optional
// feature to use.
class TTestFOBShader : public AFOBShader
{
public:
  void StartFlush() override {}
  void EndFlush() override {}
  void Render(TRenderPacket*) override {}
  void EnableRenderEnvMap(TBOOL) override {}
  TBOOL IsHighEndSkinning() override { return TFALSE; }
  void EnableHighEndSkinning(TBOOL) override {}
  TBOOL IsCapableHighEndSkinning() override { return TFALSE; }
  TBOOL IsLightScattering() override { return TFALSE; }
  void SetLightScattering(TBOOL) override {}
  TBOOL IsAlphaBlendMaterial() override { return TFALSE; }
  void SetAlphaBlendMaterial(TBOOL) override {}
  AFOBMaterial* CreateMaterial(const char*) override
  {
    AFOBMaterial* pMaterial = new TTestFOBMaterial;
    // The material needs its shader set by hand, since it is built with plain new. The caller
    // receives the pointer; the shader keeps none.
    pMaterial->SetShader(this);
    return pMaterial;
  }
  // This family yields no meshes, so a test must not load a model that needs one.
  AFOBMesh* CreateMesh(const char*) override { return nullptr; }
};

using testsupport::DrainMessages;
using testsupport::MakeVertexFactory;

// Created by the environment and replaced by RecreateRenderer. Fixtures hold plain copies and own
// neither object.
TRenderD3DInterface* s_pRenderer = nullptr;
TRecordingContext* s_pContext = nullptr;

// The render interface with its display, factories and current context.
void CreateRenderer()
{
  s_pRenderer = testsupport::CreateD3DRenderer();
  testsupport::CreateWindowedDisplay(s_pRenderer);
  DrainMessages();
  MakeVertexFactory(s_pRenderer, "VFSKIN", TRenderInterface::SYSRESOURCE_VFSKIN, 40);
  MakeVertexFactory(s_pRenderer, "VFWORLD", TRenderInterface::SYSRESOURCE_VFWORLD, 44);
  testsupport::MakeIndexFactory(s_pRenderer);
  s_pContext = new TRecordingContext(s_pRenderer);
  // Last, once the context exists; the context itself was built on the renderer.
  s_pRenderer->SetCurrentRenderContext(s_pContext);
}

// One engine and one render interface for the whole program, in a folder of
// its own: the renderer's memory block lives as long as the program, as in
// the game.
class TEngineEnvironment : public testsupport::TD3DEngineEnvironment
{
public:
  TEngineEnvironment() : testsupport::TD3DEngineEnvironment("assettest") {}

protected:
  // The qualified name matters: a bare CreateRenderer() would find this member and call itself
  // without end.
  void CreateRenderer() override { assettest::CreateRenderer(); }
  void DestroyRenderer() override
  {
    // The renderer lets go of the context before it is deleted, and the context goes before the
    // renderer it was built on.
    s_pRenderer->SetCurrentRenderContext(nullptr);
    delete s_pContext;
    delete s_pRenderer;
    DrainMessages();
  }
};

// Runs during static initialisation, so linking this file is enough to register the environment.
// GoogleTest takes ownership; the pointer must not be deleted.
const auto* s_pEnvironment = ::testing::AddGlobalTestEnvironment(new TEngineEnvironment);

}  // namespace

void WriteFile(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes)
{
  const std::filesystem::path oFolder = std::filesystem::path(a_rPath).parent_path();
  // A bare file name has an empty parent path, for which there is no folder to create. For
  // "data/models/cow.kvz" both data and data/models are made; folders that already exist are no
  // error.
  if (!oFolder.empty()) std::filesystem::create_directories(oFolder);
  fixtures::WriteBytes(a_rPath, a_rBytes);
}

void WriteFile(const std::string& a_rPath, const fixtures::KVZWriter& a_rWriter)
{
  WriteFile(a_rPath, a_rWriter.Write(false));
}

void WriteLibrary(const std::string& a_rPath, const std::vector<fixtures::LibraryTexture>& a_rTextures)
{
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  // The library is written into the section while the arguments are evaluated, so the table's
  // place is known when the symbol is recorded for it.
  oWriter.AddSymbol("MLQ", rSection, fixtures::AddMaterialLibrary(rSection, a_rTextures).uiTable);
  WriteFile(a_rPath, oWriter);
}

void WriteProperties(const std::string& a_rPath, const fixtures::PropertyBlock& a_rBlock)
{
  WriteFile(a_rPath, fixtures::PropertyTreeWriter::WriteFile(fixtures::PropertyNode::Block(a_rBlock)));
}

fixtures::ModelLayout WriteModel(const std::string& a_rPath, const fixtures::Model& a_rModel)
{
  fixtures::KVZWriter oWriter;
  // The layout tells where the parts of the model ended up, and is handed back for tests that need
  // those places.
  fixtures::ModelLayout oLayout = fixtures::AddModel(oWriter, oWriter.AddSection(), a_rModel);
  WriteFile(a_rPath, oWriter);
  return oLayout;
}

fixtures::Model SkinModel(uint32_t a_uiMeshes, const std::string& a_rMaterial, const std::string& a_rTexture)
{
  fixtures::Model oModel;
  // A single level of detail with a bounding sphere at the origin, radius 1. BonyModel enlarges
  // that radius afterwards.
  oModel.oLODs = {{a_uiMeshes, 0, 0, {0.0f, 0.0f, 0.0f, 1.0f}}};
  oModel.oMaterials = {{a_rMaterial, a_rTexture}};
  return oModel;
}

void RecreateRenderer(const D3D8Layer::Script& a_rScript)
{
  s_pRenderer->SetCurrentRenderContext(nullptr);
  delete s_pContext;
  delete s_pRenderer;
  // The script has to be in place before CreateRenderer, as the new interface is created against
  // it.
  D3D8Layer::SetScript(a_rScript);
  CreateRenderer();
}

TModel* CreateModelForChild(const char* a_szPath)
{
  // Reads s_pRenderer at the time of the call, so after RecreateRenderer the model loads through
  // the new interface.
  return s_pRenderer->CreateModelKVZ(a_szPath, TTRUE, TNULL, 255);
}

void AssetTest::SetUp()
{
  // The folder and the string pool come first and are released last, so they outlast everything a
  // test creates in between.
  m_pFolder = std::make_unique<testsupport::TTempFolder>();
  m_pPool = std::make_unique<testsupport::TStringPoolScope>();
  g_oSystemManager.Pause(TFALSE);
  m_pRenderer = s_pRenderer;
  m_pContext = s_pContext;
  ASSERT_NE(m_pRenderer, nullptr);
  ASSERT_NE(m_pRenderer->GetDirect3DDevice(), nullptr);
  ASSERT_NE(m_pRenderer->GetInvalidTexture(), nullptr);
  m_pContext->m_aModelViews.clear();
  // Set again for each test, in case an earlier one left another context current.
  m_pRenderer->SetCurrentRenderContext(m_pContext);
  TModelManager::Initialise();

  m_pAsserts = std::make_unique<testsupport::TAssertCounter>();
  m_pLog = std::make_unique<TLogRecord>();
  // Order tables for the materials of the shader families.
  TOrderTable::CreateStaticData(600, 400);
  // Create is called through the concrete type before the pointer is stored as its base class.
  auto* pSkinShader = new ASkinShaderHAL;
  pSkinShader->Create();
  m_pSkinShader = pSkinShader;
  auto* pStaticInstanceShader = new AStaticInstanceShaderHAL;
  pStaticInstanceShader->Create();
  m_pStaticInstanceShader = pStaticInstanceShader;
  m_pWorldShader = new AWorldShaderHAL;
  m_pWorldShader->Create();
  m_pFOBShader = new TTestFOBShader;
  auto* pGrassShader = new AGrassShaderHAL;
  pGrassShader->Create();
  m_pGrassShader = pGrassShader;
  auto* pFXShader = new AFXShaderHAL;
  pFXShader->Create();
  m_pFXShader = pFXShader;
  m_pMatLibs = new AMaterialLibraryManager;
  m_pKeyLibs = new AKeyFrameLibraryManager;
  m_pLoader = new AModelLoader;
  m_pRepos = new AModelRepos;
  testsupport::TGameServices::Set();
  // The baseline for the leak check in TearDown, taken before the test can load anything.
  m_iMaterialsAtStart = AModelLoader::GetNumCreatedMaterials();
}

void AssetTest::CreateStreamer()
{
  // Made only on request, and a second call keeps the first streamer.
  if (!m_pStreamer) m_pStreamer = new AAssetStreamer;
}

void AssetTest::DestroyManagers()
{
  // The repository goes first because its models use the loader's materials. The streamer follows,
  // so its thread is gone before the open loaders are closed and the model loader is deleted. Each
  // pointer is nulled, so a test may call this itself and TearDown can call it again.
  delete m_pRepos;
  m_pRepos = nullptr;
  delete m_pStreamer;
  m_pStreamer = nullptr;
  AAssetLoader::CloseAll();
  delete m_pLoader;
  m_pLoader = nullptr;
  delete m_pMatLibs;
  m_pMatLibs = nullptr;
  delete m_pKeyLibs;
  m_pKeyLibs = nullptr;
}

void AssetTest::TearDown()
{
  testsupport::TGameServices::Clear();
  DestroyManagers();
  // Model materials live in the loader's static table: one left here would
  // be found by the next test, its shader and textures gone.
  EXPECT_EQ(AModelLoader::GetNumCreatedMaterials(), m_iMaterialsAtStart) << "a model outlived the test";
  // The shaders may go only now: the materials released above still referred to them.
  delete m_pSkinShader;
  delete m_pStaticInstanceShader;
  delete m_pWorldShader;
  delete m_pFOBShader;
  delete m_pGrassShader;
  delete m_pFXShader;
  m_pLog.reset();
  m_pAsserts.reset();
  // A static switch that a test may have changed; it is put back for the next one.
  AMaterialLibrary::SetTextureOverrides(TTRUE);
  TModelManager::Uninitialise();
  // Resources released so far may only have been queued; they are flushed while the model registry
  // is down but the renderer still exists.
  m_pRenderer->FlushDyingResources();
  m_pPool.reset();
  m_pFolder.reset();
}

}  // namespace assettest

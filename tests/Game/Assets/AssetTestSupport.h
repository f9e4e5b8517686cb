// Shared by the asset tests: the program runs with the engine created once
// in a folder of its own; every test gets a fresh temporary folder, a
// Direct3D render interface with a windowed display (SDL's dummy driver)
// and its factories (textures, skin and world vertices, indices), the model
// registry, a pooled-string pool, the shader families, the libraries'
// managers, the model loader and the repository, and records of log lines
// and assertion reports.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/AssetWriter.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/ModelWriter.h"
#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/TRenderContext.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TUtil.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"
#include "support/TStringPoolScope.h"
#include "support/TTempFolder.h"

class AAssetStreamer;
class AFXShader;
class AFOBShader;
class AGrassShader;
class AKeyFrameLibraryManager;
class AMaterialLibraryManager;
class AModelLoader;
class AModelRepos;
class ASkinShader;
class AStaticInstanceShader;
class AWorldShaderHAL;

namespace assettest {

using namespace Vorlen;

// Log lines while it exists.
using testsupport::TLogRecord;

// A render context that keeps every model-view matrix set on it.
class TRecordingContext : public TRenderContext
{
public:
  explicit TRecordingContext(TRenderInterface* a_pRenderer) : TRenderContext(a_pRenderer) {}
  void Update() override {}
  void SetModelViewMatrix(const TMatrix44& a_rMatrix) override
  {
    m_aModelViews.push_back(a_rMatrix);
    m_aAlphas.push_back(GetAlphaBlend());
    TRenderContext::SetModelViewMatrix(a_rMatrix);
  }

  std::vector<TMatrix44> m_aModelViews;
  // The alpha blend in force at each model-view.
  std::vector<TFLOAT> m_aAlphas;
};

// Writes a file (its folders made as needed).
void WriteFile(const std::string& a_rPath, const fixtures::KVZWriter& a_rWriter);
void WriteFile(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes);
// A material library or a property block as a file of its own.
void WriteLibrary(const std::string& a_rPath, const std::vector<fixtures::LibraryTexture>& a_rTextures);
void WriteProperties(const std::string& a_rPath, const fixtures::PropertyBlock& a_rBlock);
// A model as a file of its own.
fixtures::ModelLayout WriteModel(const std::string& a_rPath, const fixtures::Model& a_rModel);
// One level of a_uiMeshes skin meshes of the material, and the material's
// record naming the texture.
fixtures::Model SkinModel(uint32_t a_uiMeshes, const std::string& a_rMaterial = "cow_body", const std::string& a_rTexture = "cow.tga");

// In a child process only (the old interface's memory goes): a new render
// interface on an adapter of the script.
void RecreateRenderer(const D3D8Layer::Script& a_rScript);
// A model file loaded through the current render interface.
TModel* CreateModelForChild(const char* a_szPath);

class AssetTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // The streamer (with its loader thread).
  void CreateStreamer();
  // Deletes what the test still holds of the managers, in order.
  void DestroyManagers();

  TRenderD3DInterface* Renderer() const { return m_pRenderer; }
  // The asserts reported that the test did not expect.
  testsupport::TAssertCounter& Asserts() { return *m_pAsserts; }

  std::unique_ptr<testsupport::TTempFolder> m_pFolder;
  std::unique_ptr<testsupport::TStringPoolScope> m_pPool;
  std::unique_ptr<testsupport::TAssertCounter> m_pAsserts;
  std::unique_ptr<TLogRecord> m_pLog;
  TRenderD3DInterface* m_pRenderer = nullptr;
  TRecordingContext* m_pContext = nullptr;
  ASkinShader* m_pSkinShader = nullptr;
  AStaticInstanceShader* m_pStaticInstanceShader = nullptr;
  AWorldShaderHAL* m_pWorldShader = nullptr;
  AFOBShader* m_pFOBShader = nullptr;
  AGrassShader* m_pGrassShader = nullptr;
  AFXShader* m_pFXShader = nullptr;
  AMaterialLibraryManager* m_pMatLibs = nullptr;
  AKeyFrameLibraryManager* m_pKeyLibs = nullptr;
  AModelLoader* m_pLoader = nullptr;
  AModelRepos* m_pRepos = nullptr;
  int m_iMaterialsAtStart = 0;
  AAssetStreamer* m_pStreamer = nullptr;
};

}  // namespace assettest

/*
 * Runs the shader tests on one render interface and one render context, held in file-level
 * pointers and shared between tests. SetUp makes the order-table pools, and PrepareFrame then sets
 * up the context, opens the scene and empties the recorded draws and calls, so a test's log starts
 * with its own work. TearDown takes things down by dependency: meshes, materials, shaders, then
 * the scene and the pools. SwitchAdapter does much the same in the middle of a test, rebuilds the
 * interface from a script and opens a new frame; TearDown later restores the default. Other
 * helpers build test resources or turn recorded calls into strings.
 */
#include "Game/Render/ShaderTestSupport.h"

#include <cstdlib>

#include "Fixtures/AnimationWriter.h"
#include "Fixtures/ImageFiles.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/KVZWriter.h"
#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TTextureFactoryHAL.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Render/TOrderTable.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Layer.h"
#include "support/TD3DEngineEnvironment.h"
#include "support/TD3DRenderer.h"

namespace shadertest {

// Read as a strip this gives triangles 0-1-2 and 1-2-3, which share the diagonal from vertex 1
// (-0.5, 0.5) to vertex 2 (0.5, -0.5) of Square.
const std::vector<TUINT16> kSquareStrip = {0, 1, 2, 3};

namespace {

// The window layer starts SDL's video on first use: make it the dummy driver.
const bool s_bDummyVideo = (setenv("SDL_VIDEODRIVER", "dummy", 1), true);

TRenderD3DInterface* s_pRenderer = nullptr;
TRenderContextD3D* s_pContext = nullptr;

using testsupport::DrainMessages;
using testsupport::MakeVertexFactory;

void CreateRenderer()
{
  s_pRenderer = testsupport::CreateD3DRenderer();
  testsupport::CreateWindowedDisplay(s_pRenderer);
  DrainMessages();
  MakeVertexFactory(s_pRenderer, "VFSYSVNDUV1", TRenderInterface::SYSRESOURCE_VFSYSVNDUV1, 24);
  // 44 is the size the header asserts for WorldVertex, as 24 above is for SysVertex. MakeMesh
  // copies vertices by sizeof, so factory and struct have to change together.
  MakeVertexFactory(s_pRenderer, "VFWORLD", TRenderInterface::SYSRESOURCE_VFWORLD, 44);
  MakeVertexFactory(s_pRenderer, "VFSKIN", TRenderInterface::SYSRESOURCE_VFSKIN, 40);
  testsupport::MakeIndexFactory(s_pRenderer);
  s_pContext = new TRenderContextD3D(s_pRenderer);
  s_pRenderer->SetCurrentRenderContext(s_pContext);
}

void DestroyRenderer()
{
  // The context was built on the renderer, so it is detached and deleted first.
  s_pRenderer->SetCurrentRenderContext(nullptr);
  delete s_pContext;
  s_pContext = nullptr;
  delete s_pRenderer;
  s_pRenderer = nullptr;
  DrainMessages();
}

class TEngineEnvironment : public testsupport::TD3DEngineEnvironment
{
public:
  TEngineEnvironment() : testsupport::TD3DEngineEnvironment("shadertest") {}

protected:
  // The qualified name matters: a plain CreateRenderer() would find this member and call itself
  // without end. The same goes for DestroyRenderer.
  void CreateRenderer() override { shadertest::CreateRenderer(); }
  void DestroyRenderer() override { shadertest::DestroyRenderer(); }
};

// Registered during static initialisation, before the tests run. Googletest owns the environment
// and deletes it, so nothing here may.
const ::testing::Environment* const s_pEnvironment = ::testing::AddGlobalTestEnvironment(new TEngineEnvironment);

}  // namespace

std::vector<WorldVertex> Square(float a_fLight)
{
  // Texture v runs against y: the lower vertices (y = -0.5) have v = 1 and the upper ones v = 0,
  // so the first row of an image appears at the top.
  std::vector<WorldVertex> aVertices = {
      {{-0.5f, -0.5f, 0.0f}, {0, 0, -1}, {a_fLight, a_fLight, a_fLight}, {0, 1}},
      {{-0.5f, 0.5f, 0.0f}, {0, 0, -1}, {a_fLight, a_fLight, a_fLight}, {0, 0}},
      {{0.5f, -0.5f, 0.0f}, {0, 0, -1}, {a_fLight, a_fLight, a_fLight}, {1, 1}},
      {{0.5f, 0.5f, 0.0f}, {0, 0, -1}, {a_fLight, a_fLight, a_fLight}, {1, 0}},
  };
  return aVertices;
}

TImageTexture::TImageTexture(UINT a_uiWidth, UINT a_uiHeight, const std::function<DWORD(UINT, UINT)>& a_fnPixel)
{
  d3dxfiles::Bytes oPixels;
  for (UINT y = 0; y < a_uiHeight; y++)
    for (UINT x = 0; x < a_uiWidth; x++) d3dxfiles::Put32(oPixels, a_fnPixel(x, y));
  // In a TGA descriptor 0x28 is 0x20, rows stored top first, plus 8 alpha bits. That matches the
  // loop above, which writes row y = 0 first.
  const d3dxfiles::Bytes oFile = d3dxfiles::TGA(2, a_uiWidth, a_uiHeight, 32, 0x28, oPixels);
  TUINT8* pData = new TUINT8[oFile.size()];
  memcpy(pData, oFile.data(), oFile.size());
  m_oImage.SetData(pData, TUINT32(oFile.size()));
  EXPECT_EQ(m_oImage.Load(), S_OK);
  m_pTexture = TTextureResourceHAL::CreateNew();
  EXPECT_TRUE(m_pTexture->CreateFromT2Texture(&m_oImage));
}

TImageTexture::~TImageTexture()
{
  // Runs before the members are destroyed, so the texture goes while the image it was created from
  // still exists.
  delete m_pTexture;
}

TestSkeleton::TestSkeleton(int a_iBones)
{
  // Numbers the files across all skeletons of the run (skeleton0.kvz, skeleton1.kvz), so a second
  // skeleton does not overwrite the file of the first.
  static int s_iFile = 0;
  fixtures::Skeleton oSkeleton;
  for (int i = 0; i < a_iBones; i++) oSkeleton.oBones.push_back({"Bone" + std::to_string(i), -1, TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}});
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  oWriter.AddSymbol("Skeleton", rSection, fixtures::AddSkeleton(rSection, oSkeleton).uiRecord);
  const std::string oName = "skeleton" + std::to_string(s_iFile++) + ".kvz";
  fixtures::WriteBytes(oName, oWriter.Write(false));
  EXPECT_EQ(m_oKVZ.Load(TString8(oName.c_str()), 0), TKVZ::LOAD_OK);
  TSkeleton* pSkeleton = TSkeleton::FromKVZ(m_oKVZ, "Skeleton");
  EXPECT_NE(pSkeleton, nullptr);
  // EXPECT_NE records the failure but lets the code run on, so this return is what keeps a null
  // skeleton from being used.
  if (!pSkeleton) return;
  m_pInstance = pSkeleton->CreateInstance(TFALSE);
  for (int i = 0; i < a_iBones; i++) SetBone(i, TMatrix44::IDENTITY);
}

TestSkeleton::~TestSkeleton()
{
  // The instance goes before the file its skeleton was read from is closed.
  TSkeletonInstance::Delete(m_pInstance);
  m_oKVZ.Close();
}

void TestSkeleton::SetBone(int a_iBone, const TMatrix44& a_rMatrix)
{
  m_pInstance->GetBones()[a_iBone].m_Transform = a_rMatrix;
}

const TMatrix44& TestSkeleton::Bone(int a_iBone) const
{
  return m_pInstance->GetBones()[a_iBone].m_Transform;
}

void RecreateRenderer(const D3D8Layer::Script& a_rScript)
{
  DestroyRenderer();
  // Has to come between the two calls, since the new interface is created under whatever script is
  // set at that moment.
  D3D8Layer::SetScript(a_rScript);
  CreateRenderer();
}

TMatrix44 Translation(float a_fX, float a_fY, float a_fZ)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(TVector4(a_fX, a_fY, a_fZ, 1.0f));
  return oMatrix;
}

void ShaderTest::SetUp()
{
  TOrderTable::CreateStaticData(2000, 4000);
  PrepareFrame();
  // Made last, so reports raised while the frame is set up are not counted against the test.
  m_pAsserts = std::make_unique<testsupport::TAssertCounter>();
}

void ShaderTest::PrepareFrame()
{
  TRenderContext::VIEWPORTPARAMS oViewport = {0.0f, 0.0f, 640.0f, 480.0f, 0.0f, 1.0f};
  s_pContext->SetViewportParameters(oViewport);
  TRenderContext::PROJECTIONPARAMS oProjection;
  oProjection.SetFromFOV(640.0f, 480.0f, 0.6f, 1.0f, 200.0f);
  s_pContext->SetProjectionParams(oProjection);
  s_pContext->SetCameraMode(0);
  s_pContext->EnableFog(TFALSE);
  s_pContext->SetAlphaBlend(1.0f);
  s_pContext->SetWorldViewMatrix(TMatrix44::IDENTITY);
  // Moves geometry at z = 0, such as Square, to depth 5, within the range of 1 to 200 given to the
  // projection above.
  s_pContext->SetModelViewMatrix(Translation(0.0f, 0.0f, 5.0f));
  s_pContext->Update();
  // On failure the ASSERT leaves PrepareFrame only; SetUp still goes on to create the assertion
  // counter.
  ASSERT_TRUE(s_pRenderer->BeginScene());
  // Cleared after BeginScene so that neither the setup calls nor the scene start show up in a
  // test's results.
  D3D8Layer::ClearDraws(Device());
  D3D8Layer::ClearCalls();
  D3D8Layer::EnableCallLog(true);
}

void ShaderTest::TearDown()
{
  // Logging stops and injected failures are dropped first, so that the destruction below is
  // neither recorded nor made to fail.
  D3D8Layer::EnableCallLog(false);
  D3D8Layer::ClearFailures();
  DestroyKept();
  for (TShader* pShader : m_apShaders)
  {
    pShader->Invalidate();
    pShader->OnDestroy();
    pShader->Delete();
  }
  m_apShaders.clear();
  if (s_pRenderer->IsInScene()) s_pRenderer->EndScene();
  TOrderTable::DestroyStaticData();
  m_pAsserts.reset();
  if (m_bSwitchedAdapter)
  {
    // Comes last because the shaders and kept objects belong to the old interface and must be gone
    // before it is replaced.
    RecreateRenderer(D3D8Layer::DefaultScript());
    m_bSwitchedAdapter = false;
  }
}

// Pointers taken earlier from Renderer(), Device() or Context(), and any shader, mesh or material
// made before the call, are no longer valid afterwards. Draws and calls start empty again.
void ShaderTest::SwitchAdapter(const D3D8Layer::Script& a_rScript)
{
  DestroyKept();
  for (TShader* pShader : m_apShaders)
  {
    pShader->Invalidate();
    pShader->OnDestroy();
    pShader->Delete();
  }
  m_apShaders.clear();
  if (s_pRenderer->IsInScene()) s_pRenderer->EndScene();
  RecreateRenderer(a_rScript);
  m_bSwitchedAdapter = true;
  TOrderTable::CreateStaticData(2000, 4000);
  PrepareFrame();
}

void ShaderTest::DestroyKept()
{
  for (TMesh* pMesh : m_apMeshes)
  {
    // Detached first, because the materials are destroyed right after the meshes.
    pMesh->SetMaterial(nullptr);
    pMesh->DestroyResource();
  }
  m_apMeshes.clear();
  for (TMaterial* pMaterial : m_apMaterials) pMaterial->Destroy();
  m_apMaterials.clear();
}

// A shader that MakeShader did not make is not in the list and is left alone.
void ShaderTest::DestroyShader(TShader* a_pShader)
{
  for (size_t i = 0; i < m_apShaders.size(); i++)
  {
    if (m_apShaders[i] != a_pShader) continue;
    // Taken off the list before it is deleted, so TearDown does not destroy it a second time.
    m_apShaders.erase(m_apShaders.begin() + long(i));
    a_pShader->Invalidate();
    a_pShader->OnDestroy();
    a_pShader->Delete();
    // The pools go with any order table: make them again.
    TOrderTable::CreateStaticData(2000, 4000);
    return;
  }
}

TIndexPoolResourceInterface* ShaderTest::MakeIndexPool(const std::vector<TUINT16>& a_rIndices, TUINT16 a_uiFlags)
{
  auto* pFactory = static_cast<TIndexFactoryResourceInterface*>(s_pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_IFSYS));
  // The pool has room for 8 more indices than it gets: a strip of 4 makes a pool of 12, and Unlock
  // is told 4. The sum must fit a TUINT16, which limits the list to 65527 indices.
  TIndexPoolResourceInterface* pPool = pFactory->CreatePoolResource(TUINT16(a_rIndices.size() + 8), a_uiFlags);
  TIndexPoolResourceInterface::LockBuffer oLock;
  if (pPool->Lock(&oLock)) memcpy(oLock.pBuffer, a_rIndices.data(), a_rIndices.size() * sizeof(TUINT16));
  pPool->Unlock(TUINT16(a_rIndices.size()));
  return pPool;
}

TRenderD3DInterface* ShaderTest::Renderer() const
{
  return s_pRenderer;
}

IDirect3DDevice8* ShaderTest::Device() const
{
  return s_pRenderer->GetDirect3DDevice();
}

TRenderContextD3D* ShaderTest::Context() const
{
  return s_pContext;
}

void ShaderTest::SetModelView(const TMatrix44& a_rMatrix)
{
  s_pContext->SetModelViewMatrix(a_rMatrix);
}

void ShaderTest::FlushShaders()
{
  // Qualified to reach the renderer's static function; the bare name would call this method again.
  TRenderD3DInterface::FlushShaders();
}

const D3D8Layer::DrawList& ShaderTest::Draws() const
{
  return D3D8Layer::GetDraws(Device());
}

// Takes the method name with its interface, as in "IDirect3DDevice8::SetRenderState", unlike the
// shortened names CallLog returns.
std::vector<std::string> ShaderTest::Calls(const char* a_szMethod) const
{
  std::vector<std::string> aArguments;
  for (const D3D8Layer::Call& rCall : D3D8Layer::FindCalls(a_szMethod)) aArguments.push_back(rCall.oArguments);
  return aArguments;
}

std::vector<std::string> ShaderTest::CallLog() const
{
  std::vector<std::string> aCalls;
  for (const D3D8Layer::Call& rCall : D3D8Layer::GetCalls())
  {
    std::string oMethod = rCall.oMethod;
    const size_t uiColons = oMethod.find("::");
    // Skips the two colons as well: "IDirect3DDevice8::SetRenderState" becomes "SetRenderState". A
    // name without colons stays whole.
    if (uiColons != std::string::npos) oMethod = oMethod.substr(uiColons + 2);
    aCalls.push_back(oMethod + "(" + rCall.oArguments + ")");
  }
  return aCalls;
}

std::vector<std::string> ShaderTest::RenderStatesSet() const
{
  std::vector<std::string> aStates;
  for (const std::string& rArguments : Calls("IDirect3DDevice8::SetRenderState"))
  {
    // Relies on the log separating the two arguments with a comma and a space: "27, 1" splits at
    // position 2 and becomes "27=1".
    const size_t uiComma = rArguments.find(", ");
    aStates.push_back(rArguments.substr(0, uiComma) + "=" + rArguments.substr(uiComma + 2));
  }
  return aStates;
}

}  // namespace shadertest

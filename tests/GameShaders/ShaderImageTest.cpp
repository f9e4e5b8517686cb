// The world and grass programs drawn with OpenGL (the stand-in's drawing
// back end, off screen) on small fixture meshes, compared with reference
// images: a textured patch lit from shadow to full light with scrolled
// coordinates, and a grass patch seen from above with its five shells.
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "Assets/AModelLoader.h"
#include "Fixtures/ImageFiles.h"
#include "Platform/DX8/AGrassMaterialHAL.h"
#include "Platform/DX8/AGrassMeshHAL.h"
#include "Platform/DX8/AGrassShaderHAL.h"
#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Platform/DX8/AWorldMeshHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Platform/DX8/T2Texture.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "ShaderTestSupport.h"
#include "World/AWorldDatabase.h"
#include "support/TDrawingCapture.h"

namespace {

using namespace shadertest;

// A square grid of n x n quads over [-1, 1] in x and z (y = 0), as one strip
// with degenerate joins, facing up (-y) under clockwise culling; light weights from 0 at x = -1 to 1 at x = 1, the
// normal (shell direction) up (-y).
void Grid(int a_iQuads, std::vector<WorldVertex>* a_pVertices, std::vector<TUINT16>* a_pStrip)
{
  const int iSide = a_iQuads + 1;
  for (int z = 0; z < iSide; z++)
    for (int x = 0; x < iSide; x++)
    {
      const float fX = -1.0f + 2.0f * float(x) / float(a_iQuads);
      const float fZ = -1.0f + 2.0f * float(z) / float(a_iQuads);
      const float fLight = float(x) / float(a_iQuads);
      a_pVertices->push_back({{fX, 0.0f, fZ}, {0.0f, -1.0f, 0.0f}, {fLight, fLight, 0.5f + 0.5f * fLight}, {fX + 1.0f, fZ + 1.0f}});
    }
  for (int z = 0; z < a_iQuads; z++)
  {
    if (z > 0) a_pStrip->push_back(TUINT16((z + 1) * iSide));
    for (int x = 0; x < iSide; x++)
    {
      a_pStrip->push_back(TUINT16((z + 1) * iSide + x));
      a_pStrip->push_back(TUINT16(z * iSide + x));
    }
    if (z + 1 < a_iQuads) a_pStrip->push_back(TUINT16(z * iSide + a_iQuads));
  }
}

// Looking down on the grid (from -y) at 50 degrees, 3.2 units away.
TMatrix44 ViewOfTheGrid()
{
  const float fAngle = 0.87f;
  const float fCos = std::cos(fAngle), fSin = std::sin(fAngle);
  return TMatrix44(1, 0, 0, 0, 0, fCos, fSin, 0, 0, -fSin, fCos, 0, 0, 0.2f, 3.2f, 1);
}

class ShaderImages : public ShaderTest
{
protected:
  void SetUp() override
  {
    ShaderTest::SetUp();
    m_bDrawing = testsupport::StartDrawing(Device());
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF405878u, 1.0f, 0);
    Device()->SetRenderState(D3DRS_ZENABLE, TRUE);
  }
  void TearDown() override
  {
    D3D8Layer::SetDrawBackend(Device(), nullptr);
    ShaderTest::TearDown();
  }

  testsupport::TImage Finish()
  {
    Renderer()->EndScene();
    return testsupport::CaptureBackBuffer(Device());
  }

  bool m_bDrawing = false;
};

TEST_F(ShaderImages, WorldPatch)
{
  ASSERT_TRUE(m_bDrawing);
  TImageTexture oChecker(16, [](UINT x, UINT y) { return ((x / 4 + y / 4) & 1) ? 0xFF3C8C32u : 0xFFC8B478u; });
  auto* pShader = MakeShader<AWorldShaderHAL>();
  pShader->SetColours(TVector4(0.25f, 0.3f, 0.55f, 1.0f), TVector4(1.0f, 0.95f, 0.8f, 1.0f));
  auto* pMaterial = static_cast<AWorldMaterialHAL*>(Keep(pShader->CreateMaterial(nullptr)));
  pMaterial->Create(0);
  pMaterial->SetTexture(0, oChecker.Texture());
  pMaterial->SetTextureNum(1);
  pMaterial->SetUVOffset(0.125f, 0.0f);
  std::vector<WorldVertex> aVertices;
  std::vector<TUINT16> aStrip;
  Grid(6, &aVertices, &aStrip);
  AWorldMeshHAL* pMesh = MakeMesh<AWorldMeshHAL>(pShader, pMaterial, aVertices, aStrip);
  SetModelView(ViewOfTheGrid());
  pMesh->Render();
  FlushShaders();
  const testsupport::TImage oImage = Finish();
  EXPECT_EQ(oImage.At(2, 2), 0xFF405878u) << "the background is left";
  EXPECT_TRUE(testsupport::MatchesReference("shader_world_patch", oImage));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ShaderImages, GrassShells)
{
  ASSERT_TRUE(m_bDrawing);
  TImageTexture oGround(16, [](UINT x, UINT y) { return ((x * 7 + y * 3) % 5) ? 0xFF5A4028u : 0xFF6E5030u; });
  // Each layer: blades as single texels, fewer further out.
  std::vector<std::unique_ptr<TImageTexture>> apLayers;
  for (UINT uiLayer = 0; uiLayer < 3; uiLayer++)
    apLayers.push_back(std::make_unique<TImageTexture>(16, [uiLayer](UINT x, UINT y) {
      const UINT uiHash = (x * 73u + y * 151u + 17u) % 11u;
      return uiHash < 6u - 2u * uiLayer ? 0xFF50B43Cu - uiLayer * 0x001400u : 0x00000000u;
    }));
  for (int k = 1; k <= 6; k++) g_aGrassLayers[k] = apLayers[size_t(2 - (k - 1) / 2)]->Image();

  MakeShader<AWorldShaderHAL>()->SetColours(TVector4(0.35f, 0.35f, 0.5f, 1.0f), TVector4(1.0f, 1.0f, 0.9f, 1.0f));
  auto* pShader = MakeShader<AGrassShaderHAL>();
  auto* pMaterial = static_cast<AGrassMaterialHAL*>(Keep(pShader->CreateMaterial(nullptr)));
  pMaterial->Create(0);
  pMaterial->SetTexture(0, oGround.Texture());
  pMaterial->SetTextureNum(1);
  std::vector<WorldVertex> aVertices;
  std::vector<TUINT16> aStrip;
  Grid(4, &aVertices, &aStrip);
  CellMeshSphere oSphere = {};
  oSphere.m_oBoundingSphere = TSphere(0.0f, 0.0f, 0.0f, 1.5f);
  auto* pMesh = static_cast<AGrassMeshHAL*>(Keep(pShader->CreateMesh(nullptr)));
  ASSERT_TRUE(pMesh->CreateHAL(0, TUINT16(aVertices.size()), &oSphere));
  TVertexPoolResourceInterface::LockBuffer oLock;
  ASSERT_TRUE(pMesh->Lock(oLock));
  memcpy(oLock.apStreams[0], aVertices.data(), aVertices.size() * sizeof(WorldVertex));
  pMesh->Unlock(TUINT32(aVertices.size()));
  pMesh->GetSubMesh(0)->pIndexPool = MakeIndexPool(aStrip);
  pMesh->SetMaterial(pMaterial);

  SetModelView(ViewOfTheGrid());
  pMesh->Render();
  FlushShaders();
  for (T2Texture*& rpLayer : g_aGrassLayers) rpLayer = nullptr;
  const testsupport::TImage oImage = Finish();
  EXPECT_EQ(oImage.At(2, 2), 0xFF405878u) << "the background is left";
  EXPECT_TRUE(testsupport::MatchesReference("shader_grass_shells", oImage));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace

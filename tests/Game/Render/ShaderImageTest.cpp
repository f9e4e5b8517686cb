// The families' programs drawn with OpenGL (the stand-in's drawing back end,
// off screen) on small fixture meshes, compared with reference images: a
// textured world patch lit from shadow to full light with scrolled
// coordinates, a grass patch seen from above with its five shells, two
// skinned arms bent at their middle bone (the standard program, and the
// lighting programs with their lookup textures), text drawn by the GUI
// renderer with the debug font's glyphs, and the score widgets drawn by the
// game GUI on the demo data's sections.
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Assets/AModelLoader.h"
#include "D3D8/D3D8ShaderInterpreter.h"
#include "Fixtures/GUIDemoData.h"
#include "Fixtures/ImageFiles.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2Feathers.h"
#include "GUI/AGUI2LifeHud.h"
#include "GUI/AGUI2MenuGrid.h"
#include "GUI/AGUI2MenuGridRectItem.h"
#include "GUI/AGUI2Portrait.h"
#include "GUI/AGUI2RowLifeHud.h"
#include "GUI/AGUI2ScoreTicker.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/AGUI2Slider.h"
#include "GUI/AGUI2Speedometer.h"
#include "GUI/AGUI2TargetCounter.h"
#include "GUI/AGUI2Timer.h"
#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIMaterial.h"
#include "GUI/T2GUITransform.h"
#include "HUD/AButtonSlamHudElement.h"
#include "HUD/ADartCountHudElement.h"
#include "HUD/AHoneyCountHudElement.h"
#include "HUD/AMilkFillHudElement.h"
#include "HUD/APastRelPoolHud.h"
#include "HUD/ARacePlacingHudElement.h"
#include "HUD/AStatuesStarPanel.h"
#include "Platform/DX8/AGUI2RendererDX8.h"
#include "Platform/DX8/AGrassMaterialHAL.h"
#include "Platform/DX8/AGrassMeshHAL.h"
#include "Platform/DX8/AGrassShaderHAL.h"
#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Platform/DX8/ASkinMeshHAL.h"
#include "Platform/DX8/ASkinShaderHAL.h"
#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Platform/DX8/AWorldMeshHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Platform/DX8/T2Texture.h"
#include "Platform/DX8/TDebugD3DTextFont.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Game/Render/ShaderTestSupport.h"
#include "World/AWorldDatabase.h"
#include "Game/Render/ShaderImageSupport.h"
#include "support/TFakeLocale.h"
#include "support/TTempFolder.h"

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
  // The grass keeps what the world's programs leave in the game's frame,
  // which draw before it: the alpha reference 128, clockwise culling and
  // linear mipmaps on stage 0 (whatever a test before left).
  Device()->SetRenderState(D3DRS_ALPHAREF, 128);
  Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  Device()->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
  pMesh->Render();
  FlushShaders();
  for (T2Texture*& rpLayer : g_aGrassLayers) rpLayer = nullptr;
  const testsupport::TImage oImage = Finish();
  EXPECT_EQ(oImage.At(2, 2), 0xFF405878u) << "the background is left";
  EXPECT_TRUE(testsupport::MatchesReference("shader_grass_shells", oImage));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// An arm of n segments along x over [-1.2, 1.2] and [-0.22, 0.22] in y,
// rounded like a tube across (the normals turn from up to down through
// facing the viewer), weighted to bone-list slot 0 on the left and slot 1
// on the right with a blend over the middle third.
void Arm(int a_iSegments, std::vector<SkinVertex>* a_pVertices, std::vector<TUINT16>* a_pStrip)
{
  for (int i = 0; i <= a_iSegments; i++)
  {
    const float fX = -1.2f + 2.4f * float(i) / float(a_iSegments);
    float fBlend = (fX + 0.4f) / 0.8f;
    fBlend = fBlend < 0.0f ? 0.0f : (fBlend > 1.0f ? 1.0f : fBlend);
    const TUINT8 uiSecond = TUINT8(std::lround(255.0f * fBlend));
    for (int j = 0; j < 2; j++)
    {
      const float fSide = j ? 1.0f : -1.0f;
      SkinVertex oVertex = {};
      oVertex.aPosition[0] = fX;
      oVertex.aPosition[1] = 0.22f * fSide;
      oVertex.aNormal[1] = 0.6f * fSide;
      oVertex.aNormal[2] = -0.8f;
      oVertex.auiWeights[0] = TUINT8(255 - uiSecond);
      oVertex.auiWeights[1] = uiSecond;
      oVertex.auiBones[1] = 3;
      oVertex.aUV[0] = 2.0f * float(i) / float(a_iSegments);
      oVertex.aUV[1] = float(j);
      a_pVertices->push_back(oVertex);
      a_pStrip->push_back(TUINT16(2 * i + j));
    }
  }
}

TEST_F(ShaderImages, SkinnedArms)
{
  ASSERT_TRUE(m_bDrawing);
  // Bone 0 stays, bone 1 turns 35 degrees about the elbow at the origin.
  TestSkeleton oSkeleton(2);
  const float fAngle = 0.61f;
  oSkeleton.SetBone(1, TMatrix44(std::cos(fAngle), std::sin(fAngle), 0, 0, -std::sin(fAngle), std::cos(fAngle), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
  Context()->SetSkeletonInstance(oSkeleton.Instance());
  Context()->SetAmbientColour(TVector4(0.25f, 0.22f, 0.35f, 1.0f));
  Context()->SetShadeCoeff(0.5f);
  TMatrix44 oColour = TMatrix44::IDENTITY;
  oColour.AsBasisVector3(0) = TVector3(1.0f, 0.9f, 0.7f);
  Renderer()->SetLightColourMatrix(oColour);
  TMatrix44 oDirection = TMatrix44::IDENTITY;
  oDirection.AsBasisVector3(0) = TVector3(0.36f, -0.48f, -0.8f);
  Renderer()->SetLightDirectionMatrix(oDirection);

  TImageTexture oChecker(16, [](UINT x, UINT y) { return ((x / 4 + y / 4) & 1) ? 0xFF7A4A2Eu : 0xFFD8B08Cu; });
  // Lookup tables: darkening by the light's side (u), highlights by the
  // viewer's side (v); the second set cooler than the first.
  auto Ramp = [](DWORD a_uiTint, bool a_bByV) {
    return std::make_unique<TImageTexture>(16, [a_uiTint, a_bByV](UINT x, UINT y) {
      const UINT uiStep = a_bByV ? y : 15 - x;
      const DWORD uiLevel = DWORD(uiStep * 9);
      return 0xFF000000u | (((a_uiTint >> 16 & 0xFF) * uiLevel / 255) << 16) | (((a_uiTint >> 8 & 0xFF) * uiLevel / 255) << 8) |
             ((a_uiTint & 0xFF) * uiLevel / 255);
    });
  };
  std::unique_ptr<TImageTexture> apLighting[4] = {Ramp(0xFFFFFF, false), Ramp(0xFFC080, true), Ramp(0x80A0FF, false), Ramp(0x80FFFF, true)};

  auto* pShader = MakeShader<ASkinShaderHAL>();
  auto* pPlain = static_cast<ASkinMaterialHAL*>(Keep(pShader->CreateMaterial(nullptr)));
  pPlain->Create(0);
  pPlain->SetTexture(oChecker.Texture());
  auto* pLit = static_cast<ASkinMaterialHAL*>(Keep(pShader->CreateMaterial(nullptr)));
  pLit->Create(0);
  pLit->SetTexture(oChecker.Texture());
  for (TUINT32 i = 0; i < 4; i++) pLit->SetLightingTexture(i, apLighting[i]->Texture());
  pLit->SetTextureNum(5);

  std::vector<SkinVertex> aVertices;
  std::vector<TUINT16> aStrip;
  Arm(12, &aVertices, &aStrip);
  const TUINT16 uiEnd = TUINT16(aVertices.size());
  auto* pUpper = MakeSkinMesh<ASkinMeshHAL>(pShader, pPlain, aVertices, {{uiEnd, {0, 1}, aStrip}});
  auto* pLower = MakeSkinMesh<ASkinMeshHAL>(pShader, pLit, aVertices, {{uiEnd, {0, 1}, aStrip}});
  SetModelView(Translation(-0.2f, -0.55f, 4.0f));
  pUpper->Render();
  SetModelView(Translation(-0.2f, 0.75f, 4.0f));
  pLower->Render();
  D3D8Layer::KeepDrawRecords(true);
  FlushShaders();
  D3D8Layer::KeepDrawRecords(false);
  Context()->SetSkeletonInstance(nullptr);
  Context()->SetShadeCoeff(0.0f);
  const testsupport::TImage oImage = Finish();
  EXPECT_EQ(oImage.At(2, 2), 0xFF405878u) << "the background is left";
  EXPECT_TRUE(testsupport::MatchesReference("shader_skin_arms", oImage));

  // The interpreter's vertices land on the arms: between the two edge
  // vertices of each inner cross-section the image is not the background.
  ASSERT_EQ(Draws().size(), 2u);
  for (const D3D8DrawRecord& rDraw : Draws())
    for (UINT i = 2; i + 2 < uiEnd; i += 2)
    {
      float afScreen[2] = {0.0f, 0.0f};
      for (UINT v = i; v < i + 2; v++)
      {
        D3D8ShaderInterpreter::VertexOutput oVertex;
        ASSERT_TRUE(D3D8ShaderInterpreter::RunDrawVertex(Device(), rDraw, v, &oVertex));
        const float* p = oVertex.aPosition;
        afScreen[0] += 0.5f * (rDraw.oViewport.X + (p[0] / p[3] + 1.0f) * 0.5f * rDraw.oViewport.Width);
        afScreen[1] += 0.5f * (rDraw.oViewport.Y + (1.0f - p[1] / p[3]) * 0.5f * rDraw.oViewport.Height);
      }
      EXPECT_NE(oImage.At(int(afScreen[0]), int(afScreen[1])), 0xFF405878u) << i << " at " << afScreen[0] << ", " << afScreen[1];
    }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ShaderImages, GUIRendererText)
{
  ASSERT_TRUE(m_bDrawing);
  // The debug font's glyphs (white, coverage in alpha) as a GUI texture.
  TDebugD3DTextFont oFont("Arial", 14, TDebugD3DTextFont::FLAGS_BOLD);
  ASSERT_EQ(oFont.BuildTexture(Device()), S_OK);
  const UINT uiWidth = oFont.GetTextureWidth(), uiHeight = oFont.GetTextureHeight();
  std::vector<WORD> aGlyphs(size_t(uiWidth) * uiHeight);
  D3DLOCKED_RECT oLocked;
  ASSERT_EQ(oFont.GetTexture()->LockRect(0, &oLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
  for (UINT y = 0; y < uiHeight; y++) memcpy(&aGlyphs[size_t(y) * uiWidth], static_cast<BYTE*>(oLocked.pBits) + y * oLocked.Pitch, uiWidth * 2);
  oFont.GetTexture()->UnlockRect(0);
  TImageTexture oGlyphs(uiWidth, uiHeight, [&](UINT x, UINT y) { return (DWORD(aGlyphs[size_t(y) * uiWidth + x] >> 12) * 17u) << 24 | 0xFFFFFFu; });

  AGUI2RendererDX8 oGUI;
  T2GUIMaterial* pMaterial = oGUI.CreateMaterial(oGlyphs.Texture());
  pMaterial->SetBlendMode(1);
  oGUI.BeginScene();
  // As an element drawing itself: its transform pushed (here the identity,
  // at the centre), which sends the scene's y-down base with it.
  oGUI.PushTransform(T2GUITransform(), TVector2(0.0f, 0.0f), TVector2(0.0f, 0.0f));
  oGUI.SetMaterial(pMaterial);
  // Each character a textured rectangle of its glyph's size, line by line.
  const struct
  {
    const char* szText;
    float fX, fY;
    TUINT32 uiColour;
  } aLines[] = {{"Pastrel", -150.0f, -90.0f, 0xFFFFFFFFu}, {"The farm at dawn: 06:15", -150.0f, -50.0f, 0xFFFFD060u},
                {"Cows 12 / Chicks 7 (ok!)", -150.0f, -10.0f, 0xFF80E0FFu}, {"{[#@%&*+=?]}", -150.0f, 30.0f, 0xC0FF8080u}};
  for (const auto& rLine : aLines)
  {
    oGUI.SetColour(rLine.uiColour);
    float fX = rLine.fX;
    for (const char* p = rLine.szText; *p; p++)
    {
      const float* pCoords = oFont.GetTexCoords(TUINT32(TUINT8(*p)));
      ASSERT_NE(pCoords, nullptr);
      const float fW = (pCoords[2] - pCoords[0]) * float(uiWidth), fH = (pCoords[3] - pCoords[1]) * float(uiHeight);
      oGUI.RenderRectangle(TVector2(fX, rLine.fY), TVector2(fX + fW, rLine.fY + fH), TVector2(pCoords[0], pCoords[1]), TVector2(pCoords[2], pCoords[3]));
      fX += fW;
    }
  }
  oGUI.PopTransform();
  oGUI.EndScene();
  oGUI.DestroyMaterial(pMaterial);
  const testsupport::TImage oImage = Finish();
  EXPECT_EQ(oImage.At(2, 2), 0xFF405878u) << "the background is left";
  EXPECT_TRUE(testsupport::MatchesReference("gui_renderer_text", oImage));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ShaderImages, ScoreWidgets)
{
  ASSERT_TRUE(m_bDrawing);
  testsupport::TTempFolder oFolder;
  fixtures::WriteDemoGUIFiles(".");
  // The speedometer's unit word.
  std::vector<std::u16string> aStrings;
  for (const auto& rString : fixtures::DemoGUIStrings())
  {
    if (size_t(rString.first) >= aStrings.size()) aStrings.resize(size_t(rString.first) + 1);
    aStrings[size_t(rString.first)] = rString.second;
  }
  testsupport::TFakeLocale oLocale(aStrings);
  {
    DemoTexturesGUI oGUI;
    T2GUIElement* pRoot = oGUI.GetRootElement();
    ASSERT_NE(pRoot, nullptr);
    oGUI.GetMouseCursor().SetVisible(TFALSE);

    // A ticker showing 427 in its window, a timer with a third of its
    // minute left, three lives of five glasses, three lit feathers of five,
    // a five-notch slider at one half, a life counter at 3, a grid of six
    // grade pictures, a target counter at 5 of 10, a speedometer at 57 and
    // a portrait panel with its name, score and half-run stopwatch.
    AGUI2ScoreTicker oTicker;
    ASSERT_TRUE(oTicker.Create(3, "Wheel_Window", -1.0f, -1.0f));
    oTicker.SetScore(427);
    oTicker.SetEnabled(TTRUE);
    oTicker.ShowFinalValue();
    oTicker.SetTransform(-180.0f, -150.0f, 0.0f);
    pRoot->AddChildTail(oTicker);

    AGUI2Timer oTimer;
    oTimer.Create(0.0f, 0.0f);
    oTimer.SetTotalTime(60.0f);
    oTimer.SetTimeLeft(20.0f);
    oTimer.SetTransform(0.0f, -140.0f, 0.0f);
    pRoot->AddChildTail(oTimer);

    AGUI2RowLifeHud oRow;
    oRow.Create(pRoot, T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT, 5, "Tap_Glass", 1.0f, 10.0f, TFALSE);
    oRow.SetLives(3, TFALSE);

    AGUI2Feathers oFeathers;
    ASSERT_TRUE(oFeathers.Create(5));
    oFeathers.SetLit(3);
    oFeathers.SetTransform(-120.0f, 40.0f, 0.0f);
    pRoot->AddChildTail(oFeathers);

    AGUI2Slider oSlider;
    ASSERT_TRUE(oSlider.Create("left_arrow", "left_arrow2", "Statue_GoldStar", 5));
    oSlider.SetValue(0.5f);
    oSlider.SetTransform(120.0f, 60.0f, 0.0f);
    pRoot->AddChildTail(oSlider);

    AGUI2LifeHud oLives;
    oLives.Create(pRoot, nullptr, 8, "Score_Wood_Thin", T2GUIATTACHMENT_BOTTOMLEFT, T2GUIATTACHMENT_BOTTOMLEFT, 1.0f, TFALSE);
    oLives.SetVisible(TTRUE);
    oLives.SetLives(3);

    AGUI2MenuGrid oGrid;
    AGUI2MenuGridRectItem aGrades[6];
    const char* const aszGrades[6] = {"Grade_Star", "Grade_A", "Grade_B", "Grade_C", "Grade_D", "Grade_F"};
    oGrid.SetGridSize(2, 3, 6.0f, 6.0f);
    for (int i = 0; i < 6; i++)
    {
      aGrades[i].SetImage(AGUI2Sections::Find(aszGrades[i]), 24.0f, 24.0f);
      oGrid.AddItem(aGrades[i]);
    }
    oGrid.Layout();
    oGrid.SetTransform(-200.0f, 140.0f, 0.0f);
    pRoot->AddChildTail(oGrid);

    AGUI2TargetCounter oCounter;
    ASSERT_TRUE(oCounter.Create("Tap_Glass"));
    oCounter.SetTotal(10);
    oCounter.SetFormat(AGUI2TargetCounter::FORMAT_VALUE_OF_TOTAL);
    oCounter.SetValueAndTarget(5, TTRUE);
    oCounter.SetTransform(-20.0f, 140.0f, 0.0f);
    pRoot->AddChildTail(oCounter);

    AGUI2Speedometer oSpeed;
    oSpeed.Create(pRoot);
    oSpeed.SetVisible(TTRUE);
    oSpeed.SetSpeed(57.9f);

    AGUI2Portrait oPortrait;
    ASSERT_TRUE(oPortrait.Create("Place_Holder", AGUI2Portrait::FLAGS_RIGHT | AGUI2Portrait::FLAGS_STOPWATCH));
    oPortrait.SetName(u"Pat");
    oPortrait.SetScore(42)->ShowFinalValue();
    oPortrait.SetTotalTime(60.0f);
    oPortrait.SetTime(30.0f);
    oPortrait.SetTransform(160.0f, -40.0f, 0.0f);
    pRoot->AddChildTail(oPortrait);

    for (int i = 0; i < 200; i++)
    {
      oFeathers.Tick(0.01f);
      oSlider.Tick(0.01f);
      oRow.Update(0.01f);
      oLives.Tick(0.01f);
      oCounter.Tick(0.01f);
      oSpeed.Update(0.01f);
      oPortrait.Tick(0.01f);
    }
    AGUI2::GetContext()->Render();
    oSlider.Destroy();
    const testsupport::TImage oImage = Finish();
    EXPECT_EQ(oImage.At(2, 470), 0xFF405878u) << "the background is left";
    EXPECT_TRUE(testsupport::MatchesReference("gui_score_widgets", oImage));
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ShaderImages, MiniGameHud)
{
  ASSERT_TRUE(m_bDrawing);
  testsupport::TTempFolder oFolder;
  fixtures::WriteDemoGUIFiles(".");
  std::vector<std::u16string> aStrings(1018);
  for (const auto& rString : fixtures::DemoMiniGameHudStrings()) aStrings[size_t(rString.first)] = rString.second;
  testsupport::TFakeLocale oLocale(aStrings);
  {
    DemoTexturesGUI oGUI;
    T2GUIElement* pRoot = oGUI.GetRootElement();
    ASSERT_NE(pRoot, nullptr);
    oGUI.GetMouseCursor().SetVisible(TFALSE);

    // The pool panels along the top, the statues panel with a pose half
    // entered and four stars, a power bar at 0.6 between its two markers,
    // seven darts of ten, a glass two thirds full, a jar half full and third
    // place.
    APastRelPoolHud oPool;
    ASSERT_TRUE(oPool.Create(0, pRoot));
    oPool.ShowBalls(0, 1);
    oPool.SetBallCount(0, 5);
    oPool.SetActiveTeam(TTRUE);

    T2GUIElement oStatuesLayer;
    oStatuesLayer.SetDimensions(pRoot->GetWidth(), pRoot->GetHeight() - 80.0f);
    oStatuesLayer.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
    pRoot->AddChildTail(oStatuesLayer);
    AStatuesStarPanel oStatues;
    oStatues.Create(&oStatuesLayer);
    AStatuesPose aPoses[3];
    const TINT32 aaKeys[3][5] = {{0, 0, 0, 4, 4}, {1, 1, 2, 1, 4}, {2, 2, 0, 0, 1}};
    for (int iRow = 0; iRow < 3; iRow++)
    {
      for (int i = 0; i < 5; i++) aPoses[iRow].aiKeys[i] = aaKeys[iRow][i];
      aPoses[iRow].iTitle = 995 + 2 * iRow;
      oStatues.SetSequence(iRow, &aPoses[iRow]);
    }
    oStatues.HandleInput(1);
    oStatues.HandleInput(1);
    oStatues.SetTotalTime(60.0f);
    oStatues.SetTimeLeft(45.0f);
    oStatues.SetStarPanel(5);
    oStatues.SetStars(4, 0);
    oStatues.ShowAll();

    AButtonSlamHudElement oPower;
    ASSERT_TRUE(oPower.Initialise());
    oPower.SetFirstMarker(0.4f);
    oPower.SetSecondMarker(0.8f);
    oPower.m_fTargetValue = 0.6f;
    oPower.m_fFollowSpeed = 1000.0f;
    oPower.Show();

    ADartCountHudElement oDarts;
    oDarts.SetParent(pRoot);
    oDarts.SetEmptySection("Dart_Off");
    oDarts.SetFullSection("Dart_On");
    ASSERT_TRUE(oDarts.Initialise());
    oDarts.SetPlacement(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT, 40.0f);
    oDarts.SetDartCount(7);
    oDarts.SetAlpha(1.0f);

    AMilkFillHudElement oGlass;
    ASSERT_TRUE(oGlass.Create());
    oGlass.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
    oGlass.SetTranslation(-20.0f, 40.0f);
    pRoot->AddChildTail(oGlass);
    oGlass.SetFill(2.0f, 3.0f);

    AHoneyCountHudElement oJar;
    ASSERT_TRUE(oJar.Initialise());
    oJar.Show();
    oJar.AddHoney(0.5f * 0.85f * oJar.GetJarBack().GetHeight());

    ARacePlacingHudElement oPlacing;
    ASSERT_TRUE(oPlacing.Initialise());
    oPlacing.SetPlacing(2);
    oPlacing.Show();

    for (int i = 0; i < 30; i++)
    {
      oStatues.Update(0.05f);
      oPower.Update(0.05f);
      oJar.Update(0.05f);
      oPool.Update(0.05f);
    }
    AGUI2::GetContext()->Render();
    const testsupport::TImage oImage = Finish();
    EXPECT_TRUE(testsupport::MatchesReference("gui_minigame_hud", oImage));
    oPlacing.Deinitialise();
    oJar.Deinitialise();
    oGlass.Destroy();
    oDarts.Deinitialise();
    oPower.Deinitialise();
    oStatues.Destroy();
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace

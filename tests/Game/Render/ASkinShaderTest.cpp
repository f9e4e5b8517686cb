// The skin family on the recording device: the neutral mesh and material,
// the blend modes' tables, the vertex programs run by the interpreter
// against the processor's skinning, the lighting programs and the constants
// the shade coefficient gives them, the alpha states, the choice of the
// path, the adapter patch, and the low-end path's processor skinning,
// buffers and fixed-function light.
#include <array>
#include <cmath>
#include <memory>
#include <random>

#include "D3D8/D3D8ShaderCode.h"
#include "D3D8/D3D8ShaderInterpreter.h"
#include "Platform/DX8/AShaderProgramD3D8.h"
#include "Platform/DX8/ASkinLowEndD3D8.h"
#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Platform/DX8/ASkinMeshHAL.h"
#include "Platform/DX8/ASkinShaderHAL.h"
#include "Render/TOrderTable.h"
#include "Render/TRenderPacket.h"
#include "Render/TSkeletonInstance.h"
#include "Game/Render/ShaderTestSupport.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TUtil.h"

namespace {

using namespace shadertest;

// Log lines while it exists.
class LogRecord
{
public:
  // The record passes itself as the listener's owner, which is how the static OnLog gets the
  // object to write to.
  LogRecord() { m_oListener.Connect(TUtil::GetLogEmitter(), this, &LogRecord::OnLog, 0); }
  int Count(const std::string& a_rText) const
  {
    int iCount = 0;
    // Whole lines are compared, so the text asked for must include its newline. The comparison
    // adds 1 for a match and 0 otherwise.
    for (const std::string& rLine : m_aLines) iCount += rLine == a_rText;
    return iCount;
  }

private:
  static TBOOL OnLog(LogRecord* a_pRecord, TUtil*, TUtil::LogEvent* a_pEvent)
  {
    a_pRecord->m_aLines.emplace_back(a_pEvent->m_szString);
    return TTRUE;
  }
  std::vector<std::string> m_aLines;
  // Declared after m_aLines and so destroyed before it; the lines are still there for as long as
  // the listener is.
  TListener<LogRecord, TUtil, TUtil::LogEvent> m_oListener;
};

// Bone b: turned about z by 0.3 (b + 1) and about x by 0.2 b, then moved by
// (0.1 b, -0.05 b, 0.02 b); no two bones alike.
TMatrix44 BoneTransform(int a_iBone)
{
  // The + 1 keeps bone 0 from being the identity: it turns by 0.3 about z and stays in place. Bone
  // 1 turns by 0.6 and 0.2 and moves by (0.1, -0.05, 0.02). A wrong bone therefore shows up in the
  // results.
  const float fZ = 0.3f * float(a_iBone + 1), fX = 0.2f * float(a_iBone);
  const float cz = std::cos(fZ), sz = std::sin(fZ), cx = std::cos(fX), sx = std::sin(fX);
  // Rows: the z turn's rows through the x turn.
  return TMatrix44(cz, sz * cx, sz * sx, 0.0f, -sz, cz * cx, cz * sx, 0.0f, 0.0f, -sx, cx, 0.0f, 0.1f * float(a_iBone),
                   -0.05f * float(a_iBone), 0.02f * float(a_iBone), 1.0f);
}

// A vertex blended from bone-list slots by weight bytes.
SkinVertex SkinShaderVertex(float a_fX, float a_fY, float a_fZ, std::array<TUINT8, 4> a_aWeights, std::array<TUINT8, 4> a_aSlots)
{
  SkinVertex oVertex = {};
  oVertex.aPosition[0] = a_fX;
  oVertex.aPosition[1] = a_fY;
  oVertex.aPosition[2] = a_fZ;
  // The small addend avoids a division by zero for a vertex at the origin, whose normal becomes
  // zero. Other normals come out slightly shorter than one, which is harmless as both sides of a
  // comparison use the same normal.
  const float fLength = std::sqrt(a_fX * a_fX + a_fY * a_fY + a_fZ * a_fZ) + 1e-3f;
  oVertex.aNormal[0] = a_fX / fLength;
  oVertex.aNormal[1] = a_fY / fLength;
  oVertex.aNormal[2] = a_fZ / fLength;
  for (int k = 0; k < 4; k++)
  {
    oVertex.auiWeights[k] = a_aWeights[size_t(k)];
    // References are stored as three times the slot, so slot 2 is stored as 6 and readers divide
    // by 3. A byte can hold this for slots up to 85.
    oVertex.auiBones[k] = TUINT8(3 * a_aSlots[size_t(k)]);
  }
  oVertex.aUV[0] = a_fX;
  oVertex.aUV[1] = a_fY;
  return oVertex;
}

// The weight cases of the low-end path: one bone, two, three, four.
const std::array<TUINT8, 4> kWeightCases[] = {{255, 0, 0, 0}, {128, 127, 0, 0}, {100, 100, 55, 0}, {100, 50, 50, 55}};

// p x M with w = 1, and n by the 3 x 3 part.
TVector3 Point(const TMatrix44& a_rMatrix, const float* a_pPoint)
{
  TVector3 vOut;
  TMatrix44::TransformVector(vOut, a_rMatrix, TVector3(a_pPoint[0], a_pPoint[1], a_pPoint[2]));
  return vOut;
}

// The weighted sum of the vertex's bones applied to its position: the
// processor's blend written out as the sum of the transformed points.
TVector3 BlendedPoint(const TestSkeleton& a_rSkeleton, const std::vector<TUINT32>& a_rBones, const SkinVertex& a_rVertex)
{
  // A first weight of 255 means one bone takes the whole vertex, so the other references are not
  // looked at. The stored byte is divided by 3 for the slot, and the bone list turns the slot into
  // a skeleton bone.
  if (a_rVertex.auiWeights[0] == 255) return Point(a_rSkeleton.Bone(int(a_rBones[a_rVertex.auiBones[0] / 3])), a_rVertex.aPosition);
  TVector3 vSum(0.0f, 0.0f, 0.0f);
  for (int k = 0; k < 4; k++)
  {
    // The bytes of a vertex add up to 255, so the factors add up to 1: weights 128 and 127 become
    // about 0.502 and 0.498.
    const float fWeight = float(a_rVertex.auiWeights[k]) / 255.0f;
    const TVector3 vPoint = Point(a_rSkeleton.Bone(int(a_rBones[a_rVertex.auiBones[k] / 3])), a_rVertex.aPosition);
    vSum.x += fWeight * vPoint.x;
    vSum.y += fWeight * vPoint.y;
    vSum.z += fWeight * vPoint.z;
  }
  return vSum;
}

void ExpectNear(const float* a_pActual, const TVector3& a_rExpected, float a_fTolerance = 1e-4f)
{
  EXPECT_NEAR(a_pActual[0], a_rExpected.x, a_fTolerance);
  EXPECT_NEAR(a_pActual[1], a_rExpected.y, a_fTolerance);
  EXPECT_NEAR(a_pActual[2], a_rExpected.z, a_fTolerance);
}

const float* Constant(const D3D8DrawRecord& a_rDraw, UINT a_uiRegister)
{
  // A register holds four floats, so register 89 starts at float 356.
  return &a_rDraw.oVertexShaderConstants[a_uiRegister * 4];
}

class SkinShader : public ShaderTest
{
protected:
  void SetUp() override
  {
    ShaderTest::SetUp();
    // The bone lists in these tests go up to bone 31, so 32 bones are needed.
    m_pSkeleton = std::make_unique<TestSkeleton>(32);
    for (int b = 0; b < 32; b++) m_pSkeleton->SetBone(b, BoneTransform(b));
    m_pShader = MakeShader<ASkinShaderHAL>();
    MakeTextures();
    PrepareContext();
  }
  void TearDown() override
  {
    // The setting is static and outlives the shader; left at 1 it would send the next test down
    // the low-end path.
    ASkinShader::ms_iForceLowEndSkinning = 0;
    DropTextures();
    // The context keeps a pointer to the skeleton, so it is cleared before the skeleton is freed
    // at the end.
    Context()->SetSkeletonInstance(nullptr);
    Context()->SetShadeCoeff(0.0f);
    ShaderTest::TearDown();
    m_pSkeleton.reset();
  }
  void PrepareContext()
  {
    Context()->SetSkeletonInstance(m_pSkeleton->Instance());
    Context()->SetShadeCoeff(0.0f);
    Context()->SetAmbientColour(TVector4(0.2f, 0.25f, 0.3f, 1.0f));
    TMatrix44 oColour = TMatrix44::IDENTITY;
    // The first row of the colour matrix holds the colour of the light that the tests reckon with,
    // and the first row of the direction matrix below holds its direction.
    oColour.AsBasisVector3(0) = TVector3(0.9f, 0.8f, 0.6f);
    Renderer()->SetLightColourMatrix(oColour);
    TMatrix44 oDirection = TMatrix44::IDENTITY;
    // Already of unit length: 0.2304 + 0.36 + 0.4096 = 1. The expected values use its negative
    // without normalising it first.
    oDirection.AsBasisVector3(0) = TVector3(-0.48f, 0.6f, 0.64f);
    Renderer()->SetLightDirectionMatrix(oDirection);
  }
  // The textures belong to the device: they go before it and come again
  // with the next one.
  void MakeTextures()
  {
    m_pBase = std::make_unique<TImageTexture>(4, [](UINT, UINT) { return 0xFFC0A080u; });
    for (DWORD i = 0; i < 4; i++)
      m_aLighting[i] = std::make_unique<TImageTexture>(4, [i](UINT, UINT) { return 0xFF101010u * (i + 1); });
  }
  void DropTextures()
  {
    // Kept materials and meshes go first, since they refer to the textures released after them.
    DestroyKept();
    m_pBase.reset();
    for (auto& rpTexture : m_aLighting) rpTexture.reset();
  }
  // Changes the adapter in the middle of a test. The shader is made again for the new device and
  // the context is filled again, so materials and meshes from before the call must not be used
  // after it.
  void Switch(const D3D8Layer::Script& a_rScript)
  {
    DropTextures();
    SwitchAdapter(a_rScript);
    m_pShader = MakeShader<ASkinShaderHAL>();
    MakeTextures();
    PrepareContext();
  }

  ASkinMaterialHAL* Material(TUINT32 a_uiBlendMode)
  {
    auto* pMaterial = static_cast<ASkinMaterialHAL*>(Keep(m_pShader->CreateMaterial(nullptr)));
    pMaterial->Create(a_uiBlendMode);
    return pMaterial;
  }
  // A material with the lighting textures 0 to 3 (and HD lighting).
  ASkinMaterialHAL* LitMaterial()
  {
    ASkinMaterialHAL* pMaterial = Material(0);
    pMaterial->SetTexture(m_pBase->Texture());
    for (TUINT32 i = 0; i < 4; i++) pMaterial->SetLightingTexture(i, m_aLighting[i]->Texture());
    // Has to come after SetTexture, which puts the count back to 1. Five is the base texture plus
    // the four lighting textures.
    pMaterial->SetTextureNum(5);
    return pMaterial;
  }
  ASkinMeshHAL* Mesh(TMaterial* a_pMaterial, const std::vector<SkinVertex>& a_rVertices, const std::vector<SkinSubMeshSpec>& a_rSubMeshes)
  {
    return MakeSkinMesh<ASkinMeshHAL>(m_pShader, a_pMaterial, a_rVertices, a_rSubMeshes);
  }
  // One square of four vertices on one bone list.
  ASkinMeshHAL* Square(TMaterial* a_pMaterial, std::vector<TUINT32> a_aBones = {0, 1})
  {
    // Two corners follow a single bone, slot 0 or slot 1, and two are shared almost evenly between
    // both, so the square uses the whole of its default bone list.
    const std::vector<SkinVertex> aVertices = {SkinShaderVertex(-0.5f, -0.5f, 0, {255, 0, 0, 0}, {0, 0, 0, 0}), SkinShaderVertex(-0.5f, 0.5f, 0, {128, 127, 0, 0}, {0, 1, 0, 0}),
                                               SkinShaderVertex(0.5f, -0.5f, 0, {255, 0, 0, 0}, {1, 0, 0, 0}), SkinShaderVertex(0.5f, 0.5f, 0, {128, 127, 0, 0}, {1, 0, 0, 0})};
    return Mesh(a_pMaterial, aVertices, {{4, std::move(a_aBones), kSquareStrip}});
  }
  // The texture bound to a stage at a draw.
  static IDirect3DBaseTexture8* Bound(const D3D8DrawRecord& a_rDraw, UINT a_uiStage) { return a_rDraw.apTextures[a_uiStage]; }
  IDirect3DBaseTexture8* Lighting(int a_iIndex) { return m_aLighting[size_t(a_iIndex)]->Texture()->GetD3DTexture(); }

  std::unique_ptr<TestSkeleton> m_pSkeleton;
  ASkinShaderHAL* m_pShader = nullptr;
  std::unique_ptr<TImageTexture> m_pBase;
  std::array<std::unique_ptr<TImageTexture>, 4> m_aLighting;
};

TEST_F(SkinShader, MeshesAndMaterials)
{
  // A mesh's sub-meshes, and one past them.
  ASkinMeshHAL* pMesh = Square(Material(0));
  EXPECT_EQ(pMesh->GetNumSubMeshes(), 1u);
  EXPECT_NE(pMesh->GetSubMesh(0), nullptr);
  // An index equal to the count is already out of range: it answers null and raises the assert
  // checked next.
  EXPECT_EQ(pMesh->GetSubMesh(1), nullptr);
  EXPECT_TRUE(Asserts().Saw("a_uiIndex < m_uiNumSubMeshes"));
  Asserts().Clear();
  EXPECT_FALSE(pMesh->Create(0, 4, 1)) << "created once";
  EXPECT_TRUE(Asserts().Saw("!IsCreated()"));
  Asserts().Clear();

  // A mesh without sub-meshes is made and never drawn.
  ASkinMeshHAL* pEmpty = Mesh(Material(0), {}, {});
  EXPECT_TRUE(pEmpty->IsCreated());
  EXPECT_EQ(pEmpty->GetSubMeshes(), nullptr);
  // With no sub-meshes there is nothing to queue, so neither a draw nor an assert may come of
  // this.
  pEmpty->Render();
  FlushShaders();
  EXPECT_TRUE(Draws().empty());

  // The main texture resets the count; the lighting textures take slots 1 to 4.
  ASkinMaterialHAL* pMaterial = LitMaterial();
  // Slot 0 is the base texture, so lighting texture 1 sits in slot 2.
  EXPECT_EQ(pMaterial->GetTexture(2), m_aLighting[1]->Texture());
  pMaterial->SetTexture(m_pBase->Texture());
  EXPECT_EQ(pMaterial->GetTextureNum(), 1u);
  // The valid indices are 0 to 3; 4 is the first one refused.
  pMaterial->SetLightingTexture(4, nullptr);
  EXPECT_TRUE(Asserts().Saw("a_eTexture < LT_NUMOF"));
  Asserts().Clear();

  // The alpha-blend copy takes every texture.
  m_pShader->SetAlphaBlendMaterial(TTRUE);
  auto* pOriginal = static_cast<ASkinMaterialHAL*>(Keep(m_pShader->CreateMaterial("fur")));
  EXPECT_STREQ(pOriginal->GetName(), "fur");
  pOriginal->Create(0);
  pOriginal->SetTexture(m_pBase->Texture());
  pOriginal->SetLightingTexture(3, m_aLighting[3]->Texture());
  pOriginal->SetTextureNum(5);
  // The copy takes the textures and their count but not the blend mode: the original has mode 0
  // while the copy has mode 1, and so it sits in order table 1.
  pOriginal->CopyToAlphaBlendMaterial();
  ASkinMaterialHAL* pCopy = pOriginal->GetAlphaBlendMaterial();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->GetBlendMode(), 1u);
  EXPECT_TRUE(pCopy->IsBlending());
  EXPECT_EQ(pCopy->GetTextureNum(), 5u);
  EXPECT_EQ(pCopy->GetTexture(), m_pBase->Texture());
  EXPECT_EQ(pCopy->GetLightingTexture(3), m_aLighting[3]->Texture());
  EXPECT_EQ(pCopy->GetOrderTable(), m_pShader->GetOrderTable(1));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinShader, BlendModesPickTheirTablesAndStates)
{
  // Mode 0 goes to table 0, mode 7 to table 2 and the other modes listed to table 1. Mode 3 adds
  // its colour to the target and leaves the depth buffer alone, unlike the rest.
  const struct
  {
    TUINT32 uiMode;
    TUINT32 uiTable;
    DWORD uiDestBlend;
    DWORD uiZWrite;
  } aCases[] = {
      {0, 0, D3DBLEND_INVSRCALPHA, TRUE}, {1, 1, D3DBLEND_INVSRCALPHA, TRUE}, {2, 1, D3DBLEND_INVSRCALPHA, TRUE},
      {3, 1, D3DBLEND_ONE, FALSE},        {6, 1, D3DBLEND_INVSRCALPHA, TRUE}, {7, 2, D3DBLEND_INVSRCALPHA, TRUE},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.uiMode);
    // Draws pile up on the device, so they are dropped first to let a case find its own single
    // draw at index 0.
    D3D8Layer::ClearDraws(Device());
    ASkinMaterialHAL* pMaterial = Material(rCase.uiMode);
    EXPECT_EQ(pMaterial->GetOrderTable(), m_pShader->GetOrderTable(rCase.uiTable));
    EXPECT_EQ(pMaterial->IsBlending(), rCase.uiMode != 0);
    Square(pMaterial)->Render();
    FlushShaders();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].RenderState(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(Draws()[0].RenderState(D3DRS_DESTBLEND), rCase.uiDestBlend);
    EXPECT_EQ(Draws()[0].RenderState(D3DRS_ZWRITEENABLE), rCase.uiZWrite);
    EXPECT_EQ(Draws()[0].RenderState(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
  }
  // A mode of 8 or more keeps the table.
  ASkinMaterialHAL* pMaterial = Material(7);
  // Mode 7 had put the material in table 2. Mode 9 has no table of its own, so the material must
  // still be there.
  pMaterial->SetBlendMode(9);
  EXPECT_EQ(pMaterial->GetOrderTable(), m_pShader->GetOrderTable(2));
  // The tables are numbered 0 to 2, so 3 answers null and raises the assert checked below.
  EXPECT_EQ(m_pShader->GetOrderTable(3), nullptr);
  EXPECT_TRUE(Asserts().Saw("a_uiIndex < NUM_ORDER_TABLES"));
}

TEST_F(SkinShader, TheVertexProgramsBlendAsTheProcessorDoes)
{
  // Two sub-meshes on different bone lists, every weight case in each.
  const std::vector<TUINT32> aFirst = {3, 7, 12, 20};
  std::vector<TUINT32> aSecond;
  // Slot i is bone 31 - i, so a program that took the slot for the bone number would give wrong
  // points.
  for (TUINT32 i = 0; i < 28; i++) aSecond.push_back(31 - i);
  std::vector<SkinVertex> aVertices;
  for (int iSubMesh = 0; iSubMesh < 2; iSubMesh++)
    for (size_t c = 0; c < std::size(kWeightCases); c++)
    {
      // The first sub-mesh has four slots, and c % 4 stays within them. The second starts at slots
      // 24, 22, 20 and 18 to reach far into its list of 28.
      const TUINT8 uiBase = TUINT8(iSubMesh == 0 ? c % 4 : 24 - 2 * c);
      // In the second sub-mesh the case c = 1 refers to slots 22, 7, 8 and 3. Its weights are 128
      // and 127, so slots 22 and 7 count, which are bones 9 and 24.
      aVertices.push_back(SkinShaderVertex(0.3f * float(c) - 0.4f, 0.25f - 0.2f * float(iSubMesh), 0.1f * float(c), kWeightCases[c],
                                 {uiBase, TUINT8((uiBase + 1) % 4 + iSubMesh * 4), TUINT8((uiBase + 2) % 4 + iSubMesh * 8), 3}));
    }
  const TUINT16 uiEnd = TUINT16(std::size(kWeightCases));
  for (int iProgram = 0; iProgram < 2; iProgram++)
  {
    SCOPED_TRACE(iProgram ? "lighting" : "skinning");
    D3D8Layer::ClearDraws(Device());
    ASkinMaterialHAL* pMaterial = iProgram ? LitMaterial() : Material(0);
    // The first number of a sub-mesh is the end of its vertex range: vertices 0 to 3 belong to the
    // first and 4 to 7 to the second.
    Mesh(pMaterial, aVertices, {{uiEnd, aFirst, {0, 1, 2, 3}}, {TUINT16(2 * uiEnd), aSecond, {4, 5, 6, 7}}})->Render();
    FlushShaders();
    ASSERT_EQ(Draws().size(), 2u);

    // The processor's skinning of the same vertices.
    std::vector<ASkinVertexBlend::OutputVertex> aSkinned(aVertices.size());
    // Built by hand with just the range ends and bone lists, and not taken from the mesh, so the
    // expected values do not rest on the mesh being filled correctly.
    ASkinSubMesh aSubMeshes[2];
    aSubMeshes[0].uiVertexRangeEnd = uiEnd;
    aSubMeshes[1].uiVertexRangeEnd = TUINT16(2 * uiEnd);
    for (int s = 0; s < 2; s++)
    {
      const std::vector<TUINT32>& rBones = s ? aSecond : aFirst;
      aSubMeshes[s].uiNumBones = TUINT32(rBones.size());
      for (size_t k = 0; k < rBones.size(); k++) aSubMeshes[s].auiBones[k] = rBones[k];
    }
    ASkinVertexBlend::SkinVertices(m_pSkeleton->Instance(), aSubMeshes, 2, TUINT32(aVertices.size()), reinterpret_cast<TUINT8*>(aVertices.data()),
                                   reinterpret_cast<TUINT8*>(aSkinned.data()), TFALSE);

    // The light in the model's space: (-L) through the world-view and the
    // model-view matrices (both rigid here), normalised.
    TMatrix44 oInverse;
    // Used for two things: turning the light into the model's space, and, through its third row,
    // giving the viewer's direction for the lighting program.
    oInverse.Invert(Context()->GetModelViewMatrix());
    TVector3 vLight(0.48f, -0.6f, -0.64f);
    TMatrix44::RotateVector(vLight, oInverse, vLight);
    for (UINT d = 0; d < 2; d++)
    {
      const D3D8DrawRecord& rDraw = Draws()[d];
      // The material decides the program: one with lighting textures takes the lighting program, a
      // bare one the skinning program.
      EXPECT_EQ(rDraw.uiVertexShader, iProgram ? m_pShader->GetLightingVertexShader() : m_pShader->GetSkinningVertexShader());
      ExpectNear(Constant(rDraw, 89), vLight);
      EXPECT_EQ(Constant(rDraw, 90)[3], 1.0f) << "the packet's alpha";
      for (UINT i = d * uiEnd; i < (d + 1) * uiEnd; i++)
      {
        SCOPED_TRACE(i);
        D3D8ShaderInterpreter::VertexOutput oOut;
        // Runs the recorded program on vertex i with the constants and streams of this draw, so
        // wrong constants show up as well as wrong instructions.
        ASSERT_TRUE(D3D8ShaderInterpreter::RunDrawVertex(Device(), rDraw, i, &oOut));
        // Into clip space by the model-view and projection matrices.
        TVector4 vClip;
        TVector4 vView;
        const ASkinVertexBlend::OutputVertex& rSkinned = aSkinned[i];
        TMatrix44::TransformVector(vView, Context()->GetModelViewMatrix(),
                                   TVector4(rSkinned.aPosition[0], rSkinned.aPosition[1], rSkinned.aPosition[2], 1.0f));
        TMatrix44::TransformVector(vClip, Context()->GetProjectionMatrix(), vView);
        // The processor's vertex goes through the model-view and then the projection matrix. All
        // four components are compared, before any division by w.
        for (int c = 0; c < 4; c++) EXPECT_NEAR(oOut.aPosition[c], (&vClip.x)[c], 2e-4f) << c;
        EXPECT_FLOAT_EQ(oOut.aTexCoords[0][0], aVertices[i].aUV[0]);
        // Lighting by the skinned normal.
        const float fFacing = -(rSkinned.aNormal[0] * vLight.x + rSkinned.aNormal[1] * vLight.y + rSkinned.aNormal[2] * vLight.z);
        if (iProgram == 0)
        {
          // Clamped to 0..1 so that it can serve as a blend factor below.
          const float fLit = std::min(std::max(fFacing, 0.0f), 1.0f);
          const float afAmbient[3] = {0.2f, 0.25f, 0.3f}, afLight[3] = {0.9f, 0.8f, 0.6f};
          // The factor blends from ambient to light and does not add the two. A factor of 0.5
          // gives red 0.5 x 0.9 + 0.5 x 0.2 = 0.55.
          for (int c = 0; c < 3; c++) EXPECT_NEAR(oOut.aDiffuse[c], fLit * afLight[c] + (1.0f - fLit) * afAmbient[c], 1e-4f);
        }
        else
        {
          // Facing the viewer: the normal against minus the inverse's third row.
          const float fViewer = -(rSkinned.aNormal[0] * oInverse.m_f31 + rSkinned.aNormal[1] * oInverse.m_f32 + rSkinned.aNormal[2] * oInverse.m_f33);
          // Texture coordinate sets 1 to 4 carry the same pair, one set for each lighting texture.
          // The values are not clamped here, unlike the skinning program's diffuse colour.
          for (int t = 1; t <= 4; t++)
          {
            EXPECT_NEAR(oOut.aTexCoords[t][0], fFacing, 1e-4f) << t;
            EXPECT_NEAR(oOut.aTexCoords[t][1], fViewer, 1e-4f) << t;
          }
        }
        EXPECT_FLOAT_EQ(oOut.aDiffuse[3], 1.0f);
      }
    }
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// The lighting pixel programs by the interpreter, against the sums they stand for.
TEST(SkinPixelPrograms, LightTheBaseAsTheirSumsSay)
{
  const struct
  {
    float afBase[4], afL[4][3];
  } aSamples[] = {
      {{0.8f, 0.6f, 0.4f, 0.75f}, {{0.1f, 0.2f, 0.3f}, {0.05f, 0.1f, 0.0f}, {0.3f, 0.1f, 0.2f}, {0.2f, 0.0f, 0.4f}}},
      {{0.2f, 0.9f, 1.0f, 0.5f}, {{0.4f, 0.0f, 0.1f}, {0.9f, 0.5f, 0.2f}, {0.0f, 0.6f, 0.3f}, {0.1f, 0.8f, 0.7f}}},
  };
  struct Sampler
  {
    const float* pBase;
    const float (*pL)[3];
    // Stands in for the texture units: stage 0 gives the sample's base colour, stages 1 to 4 the
    // lighting colours 0 to 3 with an alpha of 1. The coordinates are ignored, so a result depends
    // on the colours and constants alone.
    static void Sample(void* a_pUser, UINT a_uiStage, const float*, float a_aColour[4])
    {
      const Sampler* p = static_cast<const Sampler*>(a_pUser);
      if (a_uiStage == 0)
        for (int c = 0; c < 4; c++) a_aColour[c] = p->pBase[c];
      else
        for (int c = 0; c < 4; c++) a_aColour[c] = c < 3 ? p->pL[a_uiStage - 1][c] : 1.0f;
    }
  };
  // Takes the shader's own program text through the assembler and the decoder, so what the
  // interpreter runs below is the text the shader class hands out.
  auto Decode = [](const char* a_szText, D3D8ShaderCode::Program* a_pProgram) {
    DWORD aTokens[AShaderProgramD3D8::MAX_PROGRAM_TOKENS];
    char szErrors[256];
    ASSERT_TRUE(AShaderProgramD3D8::AssemblePixel(a_szText, aTokens, AShaderProgramD3D8::MAX_PROGRAM_TOKENS, szErrors, sizeof(szErrors))) << szErrors;
    ASSERT_TRUE(D3D8ShaderCode::DecodeProgram(aTokens, AShaderProgramD3D8::MAX_PROGRAM_TOKENS, D3D8ShaderCode::KIND_PIXEL, a_pProgram));
  };
  D3D8ShaderCode::Program o14, o11;
  Decode(ASkinShaderHAL::GetLightingPixelProgram14Text(), &o14);
  Decode(ASkinShaderHAL::GetLightingPixelProgram11Text(), &o11);
  auto Sat = [](float f) { return std::min(std::max(f, 0.0f), 1.0f); };

  for (const auto& rSample : aSamples)
  {
    Sampler oSampler{rSample.afBase, rSample.afL};
    D3D8ShaderInterpreter::PixelInput oInput = {};
    oInput.pSample = &Sampler::Sample;
    oInput.pUser = &oSampler;
    // The alpha of the first vertex colour. The 1.4 program multiplies the base alpha by it,
    // giving 0.75 x 0.5 = 0.375, while the 1.1 program passes the base alpha on as it is.
    oInput.aColours[0][3] = 0.5f;
    // Version 1.4 with s = 0, 0.3, 0.7 and -0.3 (the extra texture lowers it).
    for (float fS : {0.0f, 0.3f, 0.7f, -0.3f})
    {
      SCOPED_TRACE(fS);
      const float fC0 = 1.0f - fS;
      for (int c = 0; c < 3; c++)
      {
        oInput.aConstants[0][c] = fC0;
        oInput.aConstants[1][c] = fS;
      }
      D3D8ShaderInterpreter::PixelOutput oOut;
      D3D8ShaderInterpreter::RunPixel(o14, oInput, &oOut);
      for (int c = 0; c < 3; c++)
      {
        // Textures 0 and 2 darken, 1 and 3 brighten, and s moves from the first pair to the
        // second. In the first sample with s = 0.3, red is darkened by 0.7 x 0.1 + 0.3 x 0.3 =
        // 0.16.
        const float fD = fC0 * rSample.afL[0][c] + (1.0f - fC0) * rSample.afL[2][c];
        const float fH = fC0 * rSample.afL[1][c] + (1.0f - fC0) * rSample.afL[3][c];
        // The darkened colour is clamped before the highlight is added. The second sample's red
        // with s = 0 is 0.2 - 0.4, clamped to 0, plus 0.9, which gives 0.9; clamping at the end
        // alone would give 0.7.
        EXPECT_NEAR(oOut.aColour[c], Sat(Sat(rSample.afBase[c] - fD) + fH), 1e-5f) << c;
      }
      EXPECT_NEAR(oOut.aColour[3], rSample.afBase[3] * 0.5f, 1e-5f);
    }
    // Version 1.1: stages 1 and 2 hold the darkening and the highlight.
    for (float fC0 : {1.0f, 0.7f})
    {
      // One of the two factors is 1 while the other is lower, like the constants that the shade
      // coefficient gives in the next test.
      const float fC1 = fC0 == 1.0f ? 0.72f : 1.0f;
      for (int c = 0; c < 3; c++)
      {
        oInput.aConstants[0][c] = fC0;
        oInput.aConstants[1][c] = fC1;
      }
      D3D8ShaderInterpreter::PixelOutput oOut;
      D3D8ShaderInterpreter::RunPixel(o11, oInput, &oOut);
      for (int c = 0; c < 3; c++)
        EXPECT_NEAR(oOut.aColour[c], Sat(Sat(rSample.afBase[c] - rSample.afL[0][c] * fC0) + fC1 * rSample.afL[1][c]), 1e-5f) << c;
      EXPECT_NEAR(oOut.aColour[3], rSample.afBase[3], 1e-5f);
    }
  }
}

TEST_F(SkinShader, TheShadeChoosesTheLightingTexturesOfPixelPrograms11)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  // The default adapter gets the 1.4 programs, so its reported version is lowered. This has to be
  // in the script before Switch, as the shader is made for that adapter.
  oScript.aAdapters[0].oHALCaps.PixelShaderVersion = D3DPS_VERSION(1, 1);
  Switch(oScript);
  // With 1.1 there is room for one pair of lighting textures: the first pair below the middle
  // shade and the second from there on. The cases sit on both sides of that change and at the two
  // ends.
  const struct
  {
    float fShade;  // the context's
    int iFirst;    // the lighting texture on stage 1; the next on stage 2
    // A shade of 0.5 is 127.5 as a byte, cut to 127, which takes the second pair. The next case
    // gives byte 126 and the first pair, with a highlight factor of (1 - 252/256) x 0.3 + 0.7,
    // about 0.7047. Its added 1e-4 keeps rounding from dropping it to 125.
    float fC0, fC1;
  } aCases[] = {
      {0.5f, 2, 2.0f * (127.0f / 256.0f - 0.5f) * 0.3f + 0.7f, 1.0f},  // b = 127
      {126.0f / 255.0f + 1e-4f, 0, 1.0f, (1.0f - 2.0f * 126.0f / 256.0f) * 0.3f + 0.7f},
      {0.0f, 0, 1.0f, 1.0f},
      {1.0f, 2, 1.0f, 1.0f},
  };
  ASkinMeshHAL* pMesh = Square(LitMaterial());
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.fShade);
    D3D8Layer::ClearDraws(Device());
    // The mesh and material stay the same between cases; the shade of the context alone chooses
    // the pair when the mesh is rendered.
    Context()->SetShadeCoeff(rCase.fShade);
    pMesh->Render();
    FlushShaders();
    ASSERT_EQ(Draws().size(), 1u);
    const D3D8DrawRecord& rDraw = Draws()[0];
    EXPECT_FALSE(m_pShader->IsPixelShader14());
    EXPECT_EQ(rDraw.uiPixelShader, m_pShader->GetLightingPixelShader());
    EXPECT_EQ(Bound(rDraw, 1), Lighting(rCase.iFirst));
    EXPECT_EQ(Bound(rDraw, 2), Lighting(rCase.iFirst + 1));
    EXPECT_EQ(rDraw.TextureStageState(1, D3DTSS_MIPFILTER), DWORD(D3DTEXF_NONE));
    EXPECT_NEAR(rDraw.aPixelShaderConstants[0][0], rCase.fC0, 1e-5f);
    EXPECT_NEAR(rDraw.aPixelShaderConstants[1][2], rCase.fC1, 1e-5f);
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinShader, PixelPrograms14WeighTheTwoSets)
{
  ASkinMaterialHAL* pMaterial = LitMaterial();
  ASkinMeshHAL* pMesh = Square(pMaterial);
  for (bool bExtra : {false, true})
  {
    SCOPED_TRACE(bExtra);
    D3D8Layer::ClearDraws(Device());
    // Set on the same material in both passes, so the change in the constants comes from this
    // texture and nothing else.
    pMaterial->SetSomeTexture(bExtra ? m_pBase->Texture() : nullptr);
    pMesh->Render();
    FlushShaders();
    ASSERT_EQ(Draws().size(), 1u);
    const D3D8DrawRecord& rDraw = Draws()[0];
    EXPECT_TRUE(m_pShader->IsPixelShader14());
    // b = 0: s = 0, or -0.3 with the extra texture.
    const float fS = bExtra ? -0.3f : 0.0f;
    // The two weights add up to 1 even when s is negative: s = -0.3 gives 1.3 and -0.3. The fourth
    // components stay 0.
    const float afC0[4] = {1.0f - fS, 1.0f - fS, 1.0f - fS, 0.0f}, afC1[4] = {fS, fS, fS, 0.0f};
    for (int c = 0; c < 4; c++)
    {
      EXPECT_NEAR(rDraw.aPixelShaderConstants[0][c], afC0[c], 1e-6f);
      EXPECT_NEAR(rDraw.aPixelShaderConstants[1][c], afC1[c], 1e-6f);
    }
    // With 1.4 all four lighting textures are bound at once and weighed by the constants, so no
    // pair has to be chosen as with 1.1.
    for (int i = 0; i < 4; i++) EXPECT_EQ(Bound(rDraw, UINT(i + 1)), Lighting(i));
    EXPECT_EQ(Bound(rDraw, 0), m_pBase->Texture()->GetD3DTexture());
  }
  // Without HD lighting, or without lighting textures, the standard program.
  for (int iCase = 0; iCase < 2; iCase++)
  {
    D3D8Layer::ClearDraws(Device());
    ASkinMaterialHAL* pPlain = iCase ? Material(0) : LitMaterial();
    if (!iCase) pPlain->SetHDLighting(TFALSE);
    Square(pPlain)->Render();
    FlushShaders();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].uiVertexShader, m_pShader->GetSkinningVertexShader());
    // Zero means that no pixel program is set, so the texture stages do the work.
    EXPECT_EQ(Draws()[0].uiPixelShader, 0u);
    const float* pC94 = Constant(Draws()[0], 94);
    EXPECT_EQ(std::vector<float>(pC94, pC94 + 4), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinShader, ThePacketsAlphaSetsTheReferenceAndBlending)
{
  // In mode 0 the alpha reference follows the alpha, 128 x 0.25 = 32, because a fixed 128 would
  // cut away a faded model altogether. In mode 1 it is 1 for both alphas.
  const struct
  {
    TUINT32 uiMode;
    float fAlpha;
    DWORD uiAlphaRef;
    DWORD uiBlend;
  } aCases[] = {
      {0, 0.25f, 32, TRUE},  // an opaque material drawn faded
      {0, 1.0f, 128, FALSE},
      {1, 1.0f, 1, TRUE},
      {1, 0.5f, 1, TRUE},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.fAlpha);
    D3D8Layer::ClearDraws(Device());
    // Set before Render, as the packet takes its alpha from the context at that point.
    Context()->SetAlphaBlend(rCase.fAlpha);
    Square(Material(rCase.uiMode))->Render();
    FlushShaders();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].RenderState(D3DRS_ALPHAREF), rCase.uiAlphaRef);
    EXPECT_EQ(Draws()[0].RenderState(D3DRS_ALPHABLENDENABLE), rCase.uiBlend);
    EXPECT_FLOAT_EQ(Constant(Draws()[0], 90)[3], rCase.fAlpha);
  }
  // No skeleton in the context: nothing queued.
  D3D8Layer::ClearDraws(Device());
  // Skinning needs the bones, so a mesh rendered without a skeleton adds no packet and raises no
  // assert.
  Context()->SetSkeletonInstance(nullptr);
  Square(Material(0))->Render();
  FlushShaders();
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinShader, TheConsoleVariableChoosesTheLowEndPath)
{
  // Made before the first Validate, so the line that call logs is counted too.
  LogRecord oLog;
  EXPECT_TRUE(m_pShader->Validate());
  EXPECT_TRUE(m_pShader->IsHighEndSkinning());
  EXPECT_NE(m_pShader->GetSkinningVertexShader(), 0u);

  // Changing the setting through this function takes effect at once: the existing shader drops its
  // programs and validates again without a call from here.
  ASkinShader::SetForceLowEndSkinning(1);
  EXPECT_EQ(ASkinShader::ms_iForceLowEndSkinning, 1);
  EXPECT_FALSE(m_pShader->IsHighEndSkinning()) << "validated again on the other path";
  EXPECT_TRUE(m_pShader->IsValidated());
  EXPECT_EQ(m_pShader->GetSkinningVertexShader(), 0u);
  // The skinning program and the lighting program.
  EXPECT_EQ(D3D8Layer::CountCalls("DeleteVertexShader"), 2u);
  // The forced setting wins over this request. The shader still goes through the choice again,
  // which accounts for the second "low end" line counted below.
  m_pShader->EnableHighEndSkinning(TTRUE);
  EXPECT_FALSE(m_pShader->IsHighEndSkinning());
  EXPECT_EQ(oLog.Count("ASkinShaderHAL: low end skinning\n"), 2);

  // Its packets draw through the fixed function.
  D3D8Layer::ClearDraws(Device());
  // A list of a single bone needs no blending: the bone goes into the world matrix and the
  // original vertices are drawn, hence FVF_SKIN and not the format of blended vertices.
  Square(Material(0), {4})->Render();
  FlushShaders();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].uiVertexShader, ASkinLowEndD3D8::FVF_SKIN);

  // The same value again changes nothing; 0 takes the high end back.
  D3D8Layer::ClearCalls();
  // The calls were cleared just before, so a count of zero shows that setting the same value does
  // not make the programs again.
  ASkinShader::SetForceLowEndSkinning(1);
  EXPECT_EQ(D3D8Layer::CountCalls("CreateVertexShader"), 0u);
  ASkinShader::SetForceLowEndSkinning(0);
  EXPECT_TRUE(m_pShader->IsHighEndSkinning());
  EXPECT_EQ(D3D8Layer::CountCalls("CreateVertexShader"), 2u);
  EXPECT_EQ(D3D8Layer::CountCalls("CreatePixelShader"), 1u);
  // Once for the first Validate and once for the return from the low-end path.
  EXPECT_EQ(oLog.Count("ASkinShaderHAL: high end skinning\n"), 2);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinShader, TheRadeon8500GetsItsClampRange)
{
  // The second name differs from the first in its capitals and gets the plain range of 0 to 1, so
  // the match depends on case.
  const struct
  {
    const char* szDescription;
    float fMin, fMax;
  } aCases[] = {
      {"radeon 8500 / Radeon 8500le", 0.005f, 0.99995f},
      {"RADEON 8500", 0.0f, 1.0f},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szDescription);
    D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
    strcpy(oScript.aAdapters[0].oIdentifier.Description, rCase.szDescription);
    // The description has to be in the script before the switch, because the shader reads the
    // adapter it was made for. The range is then set by Validate and not by the constructor.
    Switch(oScript);
    EXPECT_EQ(m_pShader->GetLightingClampMin(), 0.0f) << "until validated";
    EXPECT_TRUE(m_pShader->Validate());
    EXPECT_EQ(m_pShader->GetLightingClampMin(), rCase.fMin);
    EXPECT_EQ(m_pShader->GetLightingClampMax(), rCase.fMax);
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinShader, DevicesWithoutVertexShadersDrawTheLowEndPath)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  // Without this capability the shader must choose the low-end path by itself; the console
  // variable stays at 0 here.
  oScript.aAdapters[0].oHALCaps.DevCaps &= ~DWORD(D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  Switch(oScript);
  EXPECT_TRUE(m_pShader->Validate());
  EXPECT_FALSE(m_pShader->IsHighEndSkinning());
  EXPECT_EQ(D3D8Layer::CountCalls("CreateVertexShader"), 0u);
  Square(Material(0))->Render();
  FlushShaders();
  ASSERT_EQ(Draws().size(), 1u);
  // The square's list has two bones, so the processor writes new vertices and the draw uses their
  // format, not FVF_SKIN.
  EXPECT_EQ(Draws()[0].uiVertexShader, ASkinLowEndD3D8::FVF_OUTPUT);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinShader, StoredValuesAndUnsupportedLights)
{
  // d << 24 | c << 16 | b << 8 | a: the first argument in the first byte.
  m_pShader->SetSomeColour(0x11, 1, 0x33, 0x44);
  EXPECT_EQ(std::vector<TUINT8>(m_pShader->GetSomeColour(), m_pShader->GetSomeColour() + 4), (std::vector<TUINT8>{0x11, 1, 0x33, 0x44}));
  // The answer is the stored integer and neither of the arguments; after SetUnknown2(-3) the same
  // call answers -3.
  EXPECT_EQ(m_pShader->SetUnknown1(9, 32), 128) << "the integer, 128 at first";
  EXPECT_EQ(m_pShader->GetUnknownFloat(), 0.25f);
  m_pShader->SetSomeColour(0, 5, 0, 0);
  m_pShader->SetUnknown2(-3);
  EXPECT_EQ(m_pShader->SetUnknown1(0, 32), -3);
  EXPECT_EQ(m_pShader->GetUnknownFloat(), 1.0f);
  EXPECT_FALSE(m_pShader->IsRigidSkinning());
  EXPECT_TRUE(m_pShader->IsLightScattering());
  // Has no effect: the question after it still answers true.
  m_pShader->SetLightScattering(TFALSE);
  EXPECT_TRUE(m_pShader->IsLightScattering());
  EXPECT_FALSE(m_pShader->IsEnabledClouds() || m_pShader->IsCapablePointLights() || m_pShader->IsPointLightsEnabled());
  // Checked here so that the count of three at the end belongs to the three light calls alone.
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();

  // Lights are not supported: each reports once, AddLight answers 0.
  EXPECT_EQ(m_pShader->AddLight(TVector3(0.0f, 0.0f, 0.0f), 1.0f), 0);
  m_pShader->SetLight(0, TVector3(0.0f, 0.0f, 0.0f), 1.0f);
  m_pShader->RemoveLight(0);
  EXPECT_EQ(Asserts().Count(), 3);
}

TEST_F(SkinShader, AProgramThatCannotBeMadeLeavesTheShaderUnvalidated)
{
  ASkinMeshHAL* pMesh = Square(Material(0));
  EXPECT_TRUE(m_pShader->IsValidated());
  // A validated shader already has its programs. Dropping them makes the next Validate create them
  // again and run into the failure set up below.
  m_pShader->Invalidate();
  D3D8Layer::FailNext("CreateVertexShader", D3DERR_INVALIDCALL);
  EXPECT_FALSE(m_pShader->Validate());
  EXPECT_TRUE(Asserts().Saw("Failure to create the vertex shader!"));
  Asserts().Clear();
  // Its packets draw nothing while the programs cannot be made.
  D3D8Layer::FailNext("CreateVertexShader", D3DERR_INVALIDCALL, 2);
  D3D8Layer::ClearCalls();
  pMesh->Render();
  FlushShaders();
  EXPECT_FALSE(m_pShader->IsValidated());
  EXPECT_TRUE(Draws().empty());
  D3D8Layer::ClearFailures();
  // Flushed with nothing new queued: the packet that could not be drawn must not turn up late. The
  // single draw at the end then belongs to the new Render.
  FlushShaders();
  pMesh->Render();
  FlushShaders();
  EXPECT_EQ(Draws().size(), 1u) << "validated by the next packet";
  EXPECT_TRUE(m_pShader->IsValidated());
}

// Low end ---------------------------------------------------------------------

class SkinLowEnd : public SkinShader
{
protected:
  void SetUp() override
  {
    SkinShader::SetUp();
    // Written straight to the variable, which does not validate the shader by itself, so Validate
    // follows. The base class sets it back to 0 in TearDown.
    ASkinShader::ms_iForceLowEndSkinning = 1;
    ASSERT_TRUE(m_pShader->Validate());
    ASSERT_FALSE(m_pShader->IsHighEndSkinning());
  }
  // The vertices a fixed-function draw read, as 32-byte output vertices.
  std::vector<ASkinVertexBlend::OutputVertex> DrawnVertices(const D3D8DrawRecord& a_rDraw, UINT a_uiCount)
  {
    std::vector<ASkinVertexBlend::OutputVertex> aVertices(a_uiCount);
    for (UINT i = 0; i < a_uiCount; i++)
    {
      const BYTE* pVertex = a_rDraw.Vertex(0, i);
      EXPECT_NE(pVertex, nullptr);
      // A vertex that cannot be read is reported above and stays zero in the result, so the caller
      // can go on comparing the rest.
      if (pVertex) memcpy(&aVertices[i], pVertex, sizeof(ASkinVertexBlend::OutputVertex));
    }
    return aVertices;
  }
};

TEST_F(SkinLowEnd, TheProcessorBlendsTheBonesByTheirWeights)
{
  const std::vector<TUINT32> aFirst = {5, 9, 14, 2}, aSecond = {20, 1, 30, 11};
  std::vector<SkinVertex> aVertices;
  for (int s = 0; s < 2; s++)
    for (size_t c = 0; c < std::size(kWeightCases); c++)
      aVertices.push_back(SkinShaderVertex(0.2f * float(c), 0.5f - float(s), -0.1f * float(c), kWeightCases[c], {TUINT8(c % 4), TUINT8((c + 1) % 4), 2, 3}));
  const TUINT16 uiEnd = TUINT16(std::size(kWeightCases));
  ASkinMeshHAL* pMesh = Mesh(Material(0), aVertices, {{uiEnd, aFirst, {0, 1, 2, 3}}, {TUINT16(2 * uiEnd), aSecond, {4, 5, 6, 7}}});
  TMatrix44 oColour = TMatrix44::IDENTITY;
  // Given in the 0 to 255 range on purpose: components above one are taken as bytes, so red is
  // expected as 200 / 255 = 0.784.
  oColour.AsBasisVector3(0) = TVector3(200.0f, 100.0f, 50.0f);
  Renderer()->SetLightColourMatrix(oColour);
  pMesh->Render();
  FlushShaders();
  ASSERT_EQ(Draws().size(), 2u);
  for (UINT d = 0; d < 2; d++)
  {
    const D3D8DrawRecord& rDraw = Draws()[d];
    EXPECT_EQ(rDraw.uiVertexShader, ASkinLowEndD3D8::FVF_OUTPUT);
    EXPECT_EQ(rDraw.aStreams[0].uiStride, 32u);
    EXPECT_EQ(rDraw.uiBaseVertexIndex, 0u);
    // The vertices in the buffer have their bones applied already, so the model-view matrix is all
    // that is left for the device.
    EXPECT_EQ(memcmp(&rDraw.aWorld[0], &Context()->GetModelViewMatrix(), sizeof(D3DMATRIX)), 0) << "the world is the model-view";
    ASSERT_EQ(rDraw.aLights.size(), 1u);
    const D3DLIGHT8& rLight = rDraw.aLights[0].oLight;
    EXPECT_EQ(rLight.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_NEAR(rLight.Diffuse.r, 0.784f, 1e-3f);
    EXPECT_NEAR(rLight.Diffuse.g, 0.392f, 1e-3f);
    EXPECT_NEAR(rLight.Diffuse.b, 0.196f, 1e-3f);
    EXPECT_FLOAT_EQ(rLight.Ambient.g, 0.25f);
    EXPECT_FLOAT_EQ(rLight.Direction.x, 0.48f) << "minus the light's direction, the world-view being the identity";
    EXPECT_EQ(rDraw.oMaterial.Diffuse.r, 1.0f);
    EXPECT_EQ(rDraw.oMaterial.Specular.r, 0.0f);
    EXPECT_EQ(rDraw.RenderState(D3DRS_LIGHTING), DWORD(TRUE));

    // Both draws read the same buffer, which holds all eight vertices, so they are all fetched and
    // then just the four of this draw are compared.
    const std::vector<ASkinVertexBlend::OutputVertex> aDrawn = DrawnVertices(rDraw, TUINT32(aVertices.size()));
    for (UINT i = d * uiEnd; i < (d + 1) * uiEnd; i++)
    {
      SCOPED_TRACE(i);
      // The expected point is summed up independently by BlendedPoint. Bone list and vertex range
      // change together with the draw; mixing them up would move the points.
      ExpectNear(aDrawn[i].aPosition, BlendedPoint(*m_pSkeleton, d ? aSecond : aFirst, aVertices[i]), 1e-5f);
      EXPECT_EQ(aDrawn[i].aUV[1], aVertices[i].aUV[1]);
    }
  }
  // One buffer serves both sub-meshes, as the whole mesh is blended into it once.
  EXPECT_EQ(m_pShader->GetLowEndBuffers().GetCount(), 1u);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// With a single sub-mesh of several bones the weights are left out of account, and a vertex
// follows its first reference alone. The case c = 1 has weights 128 and 127 on slots 1 and 2, yet
// its expected point uses only slot 1, bone 13.
TEST_F(SkinLowEnd, OneSubMeshIsTransformedByFirstBones)
{
  const std::vector<TUINT32> aBones = {6, 13, 21};
  std::vector<SkinVertex> aVertices;
  for (size_t c = 0; c < std::size(kWeightCases); c++)
    aVertices.push_back(SkinShaderVertex(0.3f, 0.1f * float(c), 0.2f, kWeightCases[c], {TUINT8(c % 3), TUINT8((c + 1) % 3), 2, 0}));
  Mesh(Material(0), aVertices, {{TUINT16(aVertices.size()), aBones, {0, 1, 2, 3}}})->Render();
  FlushShaders();
  ASSERT_EQ(Draws().size(), 1u);
  const auto aDrawn = DrawnVertices(Draws()[0], TUINT32(aVertices.size()));
  for (size_t i = 0; i < aVertices.size(); i++)
    ExpectNear(aDrawn[i].aPosition, Point(m_pSkeleton->Bone(int(aBones[aVertices[i].auiBones[0] / 3])), aVertices[i].aPosition), 1e-5f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinLowEnd, SubMeshesOfOneBoneDrawFromTheirPool)
{
  std::vector<SkinVertex> aVertices;
  for (int i = 0; i < 8; i++) aVertices.push_back(SkinShaderVertex(0.1f * float(i), 0.0f, 0.0f, {255, 0, 0, 0}, {0, 0, 0, 0}));
  Mesh(Material(0), aVertices, {{4, {17}, {0, 1, 2, 3}}, {8, {4}, {4, 5, 6, 7}}})->Render();
  FlushShaders();
  // No dynamic buffer is made or locked (the pool's own block is).
  for (const D3D8Layer::Call& rCall : D3D8Layer::FindCalls("CreateVertexBuffer"))
    EXPECT_EQ(rCall.oArguments.find("256000"), std::string::npos) << rCall.oArguments;
  for (const D3D8Layer::Call& rCall : D3D8Layer::FindCalls("IDirect3DVertexBuffer8::Lock"))
    EXPECT_EQ(rCall.oArguments.find("0x2800"), std::string::npos) << rCall.oArguments;
  ASSERT_EQ(Draws().size(), 2u);
  const TUINT32 aBones[2] = {17, 4};
  for (UINT d = 0; d < 2; d++)
  {
    const D3D8DrawRecord& rDraw = Draws()[d];
    EXPECT_EQ(rDraw.uiVertexShader, ASkinLowEndD3D8::FVF_SKIN);
    // The original 40-byte vertices are drawn, not the 32-byte ones that the processor writes.
    EXPECT_EQ(rDraw.aStreams[0].uiStride, 40u);
    // The bone first, then the model-view.
    TMatrix44 oExpected;
    // Each draw has its own bone in the world matrix, so the device does the transform and the
    // vertices need no processing.
    oExpected.Multiply(Context()->GetModelViewMatrix(), m_pSkeleton->Bone(int(aBones[d])));
    const float* pWorld = &rDraw.aWorld[0]._11;
    for (int e = 0; e < 16; e++) EXPECT_NEAR(pWorld[e], (&oExpected.m_f11)[e], 1e-6f) << e;
  }
  EXPECT_EQ(m_pShader->GetLowEndBuffers().GetCount(), 0u);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinLowEnd, MeshesBeyondTheBuffersAreNotDrawn)
{
  // The limit itself still draws and one more does not. The larger mesh comes first, so the buffer
  // counted in the second pass is the first one made.
  for (TUINT32 uiVertices : {8001u, 8000u})
  {
    SCOPED_TRACE(uiVertices);
    D3D8Layer::ClearDraws(Device());
    D3D8Layer::ClearCalls();
    std::vector<SkinVertex> aVertices(uiVertices, SkinShaderVertex(0.1f, 0.2f, 0.3f, {128, 127, 0, 0}, {0, 1, 0, 0}));
    // 4000 in both passes. Two sub-meshes of two bones each are used to get the blended path,
    // since single-bone sub-meshes would not need a dynamic buffer.
    const TUINT16 uiHalf = TUINT16(uiVertices / 2);
    Mesh(Material(0), aVertices, {{uiHalf, {1, 2}, {0, 1, 2}}, {TUINT16(uiVertices), {3, 4}, {uiHalf, TUINT16(uiHalf + 1), TUINT16(uiHalf + 2)}}})
        ->Render();
    FlushShaders();
    EXPECT_EQ(Draws().size(), uiVertices > 8000 ? 0u : 2u);
    UINT uiDynamic = 0;
    // Counts calls whose arguments begin with this size, so other buffers, such as those of the
    // mesh itself, are left out.
    for (const D3D8Layer::Call& rCall : D3D8Layer::FindCalls("CreateVertexBuffer")) uiDynamic += rCall.oArguments.rfind("256000,", 0) == 0;
    EXPECT_EQ(uiDynamic, uiVertices > 8000 ? 0u : 1u);
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinLowEnd, BuffersThatFailToLockStayAndAnotherIsMade)
{
  std::vector<SkinVertex> aVertices(8, SkinShaderVertex(0.1f, 0.2f, 0.3f, {128, 127, 0, 0}, {0, 1, 0, 0}));
  ASkinMeshHAL* pMesh = Mesh(Material(0), aVertices, {{4, {1, 2}, {0, 1, 2, 3}}, {8, {3, 4}, {4, 5, 6, 7}}});
  // The first buffer cannot be made: nothing drawn, nothing kept.
  D3D8Layer::FailNext("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
  pMesh->Render();
  FlushShaders();
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(m_pShader->GetLowEndBuffers().GetCount(), 0u);
  // Then one is made, and used again.
  for (int i = 0; i < 2; i++)
  {
    pMesh->Render();
    FlushShaders();
  }
  // Two renders of two sub-meshes each. The buffer count of 1 shows that the second render took
  // the buffer of the first.
  EXPECT_EQ(Draws().size(), 4u);
  EXPECT_EQ(m_pShader->GetLowEndBuffers().GetCount(), 1u);
  // A buffer that does not lock stays; a second one draws.
  D3D8Layer::FailNext("IDirect3DVertexBuffer8::Lock", D3DERR_INVALIDCALL);
  pMesh->Render();
  FlushShaders();
  EXPECT_EQ(Draws().size(), 6u);
  EXPECT_EQ(m_pShader->GetLowEndBuffers().GetCount(), 2u);
  for (const D3D8Layer::Call& rCall : D3D8Layer::FindCalls("IDirect3DVertexBuffer8::Lock"))
  {
    // Picks out the locks for the blended vertices: 8 vertices of 32 bytes are 256 bytes from
    // offset 0.
    if (rCall.oArguments.rfind("0, 256,", 0) == 0)
    {
      EXPECT_NE(rCall.oArguments.find("0x2800"), std::string::npos) << rCall.oArguments;
    }
  }
  // Invalidating the low-end shader releases them.
  m_pShader->Invalidate();
  EXPECT_EQ(m_pShader->GetLowEndBuffers().GetCount(), 0u);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinLowEnd, TheSSEBlendEqualsTheScalarOne)
{
  // A fixed seed, so that a failure can be repeated with the same vertices and bones.
  std::mt19937 oRandom(7);
  std::uniform_real_distribution<float> oFloat(-2.0f, 2.0f);
  std::vector<SkinVertex> aVertices(500);
  for (SkinVertex& rVertex : aVertices)
  {
    for (float& f : rVertex.aPosition) f = oFloat(oRandom);
    for (float& f : rVertex.aNormal) f = oFloat(oRandom);
    const TUINT8 uiWeight = TUINT8(oRandom() % 256);
    rVertex.auiWeights[0] = uiWeight;
    // The two weights add up to 255, and the other two stay zero from the vector's initialisation.
    rVertex.auiWeights[1] = TUINT8(255 - uiWeight);
    // Slots 0 to 27 suit the lists of 28 bones below; the largest stored reference is 3 x 27 = 81.
    for (int k = 0; k < 4; k++) rVertex.auiBones[k] = TUINT8(3 * (oRandom() % 28));
  }
  for (int b = 0; b < 32; b++)
  {
    TMatrix44 oBone;
    float* pf = &oBone.m_f11;
    // All sixteen elements are random, so the bones are no rigid transforms and an element that
    // one version mixes up cannot hide behind a 0 or a 1.
    for (int e = 0; e < 16; e++) pf[e] = oFloat(oRandom);
    m_pSkeleton->SetBone(b, oBone);
  }
  // The second list runs backwards from bone 31 to 4, so using the first list for the second range
  // would change the results.
  ASkinMeshHAL* pMesh = Mesh(Material(0), aVertices, {{250, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}, {0, 1, 2}},
                                                       {500, {31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4}, {3, 4, 5}}});
  TRenderPacket oPacket;
  oPacket.SetMesh(pMesh);
  oPacket.SetSkeletonInstance(m_pSkeleton->Instance());
  const TUINT8* pSource = reinterpret_cast<const TUINT8*>(aVertices.data());
  std::vector<TUINT8> aSSE(aVertices.size() * 32), aScalar(aVertices.size() * 32);
  m_pShader->SetSSESupported(TTRUE);
  m_pShader->SkinVerticesCPU(&oPacket, pSource, aSSE.data());
  m_pShader->SetSSESupported(TFALSE);
  m_pShader->SkinVerticesCPU(&oPacket, pSource, aScalar.data());
  // Compares the raw bytes without a tolerance: the two versions have to agree to the last bit.
  EXPECT_EQ(aSSE, aScalar);
  // Rigid: every vertex by its first reference's bone.
  ASkinShaderHAL::TransformVerticesRigid(&oPacket, pSource, aScalar.data());
  ASkinVertexBlend::OutputVertex oFirst;
  // Vertex 300 lies in the second range, which starts at 250, so the step from one sub-mesh to the
  // next is covered as well. There slot k is bone 31 - k.
  memcpy(&oFirst, aScalar.data() + 32 * 300, 32);
  ExpectNear(oFirst.aPosition, Point(m_pSkeleton->Bone(31 - aVertices[300].auiBones[0] / 3), aVertices[300].aPosition), 1e-4f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST(SkinLowEndLight, ColoursAboveOneAreBytes)
{
  // The decision is made for the colour as a whole: a single component above 1 has all three
  // divided by 255, so 0.5 beside a 2.0 becomes 0.5 / 255. A component of exactly 1 leaves the
  // colour as it is.
  const struct
  {
    float afIn[3], afOut[3];
  } aCases[] = {
      {{200.0f, 100.0f, 50.0f}, {200.0f / 255.0f, 100.0f / 255.0f, 50.0f / 255.0f}},
      {{0.5f, 2.0f, 0.1f}, {0.5f / 255.0f, 2.0f / 255.0f, 0.1f / 255.0f}},
      {{0.5f, 1.0f, 0.1f}, {0.5f, 1.0f, 0.1f}},
  };
  for (const auto& rCase : aCases)
  {
    float afOut[3];
    ASkinLowEndD3D8::LightColour(rCase.afIn, afOut);
    for (int c = 0; c < 3; c++) EXPECT_FLOAT_EQ(afOut[c], rCase.afOut[c]);
  }
  // Ties the rounded 0.784 expected in the blending test to the division it comes from.
  EXPECT_NEAR(200.0f / 255.0f, 0.784f, 1e-3f);
}

}  // namespace

// What the families share: the order of all the game's order tables, a flush
// that draws across families in that order, the classes that cannot be
// created by class, the static-instance family's empty drawing, and the FOB
// family's copies.
#include "Platform/DX8/AFXMaterialHAL.h"
#include "Platform/DX8/AFXMeshHAL.h"
#include "Platform/DX8/AFXShaderHAL.h"
#include "Platform/DX8/AGrassMaterialHAL.h"
#include "Platform/DX8/AGrassMeshHAL.h"
#include "Platform/DX8/AGrassShaderHAL.h"
#include "Platform/DX8/ALineMaterialHAL.h"
#include "Platform/DX8/ALineMeshHAL.h"
#include "Platform/DX8/ALineShaderHAL.h"
#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Platform/DX8/ASkinMeshHAL.h"
#include "Platform/DX8/ASkinShaderHAL.h"
#include "Platform/DX8/AStaticInstanceMaterialHAL.h"
#include "Platform/DX8/AStaticInstanceMeshHAL.h"
#include "Platform/DX8/AStaticInstanceShaderHAL.h"
#include "Platform/DX8/ASysMaterialHAL.h"
#include "Platform/DX8/ASysMeshHAL.h"
#include "Platform/DX8/ASysShaderHAL.h"
#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Platform/DX8/AWorldMeshHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Render/AFOBMaterial.h"
#include "Render/AFOBMesh.h"
#include "Render/AFOBShader.h"
#include "Render/TOrderTable.h"
#include "Game/Render/ShaderTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace shadertest;

class ShaderFamilies : public ShaderTest
{
};

// Uses IsA, so a shader derived from a listed class counts as that family. A shader of no listed
// family gives "?", which matches no expected entry and so fails the comparison.
std::string FamilyOf(const TShader* a_pShader)
{
  if (a_pShader->IsA(&TGetClass(AWorldShaderHAL))) return "world";
  if (a_pShader->IsA(&TGetClass(ASysShaderHAL))) return "sys";
  if (a_pShader->IsA(&TGetClass(AGrassShaderHAL))) return "grass";
  if (a_pShader->IsA(&TGetClass(AStaticInstanceShaderHAL))) return "static";
  if (a_pShader->IsA(&TGetClass(ASkinShaderHAL))) return "skin";
  if (a_pShader->IsA(&TGetClass(AFXShaderHAL))) return "effects";
  return "?";
}

TEST_F(ShaderFamilies, TheGamesOrderTablesFlushByPriorityThenCreation)
{
  // In the renderer's order of creation (the line shader owns no table).
  MakeShader<ALineShaderHAL>();
  MakeShader<AWorldShaderHAL>();
  MakeShader<ASkinShaderHAL>();
  MakeShader<AGrassShaderHAL>();
  MakeShader<AStaticInstanceShaderHAL>();
  MakeShader<ASysShaderHAL>();
  MakeShader<AFXShaderHAL>();

  std::vector<std::string> aOrder;
  auto& rTables = Renderer()->GetOrderTables();
  // Walks the list as it is linked, without sorting, so the strings show the order the tables
  // really have.
  for (TOrderTable* pTable = rTables.Begin(); pTable != rTables.End(); pTable = TRenderD3DInterface::t_OrderTables::Next(pTable))
    aOrder.push_back(std::to_string(pTable->GetPriority()) + " " + FamilyOf(pTable->GetShader()));
  // Priorities rise from the first entry to the last, and creation order settles ties: at -400 the
  // world table comes before the skin table because the world shader was made first. Moving the
  // MakeShader calls above can therefore change the result.
  const std::vector<std::string> aExpected = {
      "-7000 world", "-6005 world", "-6000 sys", "-5990 sys", "-3000 world", "-2000 grass", "-1000 sys", "-400 world", "-400 skin",
      "-390 skin",   "-380 static", "-370 effects", "100 world", "101 world", "500 world", "601 world", "1000 skin", "2000 sys",
  };
  EXPECT_EQ(aOrder, aExpected);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ShaderFamilies, AFlushDrawsAcrossFamiliesInTableOrder)
{
  auto* pWorld = MakeShader<AWorldShaderHAL>();
  auto* pGrass = MakeShader<AGrassShaderHAL>();
  auto* pSys = MakeShader<ASysShaderHAL>();
  // One mesh per table, queued in an order unlike the tables'.
  auto World = [&](TINT32 a_iMode) {
    // The mode passed to Create decides which of the world shader's order tables the mesh lands
    // in. Each call makes a new material and mesh, so no two queued entries share one.
    auto* pMaterial = static_cast<AWorldMaterialHAL*>(Keep(pWorld->CreateMaterial(nullptr)));
    pMaterial->Create(a_iMode);
    return MakeMesh<AWorldMeshHAL>(pWorld, pMaterial, Square());
  };
  auto Sys = [&](TINT32 a_iMode) {
    auto* pMaterial = static_cast<ASysMaterialHAL*>(Keep(pSys->CreateMaterial(nullptr)));
    pMaterial->Create(ASysMaterial::BLENDMODE(a_iMode));
    auto* pMesh = static_cast<ASysMeshHAL*>(Keep(pSys->CreateMesh(nullptr)));
    pMesh->CreatePools(0x01 | 0x08, 3, 3);
    pMesh->SetMaterial(pMaterial);
    ASysMesh::LockBuffer oLock;
    EXPECT_TRUE(pMesh->Lock(oLock));
    // Only the indices 0, 1, 2 are written. The vertices stay unset because the test looks at the
    // order and transform of the draws, not at their pixels.
    for (TUINT16 i = 0; i < 3; i++) oLock.oIndices.pBuffer[i] = i;
    pMesh->Unlock(3, 3);
    return pMesh;
  };
  auto* pGrassMaterial = static_cast<AGrassMaterialHAL*>(Keep(pGrass->CreateMaterial(nullptr)));
  pGrassMaterial->Create(0);
  const std::vector<std::pair<TMesh*, std::string>> aQueued = {
      {Sys(1), "sys 1"}, {World(3), "world 3"}, {World(0), "world 0"}, {Sys(8), "sys 2"},
      {MakeMesh<AGrassMeshHAL>(pGrass, pGrassMaterial, Square()), "grass 0"}, {World(7), "world 7"}, {Sys(0), "sys 0"},
  };
  // Entry i of the queue is placed at x = i + 1. Starting at 1 keeps x = 0 free, so a draw without
  // its own translation is not taken for the first entry.
  float fX = 1.0f;
  for (const auto& rQueued : aQueued)
  {
    SetModelView(Translation(fX, 0.0f, 5.0f));
    fX += 1.0f;
    // Render only queues the mesh; the draw comes with FlushShaders. The model-view set just
    // before must be kept with each queued mesh, as the next pass replaces it.
    rQueued.first->Render();
  }
  FlushShaders();
  // Each draw names its mesh by the x of its model-view: the program's c0-c3
  // (transposed) or the fixed-function world transform.
  std::vector<std::string> aDrawn;
  for (const D3D8DrawRecord& rDraw : Draws())
  {
    // In Direct3D 8 the lowest bit of a vertex shader handle is set for a program and clear for a
    // fixed-function vertex format. Matrices act on row vectors, so _41 is the x translation.
    const float fDrawnX = (rDraw.uiVertexShader & 1) ? 0.0f : rDraw.aWorld[0]._41;
    float fProgramX = 0.0f;
    if (rDraw.uiVertexShader & 1)
    {
      // Row 0 of the transposed transform is column 0 of model-view x
      // projection, whose last element holds x * p11 + 5 * p31 + p41.
      const float* pC0 = &rDraw.oVertexShaderConstants[0];
      const TMatrix44& rProjection = Context()->GetProjectionMatrix();
      // Solves that sum for x. The y translation is 0 and adds no term, and the 5 must match the z
      // given to Translation above. With p31 and p41 both 0, for example, an x of 6 is stored as 6
      // * p11 and the division returns 6.
      fProgramX = (pC0[3] - 5.0f * rProjection.m_f31 - rProjection.m_f41) / rProjection.m_f11;
    }
    // Rounding absorbs the floating-point error of the division. An x of 6 becomes index 5, which
    // is "world 7"; an x outside the queue becomes "?" instead of reading past the array.
    const int iIndex = int(std::lround((rDraw.uiVertexShader & 1) ? fProgramX : fDrawnX)) - 1;
    aDrawn.push_back(iIndex >= 0 && iIndex < int(aQueued.size()) ? aQueued[size_t(iIndex)].second : "?");
  }
  // "sys 1" was queued first and is drawn last, so across tables the queueing order has no say.
  EXPECT_EQ(aDrawn, (std::vector<std::string>{"world 7", "sys 2", "world 0", "grass 0", "sys 0", "world 3", "sys 1"}));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ShaderFamilies, OnlyTheDirect3DClassesCanBeCreatedByClass)
{
  const TClass* aNeutral[] = {&TGetClass(AWorldShader),          &TGetClass(AWorldMaterial),          &TGetClass(AWorldMesh),
                              &TGetClass(ASysShader),            &TGetClass(ASysMaterial),            &TGetClass(ASysMesh),
                              &TGetClass(AGrassShader),          &TGetClass(AGrassMaterial),          &TGetClass(AGrassMesh),
                              &TGetClass(ALineShader),           &TGetClass(ALineMaterial),           &TGetClass(ALineMesh),
                              &TGetClass(AStaticInstanceShader), &TGetClass(AStaticInstanceMaterial), &TGetClass(AStaticInstanceMesh),
                              &TGetClass(AFOBShader),            &TGetClass(AFOBMaterial),            &TGetClass(AFOBMesh),
                              &TGetClass(ASkinShader),           &TGetClass(ASkinMaterial),           &TGetClass(ASkinMesh),
                              &TGetClass(AFXShader),             &TGetClass(AFXMaterial),             &TGetClass(AFXMesh)};
  for (const TClass* pClass : aNeutral)
  {
    // Cleared for each class, so that the count of 2 below is this class's own: one assert from
    // CreateObject and one from CreateObjectInPlace.
    Asserts().Clear();
    // Aligned storage for the in-place call, shared by all passes. Nothing is expected to be built
    // in it, so nothing is destroyed either.
    alignas(16) static char s_aStorage[256];
    EXPECT_EQ(pClass->CreateObject(), nullptr) << pClass->GetName();
    EXPECT_EQ(pClass->CreateObjectInPlace(s_aStorage), nullptr) << pClass->GetName();
    EXPECT_EQ(Asserts().Count(), 2) << pClass->GetName();
    EXPECT_TRUE(Asserts().Saw("This class cannot be created at runtime!")) << pClass->GetName();
  }
  // Drops the asserts the last neutral class raised on purpose; otherwise the final check for none
  // would fail.
  Asserts().Clear();
  // Materials and meshes only: the Direct3D shader classes and the FOB family are not covered by
  // this half.
  const TClass* aDirect3D[] = {&TGetClass(AWorldMaterialHAL),  &TGetClass(AWorldMeshHAL),          &TGetClass(ASysMaterialHAL),
                               &TGetClass(ASysMeshHAL),        &TGetClass(AGrassMaterialHAL),      &TGetClass(AGrassMeshHAL),
                               &TGetClass(ALineMaterialHAL),   &TGetClass(ALineMeshHAL),           &TGetClass(AStaticInstanceMaterialHAL),
                               &TGetClass(AStaticInstanceMeshHAL), &TGetClass(ASkinMaterialHAL),     &TGetClass(ASkinMeshHAL),
                               &TGetClass(AFXMaterialHAL),         &TGetClass(AFXMeshHAL)};
  for (const TClass* pClass : aDirect3D)
  {
    TObject* pObject = pClass->CreateObject();
    // Stops the test on null, since the next lines use the object.
    ASSERT_NE(pObject, nullptr) << pClass->GetName();
    // Asks for the very class, so an object of a base or derived class fails.
    EXPECT_TRUE(pObject->IsExactly(pClass));
    pObject->Delete();
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ShaderFamilies, StaticInstancePacketsSetTheirMaterialsAndDrawNothing)
{
  auto* pShader = MakeShader<AStaticInstanceShaderHAL>();
  // The blend factors expected for each mode. Mode 2, for instance, takes nothing of the source
  // and scales the destination by the source colour, which multiplies the two. Modes 1 and 5
  // expect the same pair; mode 4 is not tried.
  const struct
  {
    TINT32 iMode;
    DWORD uiSrc, uiDest;
  } aCases[] = {{0, D3DBLEND_ONE, D3DBLEND_ZERO},
                {1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                {2, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
                {3, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                {5, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iMode);
    auto* pMaterial = static_cast<AStaticInstanceMaterialHAL*>(Keep(pShader->CreateMaterial(nullptr)));
    pMaterial->Create(rCase.iMode);
    // Whatever its mode, a material uses the shader's single table, unlike the world materials
    // above.
    EXPECT_EQ(pMaterial->GetRegMaterial()->GetOrderTable(), pShader->GetOrderTable());
    auto* pMesh = static_cast<AStaticInstanceMeshHAL*>(Keep(pShader->CreateMesh(nullptr)));
    ASSERT_TRUE(pMesh->Create(0, 4, 2));
    EXPECT_EQ(pMesh->GetNumSubMeshes(), 2);
    // Only the second of the two sub-meshes is given an index pool here; the first keeps what
    // Create left it.
    pMesh->GetSubMesh(1)->pIndexPool = MakeIndexPool(kSquareStrip);
    pMesh->SetMaterial(pMaterial);
    pMesh->Render();
    pMesh->Render();
    // Forgets the calls made during setup, so the draws and render states read below come from the
    // flush alone.
    D3D8Layer::ClearCalls();
    FlushShaders();
    EXPECT_TRUE(Draws().empty());
    const std::vector<std::string> aStates = RenderStatesSet();
    auto Has = [&](const std::string& a_rState) { return std::find(aStates.begin(), aStates.end(), a_rState) != aStates.end(); };
    // The strings pair a render state's number with its value: 19 is the source blend, 20 the
    // destination blend and 14 depth writing. Mode 0 thus expects "19=2" and "20=1".
    EXPECT_TRUE(Has("19=" + std::to_string(rCase.uiSrc)));
    EXPECT_TRUE(Has("20=" + std::to_string(rCase.uiDest)));
    EXPECT_TRUE(Has("14=1")) << "every mode writes depth";
  }
  EXPECT_EQ(pShader->GetOrderTable()->GetPriority(), -380);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST(FOBFamily, CopiesCarryTexturesAndTheirOwnBytes)
{
  // A concrete material for the test: Create goes straight to TMaterial, SetBlendMode does
  // nothing, and the accessors reach one byte of m_auiExtra to show that a copy carries it along.
  class TFOBMaterial : public AFOBMaterial
  {
  public:
    TBOOL Create(TBOOL) override { return TMaterial::Create(); }
    void SetBlendMode(TINT32) override {}
    void SetExtra(TUINT8 a_uiValue) { m_auiExtra[19] = a_uiValue; }
    TUINT8 GetExtra() const { return m_auiExtra[19]; }
  };
  testsupport::TAssertCounter oAsserts;
  TFOBMaterial oMaterial;
  // A made-up pointer that is only compared. Copying must carry over the pointer's value without
  // touching the texture behind it.
  TTexture* pTexture = reinterpret_cast<TTexture*>(0x1000);
  oMaterial.SetTexture(3, pTexture);
  oMaterial.SetExtra(7);
  TFOBMaterial oCopy(oMaterial);
  EXPECT_EQ(oCopy.GetTexture(3), pTexture);
  EXPECT_EQ(oCopy.GetExtra(), 7);
  TFOBMaterial oAssigned;
  // Assignment is tried apart from the copy constructor, on a material that already exists with
  // its own state.
  oAssigned = oMaterial;
  EXPECT_EQ(oAssigned.GetTexture(3), pTexture);
  EXPECT_EQ(oAssigned.GetExtra(), 7);
  EXPECT_EQ(oAsserts.Count(), 0);
  // Stage 3 was accepted above and stage 4 is the first out of range: it raises the assert and
  // reads back as null. The check for no asserts has to stay before this call.
  oMaterial.SetTexture(4, pTexture);
  EXPECT_EQ(oMaterial.GetTexture(4), nullptr);
  EXPECT_TRUE(oAsserts.Saw("a_uiStage < MAX_TEXTURES"));
}

}  // namespace

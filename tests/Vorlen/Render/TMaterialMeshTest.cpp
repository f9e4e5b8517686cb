/*
 * Checks the state that materials and meshes keep, such as flags, names, textures and shaders, and
 * the order of steps when they are destroyed. Misuse is reported through assertions, which the
 * tests recognise by their text in a TAssertCounter. A report does not always mean a refusal: a
 * second shader is reported yet stored, while a texture stage or count out of range leaves the old
 * state. For destruction, local subclasses log their overrides to a vector outside the object, so
 * the log can still be read afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestShader.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using rendertest::TTestMaterial;
using rendertest::TTestShader;

TEST(Material, FreshMaterial)
{
  TTestMaterial oMaterial(TNULL, TNULL);
  EXPECT_EQ(oMaterial.GetFlags(), 0u);
  EXPECT_EQ(oMaterial.GetShader(), nullptr);
  EXPECT_EQ(oMaterial.GetRegMaterial(), nullptr);
  EXPECT_EQ(oMaterial.GetTextureNum(), 0u);
  for (TUINT32 i = 0; i < TMaterial::MAXTEXTURES; i++) EXPECT_EQ(oMaterial.GetTexture(i), nullptr);
  EXPECT_STREQ(oMaterial.GetName(), "");
}

TEST(Material, NamesKeepAtMostThirtyOneCharacters)
{
  struct Case
  {
    size_t uiLength;
    size_t uiStored;
  };
  // The lengths sit on both sides of the limit: 31 characters are kept whole, and 40 are cut to
  // the first 31.
  for (const Case& c : {Case{0, 0}, Case{30, 30}, Case{31, 31}, Case{40, 31}})
  {
    TTestMaterial oMaterial;
    const std::string oName(c.uiLength, 'q');
    oMaterial.SetName(oName.c_str());
    EXPECT_EQ(std::string(oMaterial.GetName()), std::string(c.uiStored, 'q')) << c.uiLength;
  }
  TTestMaterial oMaterial;
  oMaterial.SetName(TNULL);
  EXPECT_STREQ(oMaterial.GetName(), "");
}

TEST(Material, CreateAndDestroyFollowTheCreatedBit)
{
  testsupport::TAssertCounter oCounter;
  TTestMaterial oMaterial;
  EXPECT_TRUE(oMaterial.Create());
  EXPECT_TRUE(oMaterial.IsCreated());
  // Creating twice is reported, but the call still returns true and the material stays created.
  EXPECT_TRUE(oMaterial.Create());
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("TFALSE == IsCreated()"));
  EXPECT_TRUE(oMaterial.IsCreated());

  oMaterial.OnDestroy();
  EXPECT_FALSE(oMaterial.IsCreated());
  oCounter.Clear();
  // OnDestroy cleared the created bit, so creating again raises no assertion.
  oMaterial.Create();
  EXPECT_EQ(oCounter.Count(), 0);

  // Destroy runs OnDestroy, then deletes.
  struct TLoggingMaterial : public TMaterial
  {
    std::vector<std::string>* m_pLog;
    explicit TLoggingMaterial(std::vector<std::string>* a_pLog) : m_pLog(a_pLog) {}
    // The created bit is read during deletion, so "delete destroyed" proves that OnDestroy had
    // already cleared it.
    ~TLoggingMaterial() override { m_pLog->push_back(IsCreated() ? "delete created" : "delete destroyed"); }
    void OnDestroy() override
    {
      m_pLog->push_back("ondestroy");
      TMaterial::OnDestroy();
    }
  };
  std::vector<std::string> oLog;
  TLoggingMaterial* pMaterial = new TLoggingMaterial(&oLog);
  pMaterial->Create();
  pMaterial->Destroy();
  EXPECT_EQ(oLog, (std::vector<std::string>{"ondestroy", "delete destroyed"}));
}

TEST(Material, TexturesStagesAndCount)
{
  TTestMaterial oMaterial;
  // There is no texture behind this address; it only serves as a value to store and compare, so
  // nothing may read through it.
  TTexture* pTexture = reinterpret_cast<TTexture*>(uintptr_t(0x1000));
  testsupport::TAssertCounter oCounter;
  oMaterial.SetTexture(5, pTexture);
  EXPECT_EQ(oMaterial.GetTexture(5), pTexture);
  EXPECT_EQ(oCounter.Count(), 0);

  // Stages run from 0 to 5, so 6 is refused as a stage, yet it is accepted below as a count.
  oMaterial.SetTexture(6, pTexture);
  EXPECT_TRUE(oCounter.Saw("a_iStage < MAXTEXTURES"));
  EXPECT_EQ(oMaterial.GetTexture(6), nullptr);

  oCounter.Clear();
  oMaterial.SetTextureNum(6);
  EXPECT_EQ(oMaterial.GetTextureNum(), 6u);
  EXPECT_EQ(oCounter.Count(), 0);
  oMaterial.SetTextureNum(7);
  EXPECT_TRUE(oCounter.Saw("a_iNumTextures <= MAXTEXTURES"));
  // The refused 7 leaves the earlier count in place.
  EXPECT_EQ(oMaterial.GetTextureNum(), 6u);
}

TEST(Material, FlagsAndShader)
{
  TTestMaterial oMaterial;
  oMaterial.SetFlags(TMaterial::FLAGS_GLOW | TMaterial::FLAGS_DOUBLESIDED, TTRUE);
  oMaterial.SetFlags(TMaterial::FLAGS_DOUBLESIDED, TFALSE);
  EXPECT_EQ(oMaterial.GetFlags(), TUINT32(TMaterial::FLAGS_GLOW));
  EXPECT_FALSE(oMaterial.IsBlending());
  oMaterial.SetFlags(TMaterial::FLAGS_BLENDING, TTRUE);
  EXPECT_TRUE(oMaterial.IsBlending());
  EXPECT_FALSE(oMaterial.IsCreated());

  TTestShader oFirst, oSecond;
  testsupport::TAssertCounter oCounter;
  oMaterial.SetShader(&oFirst);
  EXPECT_EQ(oCounter.Count(), 0);
  // Replacing a shader that is already set is reported, but the new one is stored all the same.
  oMaterial.SetShader(&oSecond);
  EXPECT_TRUE(oCounter.Saw("TNULL == m_pShader"));
  EXPECT_EQ(oMaterial.GetShader(), &oSecond);
}

TEST(Material, PacketsNeedARegisteredMaterialAndAMesh)
{
  TTestMaterial oMaterial;
  TTestShader oShader;
  rendertest::TTestMesh oMesh(&oShader, &oMaterial, "mesh");
  testsupport::TAssertCounter oCounter;
  // The mesh is fine here; the packet is refused because the material has not been registered with
  // an order table.
  EXPECT_EQ(oMaterial.AddRenderPacket(&oMesh), nullptr);
  EXPECT_TRUE(oCounter.Saw("TDebug_IsValidAddress( m_pRegMaterial )"));
  EXPECT_EQ(oMaterial.AddRenderPacket(TNULL), nullptr);
  EXPECT_TRUE(oCounter.Saw("TDebug_IsValidAddress( a_pMesh )"));
}

TEST(Mesh, StateBitsAndOwners)
{
  // An empty subclass, so the checks below run on TMesh's own versions of the virtual methods.
  struct TPlainMesh : public TMesh
  {
  } oMesh;
  EXPECT_EQ(oMesh.GetMaterial(), nullptr);
  EXPECT_EQ(oMesh.GetOwnerShader(), nullptr);
  EXPECT_EQ(oMesh.GetFlags(), 0u);

  EXPECT_TRUE(oMesh.Create());
  EXPECT_TRUE(oMesh.Validate());
  EXPECT_TRUE(oMesh.IsCreated());
  EXPECT_TRUE(oMesh.IsValidated());
  EXPECT_TRUE(oMesh.Render());
  // Invalidate clears only the validated bit; the created bit stays until OnDestroy.
  oMesh.Invalidate();
  EXPECT_FALSE(oMesh.IsValidated());
  EXPECT_TRUE(oMesh.IsCreated());
  oMesh.OnDestroy();
  EXPECT_FALSE(oMesh.IsCreated());

  EXPECT_FALSE(oMesh.IsWater());
  oMesh.SetFlags(TMesh::State_Water | 8, TTRUE);
  EXPECT_TRUE(oMesh.IsWater());
  oMesh.SetFlags(8, TFALSE);
  // An exact match is possible because Invalidate and OnDestroy have already cleared the other
  // state bits, and bit 8 was just removed.
  EXPECT_EQ(oMesh.GetFlags(), TUINT32(TMesh::State_Water));

  TTestShader oFirst, oSecond;
  testsupport::TAssertCounter oCounter;
  oMesh.SetOwnerShader(&oFirst);
  oMesh.SetOwnerShader(&oSecond);
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("TNULL == m_pOwnerShader"));
  EXPECT_EQ(oMesh.GetOwnerShader(), &oSecond);
}

TEST(Mesh, DestroyResourceInvalidatesThenDestroysThenDeletes)
{
  struct TLoggingMesh : public TMesh
  {
    std::vector<std::string>* m_pLog;
    explicit TLoggingMesh(std::vector<std::string>* a_pLog) : m_pLog(a_pLog) {}
    void Invalidate() override
    {
      m_pLog->push_back("invalidate");
      TMesh::Invalidate();
    }
    void OnDestroy() override
    {
      m_pLog->push_back("ondestroy");
      TMesh::OnDestroy();
    }
    // Flags of zero at this point mean that both the validated and the created bit were cleared
    // before deletion.
    ~TLoggingMesh() override { m_pLog->push_back(GetFlags() == 0 ? "delete clear" : "delete flagged"); }
  };
  std::vector<std::string> oLog;
  TLoggingMesh* pMesh = new TLoggingMesh(&oLog);
  pMesh->Create();
  pMesh->Validate();
  // The call deletes the mesh, so pMesh must not be used after it.
  pMesh->DestroyResource();
  EXPECT_EQ(oLog, (std::vector<std::string>{"invalidate", "ondestroy", "delete clear"}));
}

TEST(MaterialMeshClasses, NotCreatableByClass)
{
  EXPECT_EQ(TGetClass(TMaterial).GetParent(), &TGetClass(TObject));
  EXPECT_EQ(TGetClass(TMesh).GetParent(), &TGetClass(TObject));
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(TGetClass(TMaterial).CreateObject(), nullptr);
  EXPECT_EQ(TGetClass(TMesh).CreateObjectInPlace(TNULL), nullptr);
  // One assertion for each refused class: both are registered under TObject, but neither can be
  // made through its class object, whether newly allocated or in place.
  EXPECT_EQ(oCounter.Count(), 2);
}

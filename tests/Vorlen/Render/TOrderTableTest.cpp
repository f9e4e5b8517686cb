/*
 * Checks the order table, which groups draws by material. RegisterMaterial ties a material to an
 * entry of a static pool, AddRenderPacket takes a packet from a second static pool and chains it
 * to that entry, and Flush or Render draws the queued materials and empties the queue. The tables
 * share both pools, so CreateStaticData has to run before materials are registered, and destroying
 * one table takes the pools from the others. The test materials, meshes and shader write to one
 * log, from which the order of calls is read.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Render/TOrderTable.h"
#include "TestRenderer.h"
#include "TestShader.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using rendertest::TTestMaterial;
using rendertest::TTestMesh;
using rendertest::TTestShader;

namespace {

class OrderTables : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Room for four materials and six packets; the tests on refusal depend on these sizes.
    TOrderTable::CreateStaticData(4, 6);
    m_oTable.Create(&m_oShader, 0);
  }
  void TearDown() override { TOrderTable::DestroyStaticData(); }

  // Materials outlive the pools, whose destruction deregisters them.
  TTestMaterial& NewMaterial(const char* a_szName = "m") { return m_oMaterials.emplace_back(&m_oLog, a_szName); }

  // Declared ahead of the materials and the shader, which are given its address, so it is
  // destroyed after them.
  std::vector<std::string> m_oLog;
  std::deque<TTestMaterial> m_oMaterials;
  TTestShader m_oShader{&m_oLog, "s"};
  TOrderTable m_oTable;
};

}  // namespace

TEST_F(OrderTables, MaterialsDrawInReverseOrderOfTheirFirstPacketAndPacketsNewestFirst)
{
  TTestMaterial& oFirst = NewMaterial("first");
  TTestMaterial& oSecond = NewMaterial("second");
  ASSERT_NE(m_oTable.RegisterMaterial(&oFirst), nullptr);
  ASSERT_NE(m_oTable.RegisterMaterial(&oSecond), nullptr);
  TTestMesh oA(&m_oShader, &oFirst, "a"), oB(&m_oShader, &oSecond, "b"), oC(&m_oShader, &oFirst, "c");

  TRenderPacket* pA = oFirst.AddRenderPacket(&oA);
  oSecond.AddRenderPacket(&oB);
  oFirst.AddRenderPacket(&oC);
  ASSERT_NE(pA, nullptr);
  EXPECT_EQ(pA->GetMesh(), &oA);
  EXPECT_EQ(pA->GetMaterial(), &oFirst);
  EXPECT_EQ(TOrderTable::GetNumRenderPackets(), 3u);
  // A material with two packets is queued once.
  EXPECT_EQ(m_oTable.GetFirstQueued(), oSecond.GetRegMaterial());
  EXPECT_EQ(oSecond.GetRegMaterial()->GetNextRegMat(), oFirst.GetRegMaterial());
  EXPECT_EQ(oFirst.GetRegMaterial()->GetFlags(), TUINT32(TRegMaterial::FLAGS_REGISTERED | TRegMaterial::FLAGS_QUEUED));

  m_oTable.Flush();
  // A newly queued material goes in front, so "second" is drawn before "first". Packets do the
  // same within a material: c was added after a and is drawn before it.
  EXPECT_EQ(m_oLog, (std::vector<std::string>{"start s", "pre second", "draw b", "post second", "pre first", "draw c", "draw a",
                                              "post first", "end s"}));
  EXPECT_EQ(TOrderTable::GetNumRenderPackets(), 0u);
  EXPECT_EQ(m_oTable.GetFirstQueued(), nullptr);
  EXPECT_EQ(oFirst.GetRegMaterial()->GetFlags(), TUINT32(TRegMaterial::FLAGS_REGISTERED));
  EXPECT_EQ(oFirst.GetRegMaterial()->GetFirstPacket(), nullptr);

  // Render draws the same way without the shader's bracket.
  m_oLog.clear();
  oFirst.AddRenderPacket(&oA);
  m_oTable.Render();
  EXPECT_EQ(m_oLog, (std::vector<std::string>{"pre first", "draw a", "post first"}));
}

TEST_F(OrderTables, ThePacketLimitAssertsAndRefuses)
{
  TTestMaterial& oMaterial = NewMaterial();
  m_oTable.RegisterMaterial(&oMaterial);
  TTestMesh oMesh(&m_oShader, &oMaterial, "m");

  // The first packet handed out is the pool's second entry.
  TRenderPacket* pFirst = oMaterial.AddRenderPacket(&oMesh);
  EXPECT_EQ(pFirst, &TOrderTable::GetRenderPackets()[1]);

  // Five of a pool of six; the sixth request asserts and is refused.
  testsupport::TAssertCounter oCounter;
  for (int i = 0; i < 4; i++) EXPECT_NE(oMaterial.AddRenderPacket(&oMesh), nullptr) << i;
  EXPECT_EQ(oCounter.Count(), 0);
  TRenderPacket* pHead = oMaterial.GetRegMaterial()->GetFirstPacket();
  // With five packets given, 5 + 1 < 6 no longer holds, so a pool of six yields five.
  EXPECT_EQ(oMaterial.AddRenderPacket(&oMesh), nullptr);
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("s_uiNumRenderPackets + 1 < s_uiMaxRenderPackets"));
  // The refused request left the chain alone.
  EXPECT_EQ(oMaterial.GetRegMaterial()->GetFirstPacket(), pHead);

  int iDrawn = 0;
  for (TRenderPacket* p = pHead; p; p = p->GetNextPacket()) iDrawn++;
  EXPECT_EQ(iDrawn, 5);
}

TEST(OrderTablePool, GameSizedPoolGivesOneLessThanItsSize)
{
  TOrderTable::CreateStaticData(2000, 4000);
  testsupport::TAssertCounter oCounter;
  int iGiven = 0;
  while (TOrderTable::AllocRenderPacket()) iGiven++;
  EXPECT_EQ(iGiven, 3999);
  EXPECT_EQ(oCounter.Count(), 1);
  // The count includes the refused request: 3999 given and one turned down.
  EXPECT_EQ(TOrderTable::GetNumRenderPackets(), 4000u);
  TOrderTable::DestroyStaticData();
  EXPECT_EQ(TOrderTable::GetRenderPackets(), nullptr);
  // The sizes stay, the pool does not: nothing is handed out.
  EXPECT_EQ(TOrderTable::GetMaxRenderPackets(), 4000u);
  EXPECT_EQ(TOrderTable::AllocRenderPacket(), nullptr);
}

TEST_F(OrderTables, TheHighWaterMarkOnlyRises)
{
  // Counts above whatever was flushed before.
  const TUINT32 uiBase = TOrderTable::GetMaxNumRenderPackets();
  // The fixture's pool of six is too small here. The largest batch is uiBase + 100, which stays
  // below uiBase + 128.
  TOrderTable::CreateStaticData(4, uiBase + 128);
  TTestMaterial& oMaterial = NewMaterial();
  m_oTable.RegisterMaterial(&oMaterial);
  TTestMesh oMesh(&m_oShader, &oMaterial, "m");
  auto Add = [&](TUINT32 a_uiCount) {
    for (TUINT32 i = 0; i < a_uiCount; i++) oMaterial.AddRenderPacket(&oMesh);
  };

  Add(uiBase + 40);
  m_oTable.Flush();
  EXPECT_EQ(TOrderTable::GetMaxNumRenderPackets(), uiBase + 40);
  // Render never moves it.
  Add(uiBase + 100);
  m_oTable.Render();
  EXPECT_EQ(TOrderTable::GetMaxNumRenderPackets(), uiBase + 40);
  // Render has set the packet count back to zero. Had it not, this Flush would see uiBase + 110
  // packets and raise the mark.
  Add(10);
  m_oTable.Flush();
  EXPECT_EQ(TOrderTable::GetMaxNumRenderPackets(), uiBase + 40);
  Add(uiBase + 60);
  m_oTable.Flush();
  EXPECT_EQ(TOrderTable::GetMaxNumRenderPackets(), uiBase + 60);
}

TEST_F(OrderTables, RegistrationTakesEntriesInArrayOrderAndRefusesBeyondThePool)
{
  TTestMaterial* aMaterials[5];
  for (TTestMaterial*& rpMaterial : aMaterials) rpMaterial = &NewMaterial();
  for (int i = 0; i < 4; i++) EXPECT_EQ(m_oTable.RegisterMaterial(aMaterials[i]), &TOrderTable::GetRegMaterials()[i]) << i;
  EXPECT_EQ(TOrderTable::GetNumRegisteredMaterials(), 4u);
  TRegMaterial* pEntry = aMaterials[1]->GetRegMaterial();
  EXPECT_EQ(pEntry->GetMaterial(), aMaterials[1]);
  EXPECT_EQ(pEntry->GetOrderTable(), &m_oTable);
  EXPECT_EQ(pEntry->GetFlags(), TUINT32(TRegMaterial::FLAGS_REGISTERED));

  // Registering again gives the same entry and takes nothing.
  testsupport::TAssertCounter oCounter;
  TOrderTable oOther;
  // A second table that asks gets the entry the material already holds through m_oTable, not one
  // of its own.
  EXPECT_EQ(oOther.RegisterMaterial(aMaterials[1]), pEntry);
  EXPECT_EQ(oCounter.Count(), 0);

  // The fifth material finds the pool of four used up and stays unregistered.
  EXPECT_EQ(m_oTable.RegisterMaterial(aMaterials[4]), nullptr);
  EXPECT_TRUE(oCounter.Saw("TFALSE == s_llRegMatFreeList.IsEmpty()"));
  EXPECT_EQ(aMaterials[4]->GetRegMaterial(), nullptr);

  // A freed entry is the next one taken.
  TOrderTable::DeregisterMaterial(pEntry);
  EXPECT_EQ(aMaterials[1]->GetRegMaterial(), nullptr);
  EXPECT_EQ(pEntry->GetFlags(), 0u);
  EXPECT_EQ(pEntry->GetMaterial(), nullptr);
  EXPECT_EQ(TOrderTable::GetNumRegisteredMaterials(), 3u);
  EXPECT_EQ(m_oTable.RegisterMaterial(aMaterials[4]), pEntry);

  // Deregistering a free entry changes nothing.
  TRegMaterial* pFree = aMaterials[4]->GetRegMaterial();
  TOrderTable::DeregisterMaterial(pFree);
  const TUINT32 uiRegistered = TOrderTable::GetNumRegisteredMaterials();
  // The second call on the same entry must not put it in the free list twice, so the list still
  // counts 1.
  TOrderTable::DeregisterMaterial(pFree);
  EXPECT_EQ(TOrderTable::GetNumRegisteredMaterials(), uiRegistered);
  EXPECT_EQ(TOrderTable::GetFreeList().Count(), 1);

  TOrderTable::DeregisterAllMaterials();
  EXPECT_EQ(TOrderTable::GetNumRegisteredMaterials(), 0u);
  EXPECT_EQ(TOrderTable::GetFreeList().Count(), 4);
  for (TTestMaterial* pMaterial : aMaterials) EXPECT_EQ(pMaterial->GetRegMaterial(), nullptr);
}

TEST_F(OrderTables, RegistrationWithPacketsPendingAssertsAndProceeds)
{
  TTestMaterial& oFirst = NewMaterial();
  TTestMaterial& oSecond = NewMaterial();
  m_oTable.RegisterMaterial(&oFirst);
  TTestMesh oMesh(&m_oShader, &oFirst, "m");
  oFirst.AddRenderPacket(&oMesh);

  testsupport::TAssertCounter oCounter;
  // The assertion only reports: the material is registered even so, and the deregistration below
  // goes through as well.
  EXPECT_NE(m_oTable.RegisterMaterial(&oSecond), nullptr);
  EXPECT_TRUE(oCounter.Saw("s_uiNumRenderPackets == 0"));
  oCounter.Clear();
  TOrderTable::DeregisterMaterial(oSecond.GetRegMaterial());
  EXPECT_TRUE(oCounter.Saw("s_uiNumRenderPackets == 0"));
  EXPECT_EQ(oSecond.GetRegMaterial(), nullptr);
  // Clears the waiting packet, so tear-down starts with none.
  m_oTable.Flush();
}

TEST(OrderTableLifetime, DestroyingATableDestroysTheSharedPoolsOnce)
{
  TOrderTable::CreateStaticData(3, 3);
  // Declared outside the block so that it outlives the pools, whose end clears its entry pointer.
  TTestMaterial oMaterial;
  {
    auto pFirst = std::make_unique<TOrderTable>();
    auto pSecond = std::make_unique<TOrderTable>();
    pFirst->RegisterMaterial(&oMaterial);
    // The first table to go takes the shared pools with it, although the second still exists.
    pFirst.reset();
    EXPECT_EQ(TOrderTable::GetRegMaterials(), nullptr);
    EXPECT_EQ(TOrderTable::GetRenderPackets(), nullptr);
    EXPECT_EQ(oMaterial.GetRegMaterial(), nullptr);
    EXPECT_TRUE(TOrderTable::GetFreeList().IsEmpty());
    EXPECT_TRUE(TOrderTable::GetRegisteredList().IsEmpty());
    // The second finds the pools gone.
    pSecond.reset();
  }
  EXPECT_EQ(TOrderTable::GetMaxMaterials(), 3u);
  // Without an entry the material has no chain to add to and gives null, so the null mesh does not
  // matter.
  EXPECT_EQ(oMaterial.AddRenderPacket(TNULL), nullptr);
}

TEST(OrderTableRegistry, TablesRegisterWithTheRenderInterfaceByPriority)
{
  // Built before the tables: Create enters a table in the renderer's list without being handed the
  // renderer.
  rendertest::TTestRenderer oRenderer;
  TTestShader oShader;
  TOrderTable oLate, oEarly, oMiddle, oTie;
  EXPECT_TRUE(oLate.Create(&oShader, 2000));
  EXPECT_TRUE(oEarly.Create(&oShader, -7000));
  EXPECT_TRUE(oMiddle.Create(&oShader, 0));
  EXPECT_TRUE(oTie.Create(&oShader, 0));
  EXPECT_EQ(oMiddle.GetShader(), &oShader);
  EXPECT_EQ(oMiddle.GetPriority(), 0);

  std::vector<TOrderTable*> oOrder;
  auto& rTables = oRenderer.GetOrderTables();
  for (TOrderTable* p = rTables.Begin(); p != rTables.End(); p = TPriList<TOrderTable>::Next(p)) oOrder.push_back(p);
  // Lower numbers come first: -7000, 0, 0, 2000. Of the two at 0, oMiddle was created first and
  // stays ahead of oTie.
  EXPECT_EQ(oOrder, (std::vector<TOrderTable*>{&oEarly, &oMiddle, &oTie, &oLate}));
}

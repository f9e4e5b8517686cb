// The milk particles: the pool of a data file started, moved on, aged and
// handed back, and damaged data files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "FX/AMilkParticleManager.h"
#include "FX/AParticleEffectManager.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "Game/Render/EffectsTestSupport.h"
#include "Units/Projectiles/AMilkProjectile.h"

using namespace effectstest;

namespace {

constexpr const char* kMilkParticlePath = "Data/MilkParticles/SimMilk.kvz";

class MilkParticles : public EffectsTest
{
protected:
  void SetUp() override
  {
    EffectsTest::SetUp();
    std::filesystem::create_directories("Data/MilkParticles");
  }
  void TearDown() override
  {
    if (AMilkParticleManager::GetSingleton()) AMilkParticleManager::DestroySingleton();
    EffectsTest::TearDown();
  }
};

TEST_F(MilkParticles, AFullPoolSpawnsMinusOneAndParticlesFallAndAgeOut)
{
  fixtures::MilkParticleDesc oDesc;
  oDesc.iMaxParticles = 4;
  oDesc.fGravity = 10.0f;
  oDesc.fLife = 0.5f;
  fixtures::WriteBytes(kMilkParticlePath, fixtures::WriteMilkParticles(oDesc));
  AMilkParticleManager* pMilk = AMilkParticleManager::Create(kMilkParticlePath);
  ASSERT_NE(pMilk, nullptr);
  EXPECT_EQ(AMilkParticleManager::Create(kMilkParticlePath), nullptr) << "one at most";
  TFLOAT afData[4];
  pMilk->GetParticleData(afData[0], afData[1], afData[2], afData[3]);
  EXPECT_EQ(afData[0], 60.0f);
  EXPECT_EQ(afData[2], 0.3f);

  TINT32 aiIndices[4];
  for (TINT32& riIndex : aiIndices) riIndex = pMilk->SpawnParticle(TVector4(0, 0, 0, 1), TVector4(2, 0, 0, 0));
  EXPECT_EQ(pMilk->SpawnParticle(TVector4(0, 0, 0, 1), TVector4(2, 0, 0, 0)), -1) << "the pool is full";
  EXPECT_EQ(pMilk->GetNumLive(), 4);

  // Handed back: indices out of range or not live are skipped.
  const TINT32 aiRelease[] = {aiIndices[1], 99, -5, aiIndices[1]};
  pMilk->ReleaseParticles(4, aiRelease);
  EXPECT_EQ(pMilk->GetNumLive(), 3);
  // The slot is used again under a new handle: the old one finds nothing.
  const TINT32 iAgain = pMilk->SpawnParticle(TVector4(1, 0, 0, 1), TVector4(0, 0, 0, 0));
  EXPECT_EQ(AMilkParticleManager::SlotOf(iAgain), AMilkParticleManager::SlotOf(aiIndices[1]));
  EXPECT_NE(iAgain, aiIndices[1]);
  EXPECT_FALSE(pMilk->IsLive(aiIndices[1]));
  pMilk->ReleaseParticles(1, &aiIndices[1]);
  EXPECT_TRUE(pMilk->IsLive(iAgain)) << "a stale handle releases nothing";

  // Moved on by a time of its own: along its velocity, falling (+y).
  pMilk->AdvanceParticle(aiIndices[0], 0.2f);
  TVector4 vPosition;
  ASSERT_TRUE(pMilk->GetParticlePosition(aiIndices[0], vPosition));
  EXPECT_NEAR(vPosition.x, 0.4f, 1e-5f);
  EXPECT_NEAR(vPosition.y, 0.5f * 10.0f * 0.04f, 1e-5f);
  pMilk->AdvanceParticle(42, 1.0f);
  EXPECT_FALSE(pMilk->GetParticlePosition(42, vPosition));

  // The first one has lived 0.2 s: it goes after 0.3 s more, the others
  // after 0.5 s.
  pMilk->Update(0.35f);
  EXPECT_EQ(pMilk->GetNumLive(), 3);
  EXPECT_FALSE(pMilk->IsLive(aiIndices[0]));
  pMilk->Update(0.2f);
  EXPECT_EQ(pMilk->GetNumLive(), 0);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Two squirts through the game's effects: the first one's drop dies of
// age and its slot goes to the second; the first squirt's release later
// leaves the second one's drop alone.
TEST_F(MilkParticles, AStaleReleaseLeavesTheNextSquirtsParticleAlive)
{
  fixtures::MilkParticleDesc oDesc;
  oDesc.iMaxParticles = 1;
  oDesc.fLife = 0.5f;
  fixtures::WriteBytes(kMilkParticlePath, fixtures::WriteMilkParticles(oDesc));
  AMilkParticleManager* pMilk = AMilkParticleManager::Create(kMilkParticlePath);
  ASSERT_NE(pMilk, nullptr);
  AParticleEffectManager oEffects;
  AEffectService::Set(&oEffects);
  AEffectService& rEffects = AEffectService::Get();
  AMilkProjectile oFirst, oSecond;
  oFirst.AddParticle(rEffects.SpawnMilkParticle(TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 0)));
  pMilk->Update(0.6f);
  EXPECT_EQ(pMilk->GetNumLive(), 0);
  const TINT32 iSecond = rEffects.SpawnMilkParticle(TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 0));
  ASSERT_NE(iSecond, -1);
  oSecond.AddParticle(iSecond);
  oFirst.Release();
  EXPECT_TRUE(pMilk->IsLive(iSecond));
  EXPECT_EQ(pMilk->GetNumLive(), 1);
  oSecond.Release();
  EXPECT_EQ(pMilk->GetNumLive(), 0);
  AEffectService::Set(nullptr);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(MilkParticles, ADamagedDataFileMakesNoManagerAndSaysWhy)
{
  const struct
  {
    const char* szName;
    std::function<void(fixtures::MilkParticleDesc&)> fnDamage;
  } aCases[] = {
      {"an empty pool", [](fixtures::MilkParticleDesc& d) { d.iMaxParticles = 0; }},
      {"a pool too large", [](fixtures::MilkParticleDesc& d) { d.iMaxParticles = 5000; }},
      {"no life", [](fixtures::MilkParticleDesc& d) { d.fLife = 0.0f; }},
      {"a speed variance past 1", [](fixtures::MilkParticleDesc& d) { d.fSpeedVariance = 2.0f; }},
      {"a negative spread", [](fixtures::MilkParticleDesc& d) { d.fSideSpread = -1.0f; }},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    fixtures::MilkParticleDesc oDesc;
    rCase.fnDamage(oDesc);
    fixtures::WriteBytes(kMilkParticlePath, fixtures::WriteMilkParticles(oDesc));
    m_pLog->Clear();
    EXPECT_EQ(AMilkParticleManager::Create(kMilkParticlePath), nullptr);
    EXPECT_TRUE(m_pLog->Saw("out of range"));
  }
  // Cut short, and missing.
  std::vector<uint8_t> oBytes = fixtures::WriteMilkParticles(fixtures::MilkParticleDesc{});
  oBytes.resize(oBytes.size() / 2);
  fixtures::WriteBytes(kMilkParticlePath, oBytes);
  EXPECT_EQ(AMilkParticleManager::Create(kMilkParticlePath), nullptr);
  EXPECT_EQ(AMilkParticleManager::Create("Data/MilkParticles/nosuch.kvz"), nullptr);
}

}  // namespace

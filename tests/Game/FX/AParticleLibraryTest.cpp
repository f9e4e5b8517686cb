// The particle library read from its two files, damaged libraries, the
// locator lists that show its effects while their flag is set, and the
// splashes made of its types.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FX/AParticleEffectLocatorManager.h"
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleLibrary.h"
#include "FX/ASplashManager.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "Game/Render/EffectsTestSupport.h"
#include "support/TLogRecord.h"

using namespace effectstest;

namespace {

// Writes particle libraries and locator lists to disk, loads them through the managers, and checks
// what can then be found, shown or refused. FarmLibrary is the sound description the tests start
// from; WriteLibrary turns it, or an altered copy, into the file that LoadParticleLibrary reads,
// so writing has to come before loading. Effect types are looked up by name, and the index found
// links the library to effects, locators and splashes. This path has no extension because the
// library is two files, textures in .mlq and types in .kvz.
constexpr const char* kParticleLibraryPath = "Data/Particles/farmfx";

// Two materials and three types, with three emitters in all: one for the dust, none for the
// shadow, two for the smoke. The damage cases address the types by position and depend on these
// counts, so a change here can alter which check they meet.
fixtures::ParticleLibraryDesc FarmLibrary()
{
  fixtures::ParticleLibraryDesc oLibrary;
  oLibrary.aMaterials = {{"dust", 1}, {"shadow", 1}};
  fixtures::ParticleTypeDesc oDust{"dustpuff"};
  // The first value is the emitter's kind, 1 being a burst; the third is its rate and the fourth
  // its life.
  oDust.aEmitters.push_back(fixtures::ParticleEmitterDesc{1, 1, 8.0f, 0.6f});
  fixtures::ParticleTypeDesc oShadow{"shadow", 1, 1, 0.8f};
  fixtures::ParticleTypeDesc oSmoke{"smoke"};
  oSmoke.aEmitters.push_back(fixtures::ParticleEmitterDesc{0, 2, 6.0f, 2.0f});
  oSmoke.aEmitters.push_back(fixtures::ParticleEmitterDesc{1, 0, 3.0f, 0.5f});
  oLibrary.aTypes = {oDust, oShadow, oSmoke};
  return oLibrary;
}

// Fixture for tests that load real files. The texture file is written once in SetUp; the types
// file is left to each test, since some of them need it altered or not there at first.
class ParticleLibrary : public EffectsTest
{
protected:
  void SetUp() override
  {
    EffectsTest::SetUp();
    std::filesystem::create_directories("Data/Particles");
    // The lists' folder as the game names it.
    std::filesystem::create_directories("data/Particles/LocatorLists");
    fixtures::WriteMaterialLibrary(std::string(kParticleLibraryPath) + ".mlq",
                                   {fixtures::LibraryTexture{"dust", PatternDDS(4, [](uint32_t, uint32_t) { return 0x80C0A080u; })}});
    m_pEffects = new AParticleEffectManager;
    m_pLocators = new AParticleEffectLocatorManager;
  }
  void TearDown() override
  {
    // The locators hold pointers to effects owned by the effect manager, so their manager goes
    // first.
    delete m_pLocators;
    delete m_pEffects;
    EffectsTest::TearDown();
  }
  // Only writes the file, over the one before. The change is not seen until LoadParticleLibrary is
  // called.
  void WriteLibrary(const fixtures::ParticleLibraryDesc& a_rDesc)
  {
    fixtures::WriteBytes(std::string(kParticleLibraryPath) + ".kvz", fixtures::WriteParticleLibrary(a_rDesc));
  }

  AParticleEffectManager* m_pEffects = nullptr;
  AParticleEffectLocatorManager* m_pLocators = nullptr;
};

TEST_F(ParticleLibrary, ALibraryFilesTypesAreFoundWithTheirEmittersAndTextures)
{
  WriteLibrary(FarmLibrary());
  m_pEffects->LoadParticleLibrary(kParticleLibraryPath);
  ASSERT_NE(g_pParticleLibrary, nullptr);
  EXPECT_TRUE(g_pParticleLibrary->IsLoaded());
  const TINT32 iDust = m_pEffects->FindEffectType("DustPuff");
  ASSERT_EQ(iDust, 0) << "names are found without regard to case";
  const AParticleLibrary::EffectType* pDust = g_pParticleLibrary->GetEffectType(iDust);
  EXPECT_EQ(pDust->iNumEmitters, 1);
  EXPECT_EQ(pDust->aEmitters[0].iKind, AParticleLibrary::EMITTER_BURST);
  EXPECT_EQ(pDust->aEmitters[0].fRate, 8.0f);
  EXPECT_NE(g_pParticleLibrary->GetEffectTexture(iDust), nullptr) << "from the library's own textures";
  EXPECT_EQ(g_pParticleLibrary->GetEffectType(m_pEffects->FindEffectType("shadow"))->iKind, AParticleLibrary::TYPE_QUAD);
  EXPECT_EQ(g_pParticleLibrary->GetEffectType(m_pEffects->FindEffectType("smoke"))->aEmitters[1].fLife, 0.5f);
  EXPECT_EQ(m_pEffects->FindEffectType("nosuch"), -1);
  // Also leaves one live effect, so that the count of 0 after the second load means something.
  EXPECT_NE(m_pEffects->CreateEffect(iDust, TVector4(0, 0, 0, 1), TVector4(0, -1, 0, 0)), nullptr);
  // Loading again ends the effects of the library before.
  m_pEffects->LoadParticleLibrary(kParticleLibraryPath);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// The game asks for an effect type by name; one the library lacks, or any
// while no library is loaded, is a warning naming it, once however often it
// is asked for.
TEST_F(ParticleLibrary, AnEffectTypeTheDataLacksIsLoggedOnce)
{
  // Has to be in place before the first request, since a missing name is logged only the first
  // time.
  testsupport::TLogRecord oLog;
  // Asked for before a library is loaded; this counts as the one warning for the name, even though
  // a load follows.
  EXPECT_EQ(m_pEffects->FindEffectType("strawpuff"), -1);
  WriteLibrary(FarmLibrary());
  m_pEffects->LoadParticleLibrary(kParticleLibraryPath);
  EXPECT_EQ(m_pEffects->FindEffectType("haypuff"), -1);
  EXPECT_EQ(m_pEffects->FindEffectType("haypuff"), -1);
  EXPECT_EQ(m_pEffects->FindEffectType("strawpuff"), -1);
  EXPECT_EQ(m_pEffects->FindEffectType("dustpuff"), 0);
  std::vector<std::string> aEffectTypes;
  // Keeps only the lines about effect types, so that other warnings do not disturb the comparison.
  for (const std::string& rLine : oLog.Lines(TUtil::LogType_Warning))
    if (rLine.find("effect type") != std::string::npos) aEffectTypes.push_back(rLine);
  // Four failed requests give two lines, in the order the names were first asked for.
  EXPECT_EQ(aEffectTypes, (std::vector<std::string>{"missing effect type 'strawpuff'\n", "missing effect type 'haypuff'\n"}));
}

TEST_F(ParticleLibrary, ADamagedLibraryLoadsNothingAndSaysWhy)
{
  // Each case breaks one thing in a sound library and names a piece of the log line expected.
  // Cases that look alike meet different checks: 200 types are over the limit, while 9 are within
  // it but more than the 3 in the file. Indexes are set just past the end, such as material 2 of
  // two, or emitters 2 and 3 where only 0 to 2 exist.
  const struct
  {
    const char* szName;
    std::function<void(fixtures::ParticleLibraryDesc&)> fnDamage;
    const char* szLine;
  } aCases[] = {
      {"version 1, 0, 0, 2", [](fixtures::ParticleLibraryDesc& d) { d.auiHeader[3] = 2; }, "version"},
      {"materials past the file", [](fixtures::ParticleLibraryDesc& d) { d.iNumMaterials = 40; }, "material count"},
      {"too many types", [](fixtures::ParticleLibraryDesc& d) { d.iNumTypes = 200; }, "type or emitter count"},
      {"types past the file", [](fixtures::ParticleLibraryDesc& d) { d.iNumTypes = 9; }, "past the file"},
      {"65 materials", [](fixtures::ParticleLibraryDesc& d) { d.aMaterials.resize(AParticleLibrary::MAX_MATERIALS + 1, d.aMaterials[0]); },
       "material count"},
      // 64 types of 8 emitters and the one of dust's: 513 emitters.
      {"more than 512 emitters",
       [](fixtures::ParticleLibraryDesc& d) {
         // The smoke type is filled to eight emitters first, so that the copies made by the next
         // line have eight as well.
         d.aTypes[2].aEmitters.resize(AParticleLibrary::MAX_EMITTERS_PER_TYPE, d.aTypes[2].aEmitters[0]);
         // The smoke stays at index 2 and 63 copies follow it, which makes the 64 full types.
         d.aTypes.resize(66, d.aTypes[2]);
       },
       "type or emitter count"},
      {"9 emitters of a type",
       [](fixtures::ParticleLibraryDesc& d) { d.aTypes[2].aEmitters.resize(AParticleLibrary::MAX_EMITTERS_PER_TYPE + 1, d.aTypes[2].aEmitters[0]); },
       "emitters are out of range"},
      {"an unknown blend", [](fixtures::ParticleLibraryDesc& d) { d.aMaterials[0].iBlend = 2; }, "blend"},
      {"no such material", [](fixtures::ParticleLibraryDesc& d) { d.aTypes[1].iMaterial = 2; }, "no material"},
      {"emitters out of range", [](fixtures::ParticleLibraryDesc& d) { d.aTypes[2].iFirstEmitter = 2; }, "emitters are out of range"},
      {"a particle that never lives", [](fixtures::ParticleLibraryDesc& d) { d.aTypes[0].aEmitters[0].fLife = 0.0f; }, "emitter is out of range"},
      {"an unknown motion", [](fixtures::ParticleLibraryDesc& d) { d.aTypes[2].aEmitters[0].iMotion = 99; }, "emitter is out of range"},
      {"an unknown kind", [](fixtures::ParticleLibraryDesc& d) { d.aTypes[0].iKind = 5; }, "unknown kind"},
      {"a type without a name", [](fixtures::ParticleLibraryDesc& d) { d.aTypes[0].oName.clear(); }, "type name"},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    // A fresh description for each case, so that damage does not add up.
    fixtures::ParticleLibraryDesc oLibrary = FarmLibrary();
    rCase.fnDamage(oLibrary);
    WriteLibrary(oLibrary);
    // Without this, a line logged by an earlier case could satisfy the checks below.
    m_pLog->Clear();
    m_pEffects->LoadParticleLibrary(kParticleLibraryPath);
    // The dust type is looked for even where another type was damaged: one bad part refuses the
    // whole library. The library object itself remains and reports counts of 0.
    EXPECT_EQ(m_pEffects->FindEffectType("dustpuff"), -1);
    EXPECT_EQ(g_pParticleLibrary->GetNumEffectTypes(), 0);
    EXPECT_EQ(g_pParticleLibrary->GetNumMaterials(), 0);
    EXPECT_TRUE(m_pLog->Saw("AParticleLibrary: "));
    EXPECT_TRUE(m_pLog->Saw(rCase.szLine));
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Creating and stopping effects happens in the locator manager's OnUpdate, not when a flag is
// changed, so each change of a flag is followed by an update before it is checked.
TEST_F(ParticleLibrary, LocatorsShowTheirEffectsWhileTheirFlagIsSet)
{
  WriteLibrary(FarmLibrary());
  m_pEffects->LoadParticleLibrary(kParticleLibraryPath);
  fixtures::ParticleLocatorDesc oChimney{"smoke", {4.0f, -6.0f, 2.0f}};
  // The last value is the flags: 0 starts this locator disabled.
  fixtures::ParticleLocatorDesc oOff{"shadow", {1.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 1.0f, 0};
  fixtures::ParticleLocatorDesc oUnknown{"nosuch"};
  fixtures::WriteBytes("data/Particles/LocatorLists/barn", fixtures::WriteParticleLocators({oChimney, oOff, oUnknown}));
  m_pEffects->LoadEffectLocators("barn");
  ASSERT_EQ(m_pLocators->GetNumLocators(), 3);
  EXPECT_EQ(m_pLocators->GetLocator(0).m_iEffectType, m_pEffects->FindEffectType("smoke"));
  // A locator of an unknown type is kept with type -1, so the positions of the others in the list
  // do not shift.
  EXPECT_EQ(m_pLocators->GetLocator(2).m_iEffectType, -1);

  m_pLocators->OnUpdate(0.1f);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 1) << "only the enabled locator of a known type";
  AParticleEffect* pSmoke = m_pLocators->GetLocator(0).m_pEffect;
  ASSERT_NE(pSmoke, nullptr);
  EXPECT_EQ(pSmoke->GetWorldMatrix().GetTranslation().y, -6.0f);
  m_pLocators->GetLocator(1).m_uiFlags |= AParticleEffectLocatorManager::LOCATOR_FLAG_ENABLED;
  m_pLocators->OnUpdate(0.1f);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 2);

  // Cleared: the smoke stops and dies out.
  m_pLocators->GetLocator(0).m_uiFlags &= TUINT8(~AParticleEffectLocatorManager::LOCATOR_FLAG_ENABLED);
  m_pLocators->OnUpdate(0.1f);
  // The locator lets go of its effect at once, while the effect lives on in the manager until its
  // particles have died.
  EXPECT_EQ(m_pLocators->GetLocator(0).m_pEffect, nullptr);
  // 40 steps of 0.1 make 4 s, longer than the 2 s that the longest-lived smoke particle lasts.
  for (int i = 0; i < 40; i++) m_pEffects->OnUpdate(0.1f);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 1);

  // A damaged list adds nothing; the reset removes the locators and their
  // effects.
  fixtures::WriteBytes("data/Particles/LocatorLists/damaged", fixtures::WriteParticleLocators({oChimney}, 5));
  m_pLog->Clear();
  // The file claims 5 locators but holds one. The count is checked before anything is added, so
  // the three loaded earlier stay as they were.
  EXPECT_FALSE(m_pLocators->LoadLocators("damaged"));
  EXPECT_TRUE(m_pLog->Saw("count is out of range"));
  EXPECT_EQ(m_pLocators->GetNumLocators(), 3);
  m_pEffects->ClearLocatorList();
  EXPECT_EQ(m_pLocators->GetNumLocators(), 0);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// The lists loaded together hold 64 locators: a list that would pass them is
// refused whole, one that fills them is taken.
TEST_F(ParticleLibrary, LocatorListsHoldSixtyFourLocatorsInAll)
{
  const fixtures::ParticleLocatorDesc oSmoke{"smoke"};
  // Each file is named after its count, giving list60, list5 and list4.
  for (int iCount : {60, 5, 4})
    fixtures::WriteBytes("data/Particles/LocatorLists/list" + std::to_string(iCount),
                         fixtures::WriteParticleLocators(std::vector<fixtures::ParticleLocatorDesc>(size_t(iCount), oSmoke)));
  ASSERT_TRUE(m_pLocators->LoadLocators("list60"));
  m_pLog->Clear();
  // 60 + 5 = 65 is one over the limit, and none of the five is taken.
  EXPECT_FALSE(m_pLocators->LoadLocators("list5"));
  EXPECT_TRUE(m_pLog->Saw("count is out of range"));
  EXPECT_EQ(m_pLocators->GetNumLocators(), 60);
  // 60 + 4 = 64 fills the limit exactly, which also shows that the refused list used up no room.
  EXPECT_TRUE(m_pLocators->LoadLocators("list4"));
  EXPECT_EQ(m_pLocators->GetNumLocators(), AParticleEffectLocatorManager::MAX_LOCATORS);
  m_pEffects->ClearLocatorList();
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// A splash number leads to an effect type looked up by name, so a splash can fail in two ways: the
// number is not a known one, or the library lacks its type. Both must leave no effect behind.
TEST_F(ParticleLibrary, ASplashOfAKnownTypeIsItsEffectAndAnUnknownTypeMakesNothing)
{
  fixtures::ParticleLibraryDesc oLibrary = FarmLibrary();
  // Only the water splash is added to the library; the milk splash is left out on purpose.
  oLibrary.aTypes.push_back(fixtures::ParticleTypeDesc{"splash_water"});
  oLibrary.aTypes.back().aEmitters.push_back(fixtures::ParticleEmitterDesc{1, 0, 12.0f, 0.4f});
  WriteLibrary(oLibrary);
  m_pEffects->LoadParticleLibrary(kParticleLibraryPath);
  ASplashManager oSplashes;
  const TVector4 vPoint(2, 1, 3, 1), vUp(0, -1, 0, 0);
  m_pEffects->CreateSplash(vPoint, vUp, 1.0f, 7);
  m_pEffects->CreateSplash(vPoint, vUp, 1.0f, -1);
  m_pEffects->CreateSplash(vPoint, vUp, 0.9f, ASplashManager::SPLASH_MILK);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0) << "no such splash, and no milk splash in this library";
  m_pEffects->CreateSplash(vPoint, vUp, 2.0f, ASplashManager::SPLASH_WATER);
  // Stops the test here if there is no effect, as the head of the list is used next.
  ASSERT_EQ(m_pEffects->GetNumEffects(), 1);
  AParticleEffect* pSplash = m_pEffects->GetEffects().Head();
  EXPECT_EQ(pSplash->GetType(), m_pEffects->FindEffectType("splash_water"));
  // The length of the matrix's first axis is its scale, which must equal the size of 2.0 passed
  // in.
  EXPECT_NEAR(pSplash->GetModelInstance()->GetMatrix().AsBasisVector3(0).Magnitude(), 2.0f, 1e-5f) << "scaled by its size";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace

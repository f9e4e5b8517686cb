// The asset files and the asset packs: slots, streamed loads, the act and
// night variants of pack names, and the order in which a pack's keys are
// created and destroyed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ALoadScreen.h"
#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Game/Assets/AssetTestSupport.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AAssetStreamer.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "FX/AParticleEffectLocatorManager.h"
#include "Fixtures/ParticleWriter.h"
#include "FX/AParticleEffectManager.h"
#include "Fixtures/AmbientSoundWriter.h"
#include "Fixtures/AnimationWriter.h"
#include "GUI/ASubtitleManager.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/ASimPersistData.h"
#include "Physics/AVehicleSkidManager.h"
#include "Win32/Win32Layer.h"
#include "Player/APlayerProfileManager.h"
#include "Sound/AAmbientSoundManager.h"
#include "support/TRecordingSound.h"
#include "Sound/AVoiceOverStreamer.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace assettest;
using fixtures::PropertyBlock;
using fixtures::PropertyValue;

namespace {

// A keyframe library of one key under the symbol.
void AddKeyLibrary(fixtures::KVZWriter& a_rWriter, const std::string& a_rSymbol, const std::string& a_rName)
{
  // Each library gets a section of its own, so several can go into one writer. The symbol is bound
  // to the header position that fixtures::AddKeyLibrary reports, because the header need not sit
  // at the start of the section.
  auto& rSection = a_rWriter.AddSection();
  fixtures::KeyLibrary oLibrary{a_rName, {{0.0f, 0.0f, 0.0f}}, {TQuaternion::IDENTITY}, {1.0f}};
  a_rWriter.AddSymbol(a_rSymbol, rSection, fixtures::AddKeyLibrary(rSection, oLibrary).uiHeader);
}

// One 4 by 4 DXT1 texture per name, in the order given. The images are all made alike, so only the
// names tell the entries apart.
std::vector<fixtures::LibraryTexture> AssetLoaderTextures(const std::vector<std::string>& a_rNames)
{
  std::vector<fixtures::LibraryTexture> oTextures;
  for (const std::string& rName : a_rNames) oTextures.push_back({rName, fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)});
  return oTextures;
}

// Builds the managers that a pack's keys reach and watches them from outside. None of them is
// handed to the loader, which has to find them by itself, so they must exist before a test calls
// it. WritePack makes small packs told apart by their subtitle name; Snapshot and RecordUpdates
// turn the managers' state into a list of changes whose order can be compared.
class AssetLoader : public AssetTest
{
protected:
  void SetUp() override
  {
    AssetTest::SetUp();
    m_pParticles = new AParticleEffectManager;
    m_pNetworks = new AInteriorNetworkManager;
    m_pSound = new testsupport::TRecordingSound;
    m_pAmbient = new AAmbientSoundManager;
    m_pVoiceOver = new AVoiceOverStreamer;
    m_pLocators = new AParticleEffectLocatorManager;
    m_pSkids = new AVehicleSkidManager;
    m_pSubtitles = new ASubtitleManager;
    m_pObjects = new AAnimatableObjectManager;
    m_pProfiles = new APlayerProfileManager;
    m_pBikes = new ABikeManager;
    m_pPersistData = new ASimPersistData;
    m_pQuickSave = new AHackedQuickSave;
    testsupport::TGameServices::Set();
  }

  void TearDown() override
  {
    // The undoing starts with what reaches into this fixture from outside, before the managers are
    // deleted.
    testsupport::TGameServices::Clear();
    // RecordUpdates gave the clock a pointer to this fixture, and its callback reads the managers.
    // The source has to go before they are deleted, or a later clock read would use freed objects.
    Win32Layer::SetPerformanceCounterSource(nullptr, 0, nullptr);
    // The load screen is a global, so the loading state that RecordUpdates switched on would
    // otherwise carry over into the next test.
    g_oLoadScreen.SetLoadingState(TFALSE, TFALSE);
    DestroyManagers();
    delete m_pParticles;
    delete m_pNetworks;
    delete m_pSound;
    delete m_pAmbient;
    delete m_pVoiceOver;
    delete m_pLocators;
    delete m_pSkids;
    delete m_pSubtitles;
    delete m_pObjects;
    delete m_pProfiles;
    delete m_pBikes;
    delete m_pPersistData;
    delete m_pQuickSave;
    AssetTest::TearDown();
  }

  // A pack that names one subtitle file (to tell packs apart).
  static void WritePack(const std::string& a_rPath, const std::string& a_rSubs, const std::string& a_rModelLib = "")
  {
    PropertyBlock oMain;
    oMain.Add("Subs", PropertyValue::String(a_rSubs));
    // An empty path leaves the key out altogether instead of writing an empty string. The test
    // that destroys a pack without "modellib" depends on this.
    if (!a_rModelLib.empty()) oMain.Add("modellib", PropertyValue::String(a_rModelLib));
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    oWriter.AddSymbol("Main", rSection, fixtures::AddPropertyTree(rSection, oMain));
    WriteFile(a_rPath, oWriter);
  }

  // The state of every manager a pack's keys reach, one entry per key.
  std::map<std::string, std::string> Snapshot() const
  {
    // Every state is reduced to a string, so two snapshots can be compared key by key. Where the
    // entry is a count, exchanging one library for another between two updates would not show.
    // "VOStream" joins the file name and the slot's state, so a change of either one shows. "skid"
    // is no key of the packs written here, but a state that changes along with them.
    return {
        {"ParticleLibrary", m_pParticles->GetParticleLibraryName().GetString()},
        {"matlib", std::to_string(m_pMatLibs->GetNumLoadedLibraries())},
        {"keylib", std::to_string(m_pKeyLibs->GetNumLibraries())},
        {"AnimObjTypes", TypeNames()},
        {"AInteriorNetwork", m_pNetworks->GetNetwork() ? m_pNetworks->GetNetwork()->GetName().GetString() : ""},
        {"soundbanks", std::to_string(m_pSound->GetManager().GetNumSoundBanks())},
        {"ambientsoundbanks", m_pAmbient->IsLoaded() ? "loaded" : ""},
        {"VOStream", std::string(m_pVoiceOver->GetCurrentSlot().m_szFileName) + " " + std::to_string(m_pVoiceOver->GetCurrentSlot().m_iState)},
        {"ParticleEffectLocators", std::to_string(m_pLocators->GetNumLists())},
        {"skid", m_pSkids->GetTexture() ? "texture" : ""},
        {"Subs", m_pSubtitles->GetFileName().GetString()},
    };
  }

  // The names of the loaded animatable-object types, in order.
  std::string TypeNames() const
  {
    std::string oNames;
    // A space follows each name, the last one too, so two types read "cowtype playertype " and no
    // types give an empty string.
    for (auto it = m_pObjects->GetTypes().Begin(); it != m_pObjects->GetTypes().End(); ++it) oNames += std::string(it->GetName().GetString()) + " ";
    return oNames;
  }

  // Records, at every update of the load screen, which states changed
  // since the one before (the load screen reads the clock once per update).
  void RecordUpdates()
  {
    // The starting state is taken before the clock is replaced, so the first update reports only
    // what has changed since this call. Whatever was loaded earlier does not count.
    m_oLastSnapshot = Snapshot();
    m_oChanges.clear();
    g_oLoadScreen.SetLoadingState(TTRUE, TFALSE);
    // The callback is a plain function pointer and a lambda with captures would not convert to
    // one, so the fixture travels as the void pointer. The fixture must therefore outlive the
    // source, which TearDown removes. The clock returns 0 at every read, so time stands still
    // while recording.
    Win32Layer::SetPerformanceCounterSource(
        [](void* a_pTest) -> LONGLONG {
          AssetLoader* pTest = static_cast<AssetLoader*>(a_pTest);
          const std::map<std::string, std::string> oNow = pTest->Snapshot();
          std::string oChanged;
          // Keys that changed within the same interval are joined by "+" in the order of the map,
          // where capitals sort before small letters. A new subtitle file and a new skid texture
          // thus give "Subs+skid", whichever of the two came first.
          for (const auto& rEntry : oNow)
            if (pTest->m_oLastSnapshot[rEntry.first] != rEntry.second) oChanged += (oChanged.empty() ? "" : "+") + rEntry.first;
          // An update without a change adds nothing, so the list gives the order of the changes
          // and not the number of updates.
          if (!oChanged.empty()) pTest->m_oChanges.push_back(oChanged);
          // The state just seen becomes the next baseline, so a change is reported once and not
          // again at every later update.
          pTest->m_oLastSnapshot = oNow;
          return 0;
        },
        1000, this);
  }

  // Owned by the fixture: created in SetUp and deleted in TearDown after DestroyManagers.
  AParticleEffectManager* m_pParticles = nullptr;
  AInteriorNetworkManager* m_pNetworks = nullptr;
  testsupport::TRecordingSound* m_pSound = nullptr;
  AAmbientSoundManager* m_pAmbient = nullptr;
  AVoiceOverStreamer* m_pVoiceOver = nullptr;
  AParticleEffectLocatorManager* m_pLocators = nullptr;
  AVehicleSkidManager* m_pSkids = nullptr;
  ASubtitleManager* m_pSubtitles = nullptr;
  AAnimatableObjectManager* m_pObjects = nullptr;
  APlayerProfileManager* m_pProfiles = nullptr;
  ABikeManager* m_pBikes = nullptr;
  ASimPersistData* m_pPersistData = nullptr;
  AHackedQuickSave* m_pQuickSave = nullptr;
  // The state at the previous clock read, or at the call of RecordUpdates when there has been
  // none.
  std::map<std::string, std::string> m_oLastSnapshot;
  // One entry per update that saw a change, oldest first. A change made after the last update
  // never gets here.
  std::vector<std::string> m_oChanges;
};

}  // namespace

// The library slot goes from empty to filled, refilled and emptied by a failed load. The streamed
// loads then use other slots, so their different behaviour on failure can be seen separately.
TEST_F(AssetLoader, SlotsLoadReuseAndClose)
{
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  // The library name and the symbol name are joined by an underscore: a lookup of "cooking" and
  // "AllRecipes" finds "cooking_AllRecipes", as the comparison with the file's own lookup
  // confirms.
  oWriter.AddSymbol("cooking_AllRecipes", rSection, rSection.Put<uint32_t>(7));
  WriteFile("Data/lib_cooking.kvz", oWriter);

  EXPECT_EQ(AAssetLoader::GetSymbolAddress("cooking", "AllRecipes", AAssetType_Library), nullptr) << "an empty slot";
  ASSERT_TRUE(AAssetLoader::Load("Data/lib_cooking.kvz", AAssetType_Library, TFALSE));
  TKVZ* pFile = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  ASSERT_NE(pFile, nullptr);
  void* pRecipes = AAssetLoader::GetSymbolAddress("cooking", "AllRecipes", AAssetType_Library);
  ASSERT_NE(pRecipes, nullptr);
  EXPECT_EQ(pRecipes, pFile->GetSymbolAddress("cooking_AllRecipes"));
  // A library name of 300 characters must simply find nothing, without raising an assertion.
  EXPECT_EQ(AAssetLoader::GetSymbolAddress(std::string(300, 'x').c_str(), "AllRecipes", AAssetType_Library), nullptr);

  // Loading into the occupied slot reuses its resource file.
  ASSERT_TRUE(AAssetLoader::Load("Data/lib_cooking.kvz", AAssetType_Library, TFALSE));
  // The same object is compared, not its contents: a pointer to the slot's file stays good across
  // a reload that succeeds.
  EXPECT_EQ(AAssetLoader::GetAssetKVZ(AAssetType_Library), pFile);
  // A file that cannot be read empties the slot.
  EXPECT_FALSE(AAssetLoader::Load("Data/missing.kvz", AAssetType_Library, TFALSE));
  // A direct load that fails leaves no file in the slot, whereas the streamed failure below leaves
  // one without symbols. Callers therefore cannot take a filled slot as proof of a successful
  // load.
  EXPECT_EQ(AAssetLoader::GetAssetKVZ(AAssetType_Library), nullptr);

  // Streamed: the result is the read's; a failed read leaves an empty file.
  CreateStreamer();
  EXPECT_TRUE(AAssetLoader::Load("Data/lib_cooking.kvz", AAssetType_Startup, TTRUE));
  EXPECT_NE(AAssetLoader::GetSymbolAddress("cooking", "AllRecipes", AAssetType_Startup), nullptr);
  EXPECT_FALSE(AAssetLoader::Load("Data/missing.kvz", AAssetType_WaveBank, TTRUE));
  ASSERT_NE(AAssetLoader::GetAssetKVZ(AAssetType_WaveBank), nullptr);
  EXPECT_EQ(AAssetLoader::GetSymbolAddress("cooking", "AllRecipes", AAssetType_WaveBank), nullptr);
  // The test never updates the streamer itself, so a streamed Load has to see its jobs through
  // before it returns.
  EXPECT_FALSE(m_pStreamer->HasActiveJobs());
  // 5 + 60 + 4 = 69 characters, past the 63 that a loader job accepts.
  const std::string oLong = "Data/" + std::string(60, 'y') + ".kvz";
  EXPECT_FALSE(AAssetLoader::Load(oLong.c_str(), AAssetType_WaveBank, TTRUE)) << "a name too long for the loader thread";

  AAssetLoader::CloseAll();
  // The loop covers every slot, among them the startup slot with its good file and the wave bank
  // slot after its failed reads.
  for (TINT32 i = 0; i < AAssetType_NUMOF; i++) EXPECT_EQ(AAssetLoader::GetAssetKVZ(AAssetType(i)), nullptr);
  EXPECT_EQ(Asserts().Count(), 0);
}

// The subtitle name shows which variant of a pack was chosen. The remembered act must follow the
// pack that was created, not the act that is current later.
TEST_F(AssetLoader, MainGameActsAndTheNightBarn)
{
  WritePack("Data/lib_maingame.kvz", "plain");
  WritePack("Data/lib_maingame_a3.kvz", "act3");

  // Acts 0 and 1 both take the plain pack, and -1 reports that no act variant is in use.
  for (TINT32 iAct : {0, 1})
  {
    m_pPersistData->SetAct(iAct);
    ASSERT_TRUE(AAssetLoader::CreateAssetsFromLibrary("lib_maingame"));
    EXPECT_STREQ(m_pSubtitles->GetFileName().GetString(), "plain");
    EXPECT_EQ(AAssetLoader::GetMainGameAct(), -1);
  }

  // With act 3 the name "lib_maingame" leads to "lib_maingame_a3", for loading as well as for
  // creating. The caller passes the same name as before.
  m_pPersistData->SetAct(3);
  ASSERT_TRUE(AAssetLoader::LoadAssetPackOfLibrary("lib_maingame", TFALSE));
  ASSERT_TRUE(AAssetLoader::CreateAssetsFromLibrary("lib_maingame"));
  EXPECT_STREQ(m_pSubtitles->GetFileName().GetString(), "act3");
  EXPECT_EQ(AAssetLoader::GetMainGameAct(), 3);

  // The act changed meanwhile: the pack destroyed is still act 3's.
  m_pPersistData->SetAct(4);
  // With the plain file gone and no file for act 4 ever written, only the act 3 pack can still be
  // read. Destroying succeeds only if the loader goes by the act it remembered.
  std::remove("Data/lib_maingame.kvz");
  ASSERT_TRUE(AAssetLoader::DestroyAssetPackOfLibrary("lib_maingame"));
  EXPECT_STREQ(m_pSubtitles->GetFileName().GetString(), "");
  EXPECT_EQ(AAssetLoader::GetMainGameAct(), -1);

  // The barn at night, in the caller's letter case.
  WritePack("Data/abarnexploreminigamestate-n.kvz", "night");
  WritePack("Data/abarnexploreminigamestate.kvz", "day");
  // Day phase 4 selects the pack with "-n" at the end of its name, and phase 3 below goes back to
  // the plain one. Both files exist, so the choice comes from the phase and not from a missing
  // file.
  m_pQuickSave->SetDayPhase(4);
  ASSERT_TRUE(AAssetLoader::CreateAssetsFromLibrary("abarnexploreminigamestate"));
  EXPECT_STREQ(m_pSubtitles->GetFileName().GetString(), "night");
  m_pQuickSave->SetDayPhase(3);
  // The day pack is created without destroying the night pack first, and its subtitle name
  // replaces the old one.
  ASSERT_TRUE(AAssetLoader::CreateAssetsFromLibrary("abarnexploreminigamestate"));
  EXPECT_STREQ(m_pSubtitles->GetFileName().GetString(), "day");
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(AssetLoader, DestroyingAPackClosesTheLibrarySlot)
{
  fixtures::KVZWriter oModels;
  oModels.AddSymbol("Nothing", oModels.AddSection(), 0);
  // Gives the section some content, so that the symbol at offset 0 has data to point at.
  oModels.GetSection(0).Put<uint32_t>(0);
  WriteFile("Data/lib_models.kvz", oModels);
  WritePack("Data/lib_a.kvz", "a", "Data/lib_models.kvz");
  WritePack("Data/lib_b.kvz", "b");

  ASSERT_TRUE(AAssetLoader::LoadAssetPackOfLibrary("lib_a", TFALSE));
  // The slot is filled by loading the pack, before any of its assets are created.
  EXPECT_NE(AAssetLoader::GetAssetKVZ(AAssetType_Library), nullptr);
  // A pack without "modellib" still closes the slot.
  ASSERT_TRUE(AAssetLoader::DestroyAssetPackOfLibrary("lib_b"));
  EXPECT_EQ(AAssetLoader::GetAssetKVZ(AAssetType_Library), nullptr);

  // An unreadable pack: false, and the slot stays open.
  ASSERT_TRUE(AAssetLoader::LoadAssetPackOfLibrary("lib_a", TFALSE));
  // Forgets the earlier messages, so the count below belongs to the failed destroy alone.
  m_pLog->Clear();
  EXPECT_FALSE(AAssetLoader::DestroyAssetPackOfLibrary("lib_none"));
  EXPECT_EQ(m_pLog->Count("cannot be read"), 1);
  // A pack that cannot be read must leave things as they were: the slot may be closed only after
  // the read has succeeded.
  EXPECT_NE(AAssetLoader::GetAssetKVZ(AAssetType_Library), nullptr);
  EXPECT_FALSE(AAssetLoader::CreateAssetsFromLibrary("lib_none"));
  EXPECT_FALSE(AAssetLoader::LoadAssetPackOfLibrary("lib_none", TFALSE));
  EXPECT_EQ(Asserts().Count(), 0);
}

// Creates and destroys a pack that uses nearly every key, and compares the order in which the
// managers change with the order the loader must keep.
TEST_F(AssetLoader, KeysAreCreatedInOrderWithLoadScreenUpdates)
{
  // The library's models file holds the packed keyframe libraries.
  fixtures::KVZWriter oModels;
  // A pack lists keyframe libraries by their short names: "cow" under "keylib" stands for the
  // symbol "cow_keylib" in the models file, and "player_m" for "player_m_keylib".
  AddKeyLibrary(oModels, "cow_keylib", "Cow");
  AddKeyLibrary(oModels, "player_m_keylib", "PlayerM");
  WriteFile("Data/lib_farm_models.kvz", oModels);
  WriteLibrary("data/matlibs/farm.mlq", AssetLoaderTextures({"Particles\\tyretrack.tga"}));
  // No key of the pack names this library. The loader picks it from the player's gender and
  // costume, here 0 and 1.
  WriteLibrary("data/matlibs/pmangus.mlq", AssetLoaderTextures({"player.tga"}));
  // The pack's type library and the player's type file, over one model.
  WriteModel("data/models/cow.kvz", animtest::TestModel());
  PropertyBlock oCowType;
  oCowType.Add("AnimatableObjectType", PropertyValue::Block(PropertyBlock().Add("Model", PropertyValue::String("cow"))));
  // The same block is used in two shapes: as a named entry in the pack's type library here, and as
  // the whole content of the player's type file below.
  WriteProperties("data/modeltypes/libs/lib_farm.kvz", PropertyBlock().Add("cowtype", PropertyValue::Block(oCowType)));
  WriteProperties("data/modeltypes/playertype.kvz", oCowType);

  PropertyBlock oMale;
  oMale.Add("keylib", PropertyValue::Strings({"player_m"}));
  oMale.Add("AnimObjTypes", PropertyValue::Strings({"playertype"}));
  PropertyBlock oPlayer;
  oPlayer.Add("male", PropertyValue::Block(oMale));
  // The keys are added in exactly the reverse of the expected creation order, from "Subs" up to
  // "modellib". A loader that followed the order of the file would fail the comparison.
  PropertyBlock oMain;
  oMain.Add("Subs", PropertyValue::String("farm"));
  oMain.Add("ParticleEffectLocators", PropertyValue::Strings({"farm_locs"}));
  WriteFile("data/Particles/LocatorLists/farm_locs", fixtures::WriteParticleLocators({fixtures::ParticleLocatorDesc{"smoke"}}));
  oMain.Add("VOStream", PropertyValue::String("vo_farm"));
  oMain.Add("playercharacter", PropertyValue::Block(oPlayer));
  // The first bank is never written. The second must still load, and the missing one must not
  // raise an assertion.
  oMain.Add("ambientsoundbanks", PropertyValue::Strings({"Data/Sound/nothere.kvz", "Data/Sound/birds.kvz"}));
  fixtures::WriteAmbientSoundFile("Data/Sound/birds.kvz", {fixtures::AmbientSoundDesc{}});
  oMain.Add("soundbanks", PropertyValue::Strings({"farm_sfx"}));
  // The pack gives only "farm_sfx"; the file itself carries the prefix "soundbank_".
  WriteFile("Data/Sound/soundbank_farm_sfx.kvz", fixtures::SoundBankWriter::WriteSoundBank("farm_sfx", {fixtures::SoundDef::Simple(3, "testcues", 0)}));
  oMain.Add("AInteriorNetwork", PropertyValue::Strings({"barn_net"}));
  oMain.Add("AnimObjTypes", PropertyValue::Strings({"cowtype"}));
  oMain.Add("keylib", PropertyValue::Strings({"cow"}));
  oMain.Add("matlib", PropertyValue::Strings({"farm"}));
  oMain.Add("ParticleLibrary", PropertyValue::String("farmfx"));
  oMain.Add("modellib", PropertyValue::String("Data/lib_farm_models.kvz"));
  WriteProperties("Data/lib_farm.kvz", oMain);

  // Gender 0 selects the "male" block of "playercharacter".
  m_pProfiles->SetMainGender(0);
  m_pProfiles->SetMainCostume(1);
  CreateStreamer();
  ASSERT_TRUE(AAssetLoader::LoadAssetPackOfLibrary("lib_farm", TTRUE));
  ASSERT_NE(AAssetLoader::GetAssetKVZ(AAssetType_Library), nullptr);
  // Recording starts after the pack's files are loaded, so the list holds only what creating the
  // assets changes.
  RecordUpdates();
  ASSERT_TRUE(AAssetLoader::CreateAssetsFromLibrary("lib_farm"));
  // The player character takes its material library, keyframe library and
  // type, each with an update; the skid marks' texture has no update of its
  // own.
  EXPECT_EQ(m_oChanges, (std::vector<std::string>{"ParticleLibrary", "matlib", "keylib", "AnimObjTypes", "AInteriorNetwork", "soundbanks",
                                                   "ambientsoundbanks", "matlib", "keylib", "AnimObjTypes", "VOStream",
                                                   "ParticleEffectLocators", "Subs+skid"}));
  EXPECT_EQ(AAssetLoader::GetPlayerCostume(), 1);
  EXPECT_NE(m_pMatLibs->GetLibrary(TPString8("pmangus")), nullptr);
  EXPECT_NE(m_pKeyLibs->GetLibrary(TPString8("cow")), nullptr);
  EXPECT_EQ(TypeNames(), "cowtype playertype ");

  // Starts again from the fully loaded state. Both groups of types, keyframe library and material
  // library go in the reverse of their creation, types first. The interior network and the effect
  // locators are missing from the list because no update sees them change.
  RecordUpdates();
  ASSERT_TRUE(AAssetLoader::DestroyAssetPackOfLibrary("lib_farm"));
  // The skid marks and the bike go before the pack is read, without an
  // update of their own.
  EXPECT_EQ(m_oChanges, (std::vector<std::string>{"AnimObjTypes+skid", "keylib", "matlib", "soundbanks", "ambientsoundbanks",
                                                   "AnimObjTypes", "keylib", "matlib", "ParticleLibrary", "VOStream", "Subs"}));
  EXPECT_EQ(AAssetLoader::GetPlayerCostume(), -1);
  EXPECT_EQ(AAssetLoader::GetAssetKVZ(AAssetType_Library), nullptr);
  EXPECT_EQ(m_pMatLibs->GetNumLoadedLibraries(), 0);
  EXPECT_EQ(TypeNames(), "");
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(AssetLoader, PlayerCharacterOfAnUnknownGender)
{
  PropertyBlock oPlayer;
  // The empty block names no keyframe library and no types, which leaves the material library
  // chosen by gender and costume as the only thing to count.
  oPlayer.Add("male", PropertyValue::Block(PropertyBlock()));
  PropertyBlock oMain;
  oMain.Add("playercharacter", PropertyValue::Block(oPlayer));
  WriteProperties("Data/lib_player.kvz", oMain);
  WriteLibrary("data/matlibs/pmangus.mlq", AssetLoaderTextures({"player.tga"}));
  // The pack's type library and the player's type file, over one model.
  WriteModel("data/models/cow.kvz", animtest::TestModel());
  PropertyBlock oCowType;
  oCowType.Add("AnimatableObjectType", PropertyValue::Block(PropertyBlock().Add("Model", PropertyValue::String("cow"))));
  WriteProperties("data/modeltypes/libs/lib_farm.kvz", PropertyBlock().Add("cowtype", PropertyValue::Block(oCowType)));
  WriteProperties("data/modeltypes/playertype.kvz", oCowType);

  m_pProfiles->SetMainGender(2);
  m_pProfiles->SetMainCostume(1);
  // Gender 2 has no block in the pack. Creating still succeeds, but no player is loaded and the
  // costume stays at -1.
  ASSERT_TRUE(AAssetLoader::CreateAssetsFromLibrary("lib_player"));
  EXPECT_EQ(AAssetLoader::GetPlayerCostume(), -1);
  EXPECT_EQ(m_pMatLibs->GetNumLoadedLibraries(), 0);

  m_pProfiles->SetMainGender(0);
  ASSERT_TRUE(AAssetLoader::CreateAssetsFromLibrary("lib_player"));
  EXPECT_EQ(AAssetLoader::GetPlayerCostume(), 1);
  EXPECT_EQ(m_pMatLibs->GetRefCount(TPString8("pmangus")), 1);
  // The character is unloaded by hand first, so destroying the pack meets a player who is already
  // gone. The count must end at 0 without an assertion from a second release.
  AAssetLoader::UnloadPlayerCharacter(TNULL);
  ASSERT_TRUE(AAssetLoader::DestroyAssetPackOfLibrary("lib_player"));
  EXPECT_EQ(AAssetLoader::GetPlayerCostume(), -1);
  EXPECT_EQ(m_pMatLibs->GetRefCount(TPString8("pmangus")), 0);
  EXPECT_EQ(Asserts().Count(), 0);
}

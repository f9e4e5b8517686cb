// Wave banks and sound banks: the description file, loads and unloads,
// localised folders, sound definitions, tracks, weights and bad banks.
#include "Game/Sound/SoundTestSupport.h"

#include <cmath>

#include "AMemory.h"
#include "FMOD/FMODLayer.h"
#include "Locale/ALocaleManager.h"
#include "support/THeapInfo.h"

using namespace soundtest;
using fixtures::SoundDef;
using fixtures::SoundWaveBank;

namespace {

// Writes wave bank descriptions, sample files and sound banks, lets a sound manager read them, and
// checks what it then holds, logs, asserts and asks of FMOD. The descriptions must be written
// before the manager is made, and a change to them needs a new manager. A sound bank takes one
// load of a wave bank for every sample that uses it, and its unload gives them back, so many tests
// follow that reference count. Tests that provoke assertions put the number in m_iExpectedAsserts.
class SoundBanks : public SoundTest
{
};

}  // namespace

TEST_F(SoundBanks, TheDescriptionMakesEachBankOnceFromItsWBlocksAndNumbersTheCategories)
{
  SoundWaveBank oSfx{"Sfx", "File", "sfx", {{1, 22050, 0.5f, "Wave3"}}};
  // A block beside the waves whose name does not begin with W, so it must not be counted as one.
  oSfx.aExtra = {{"Volume", fixtures::PropertyNode::Block({{"flags", fixtures::PropertyNode::Int(1)}})}};
  SoundWaveBank oStream{"voice", "Stream", "voice", {{1, 32000, 1.5f}, {2, 16000, 2.0f}}};
  // A type the manager does not know: it costs one assertion and makes no bank.
  SoundWaveBank oDir{"dir", "Dir", "dir", {}};
  WriteWaveBankInfo({oSfx, oSfx, oStream, oDir}, {"default", "Music", "VO", "Ingame"});
  CreateManager();
  m_iExpectedAsserts = 1;  // the "Dir" bank
  EXPECT_TRUE(m_pAsserts->Saw("Trying to load an unknown non-FSB WaveBank format!"));
  // Four descriptions give two banks: the second "Sfx" is dropped as a repeat and "dir" is
  // refused.
  EXPECT_EQ(ASoundManager::ms_WaveBanks.GetNumElements(), 2u) << "a bank listed twice exists once";
  AWaveBank* pSfx = ASoundManager::FindWaveBank("Sfx");
  ASSERT_NE(pSfx, nullptr);
  EXPECT_EQ(pSfx->GetNumWaves(), 1) << "\"Wave3\" is a wave, \"Volume\" is not";
  // The 22050 in the description is not used yet. The rate of a "File" bank is known once its
  // samples are loaded; until then the default stands in.
  EXPECT_EQ(pSfx->GetWaveFrequency(0), Manager().GetDefaultFrequency()) << "a sample bank's waves wait for their samples' rates";
  AWaveBank* pVoice = ASoundManager::FindWaveBank("voice");
  ASSERT_NE(pVoice, nullptr);
  EXPECT_TRUE(pVoice->IsStream());
  // A stream bank has its rates and lengths from the description, before anything is loaded.
  EXPECT_EQ(pVoice->GetWaveFrequency(1), 16000);
  EXPECT_EQ(pVoice->GetWaveLength(1), 2.0f);
  // The index is the position in the list given above, counted from 0.
  EXPECT_EQ(Manager().GetCategoryIndex("default"), 0);
  EXPECT_EQ(Manager().GetCategoryIndex("Ingame"), 3);
  EXPECT_EQ(Manager().GetCategoryIndex("Nowhere"), -1);
}

TEST_F(SoundBanks, ASeventeenthCategoryIsRefused)
{
  std::vector<std::string> aNames;
  // c0 to c15 fill the sixteen places, and c16 is the one too many.
  for (int i = 0; i < 17; i++) aNames.push_back("c" + std::to_string(i));
  WriteWaveBankInfo({}, aNames);
  CreateManager();
  m_iExpectedAsserts = 1;
  EXPECT_EQ(Manager().GetCategoryIndex("c15"), 15);
  EXPECT_EQ(Manager().GetCategoryIndex("c16"), -1);
}

TEST_F(SoundBanks, LoadsAreCountedAndTheLastUnloadFreesTheSamples)
{
  // With no sounds given, no sound bank is loaded and nothing holds the samples yet, so the
  // counting below starts at zero.
  WriteSfx({});
  AWaveBank* pSfx = ASoundManager::FindWaveBank("sfx");
  ASSERT_NE(pSfx, nullptr);
  EXPECT_FALSE(Manager().LoadWaveBankSamples("", 0, -1));
  EXPECT_FALSE(Manager().LoadWaveBankSamples("nothing", 0, -1));
  ASSERT_TRUE(Manager().LoadWaveBankSamples("sfx", 0, -1));
  ASSERT_TRUE(Manager().LoadWaveBankSamples("sfx", 0, -1));
  // The record holds the calls of both loads, and there is one: the file was read the first time.
  EXPECT_EQ(Calls("FMUSIC_LoadSongEx(").size(), 1u) << "the second load only counts";
  Manager().UnloadWaveBankSamples("sfx");
  EXPECT_NE(pSfx->GetHandle(), nullptr) << "two loads and one unload stay loaded";
  EXPECT_NE(pSfx->GetWaveHandle(3), nullptr);
  // The rate now comes from the loaded sample.
  EXPECT_EQ(pSfx->GetWaveFrequency(3), 22050);
  Manager().UnloadWaveBankSamples("sfx");
  EXPECT_EQ(pSfx->GetHandle(), nullptr);
  // The wave handles point into the loaded file, so they must be cleared along with the bank's own
  // handle.
  EXPECT_EQ(pSfx->GetWaveHandle(3), nullptr);
  // A missing file fails its load.
  WriteWaveBankInfo({{"gone", "File", "gone", {{}}}});
  // The description has been rewritten, and a new manager is needed to read it.
  CreateManager();
  m_iExpectedAsserts = 1;
  EXPECT_FALSE(Manager().LoadWaveBankSamples("gone", 0, -1));
}

TEST_F(SoundBanks, ALocalisedBankOpensTheLanguagesFolder)
{
  ALocaleManager* pLocale = new ALocaleManager;
  pLocale->SetLanguage(ALocaleManager::Lang_German);
  // The file exists in the GER folder alone, so a load that ignored the language would find
  // nothing.
  WriteFSB("voice", {fixtures::FSBWriter::Tone("hallo", 300.0f, 22050, 0.5f)}, "GER/");
  WriteWaveBankInfo({{"voice", "File", "voice", {{}}}});
  // The last argument marks the bank as localised, which sends its wave bank to the language's
  // folder.
  WriteSoundBank("speech", {SoundDef::Simple(5, "voice", 0)}, true);
  CreateManager();
  EXPECT_TRUE(Manager().LoadSoundBank("speech", TFALSE, TTRUE));
  const std::vector<std::string> aLoads = Calls("FMUSIC_LoadSongEx(");
  ASSERT_EQ(aLoads.size(), 1u);
  EXPECT_NE(aLoads[0].find("\\Data\\Sound\\FSB\\GER\\voice.fsb"), std::string::npos) << aLoads[0];
  delete pLocale;
}

TEST_F(SoundBanks, SoundDefinitionsReadTracksWeightsCategoriesAndLoopCounts)
{
  SoundDef oSound = SoundOfWaves(10, {0, 1, 2, 3, 0}, ASound::FLAGS_3D);
  oSound.oCategory = "";
  // The priority is kept in eight bits: 0x1F0 loses its top bit and becomes 0xF0.
  oSound.iPriority = 0x1F0;
  // Five samples shared out in order: track 0 has samples 0 to 2, and track 1 begins at sample 3.
  oSound.aTracks = {3, 2};
  oSound.aTrackLoop = {false, true};
  oSound.aLoopStarts = {2, -1};
  // Weights are rounded to whole numbers, not cut off: 2.4 gives 2 and 2.6 gives 3.
  oSound.aSamples[0].fWeight = 2.4f;
  oSound.aSamples[1].fWeight = 2.6f;
  oSound.aSamples[2].fPitch = 0.5f;
  SoundDef oVoice = SoundDef::Simple(11, "sfx", 0);
  oVoice.oCategory = "VO";
  WriteSfx({oSound, oVoice});
  const ASound* pSound = Manager().FindSound(10);
  ASSERT_NE(pSound, nullptr);
  EXPECT_EQ(pSound->m_iCategory, Manager().GetCategoryIndex("default")) << "an empty category is \"default\"";
  EXPECT_EQ(Manager().FindSound(11)->m_iCategory, Manager().GetCategoryIndex("VO"));
  EXPECT_EQ(pSound->m_uiPriority, 0xF0);
  EXPECT_EQ(pSound->GetNumTracks(), 2);
  EXPECT_EQ(pSound->GetFirstSampleOfTrack(1), 3);
  EXPECT_TRUE(pSound->IsTrackLooping(1));
  EXPECT_EQ(pSound->GetLoopStart(0), 2);
  EXPECT_EQ(pSound->GetLoopStart(1), -1);
  EXPECT_EQ(pSound->m_aSamples[0].iWeight, 2);
  EXPECT_EQ(pSound->m_aSamples[1].iWeight, 3);
  // 22050 x 0.5.
  EXPECT_EQ(pSound->m_aSamples[2].iFrequency, 11025) << "the wave's rate times the pitch";
  // Five samples of sound 10 and one of sound 11. Wave 0 is used three times and counts three
  // times.
  EXPECT_EQ(ASoundManager::FindWaveBank("sfx")->GetRefCount(), 6) << "one load per sample";
  EXPECT_EQ(ASoundManager::FindWaveBank("sfx")->GetWave(1)->iFlags & 3, 2) << "marked 3D";
  Manager().UnloadSoundBank("farm", TFALSE);
  // The unload gives back all six loads; one missed would keep the samples in memory for good.
  EXPECT_EQ(ASoundManager::FindWaveBank("sfx")->GetRefCount(), 0);
  EXPECT_EQ(Manager().FindSound(10), nullptr);
}

// A pitch beyond any frequency is clamped when the bank loads, and a
// frequency worked out from it stays a frequency.
TEST_F(SoundBanks, PitchesOutOfRangeAreClampedWithAWarning)
{
  SoundDef oSound = SoundOfWaves(10, {0, 1, 2}, 0);
  oSound.aSamples[0].fPitch = 1e30f;
  // Not a number fails every comparison, so a clamp made of comparisons alone could let it
  // through.
  oSound.aSamples[1].fPitch = std::nanf("");
  oSound.aSamples[1].fPitchRandMin = -2.0f;
  oSound.aSamples[1].fPitchRandMax = INFINITY;
  oSound.aSamples[2].fPitch = 2.0f;
  WriteSfx({oSound});
  const ASound* pSound = Manager().FindSound(10);
  ASSERT_NE(pSound, nullptr);
  EXPECT_EQ(pSound->m_aSamples[0].fPitch, ASound::MAX_PITCH);
  // 22050 x 100, the highest pitch. Unclamped, 1e30 would give a product no integer can hold.
  EXPECT_EQ(pSound->m_aSamples[0].iFrequency, 2205000);
  EXPECT_EQ(pSound->m_aSamples[1].fPitch, 1.0f) << "not a number: the default";
  EXPECT_EQ(pSound->m_aSamples[1].fPitchRandMin, 0.0f);
  EXPECT_EQ(pSound->m_aSamples[1].fPitchRandMax, ASound::MAX_PITCH);
  EXPECT_EQ(pSound->m_aSamples[2].iFrequency, 44100);
  EXPECT_TRUE(m_pLog->Saw("Sound 10: pitch"));
  // 3e9 is above the largest 32-bit integer. Converting such a float directly is undefined in C++,
  // so the limit is returned instead.
  EXPECT_EQ(ASound::ToFrequency(3e9f), 2147483647);
  EXPECT_EQ(ASound::ToFrequency(-5.0f), 0);
  EXPECT_EQ(ASound::ToFrequency(std::nanf("")), 0);
}

TEST_F(SoundBanks, ABankLoadsOnceADuplicateIdKeepsTheFirstAndAnUnloadRemovesOnlyItsOwn)
{
  WriteSfx({SoundDef::Simple(10, "sfx", 0)});
  // Sound 10 again, but with wave 1, which shows below whose definition was kept.
  WriteSoundBank("other", {SoundDef::Simple(10, "sfx", 1), SoundDef::Simple(12, "sfx", 2)});
  EXPECT_FALSE(Manager().LoadSoundBank("farm", TFALSE, TTRUE)) << "loaded already";
  EXPECT_EQ(Manager().GetNumSoundBanks(), 1);
  ASSERT_TRUE(Manager().LoadSoundBank("other", TFALSE, TTRUE));
  const ASound* pFirst = Manager().FindSound(10);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->m_aSamples[0].iWaveIndex, 0);
  Manager().UnloadSoundBank("other", TFALSE);
  // The same object as before. An unload that removed by id alone would have taken the sound of
  // "farm" with it.
  EXPECT_EQ(Manager().FindSound(10), pFirst);
  EXPECT_EQ(Manager().FindSound(12), nullptr);
}

TEST_F(SoundBanks, BanksAreListedWithoutALimitAndLiveInTheSoundPool)
{
  // The sound pool for this test: everything a bank holds is in it.
  const bool bOwnPool = AMemory::GetMemBlock(AMemory::POOL_Sound) == nullptr;
  // The pool is made before the manager, and only if none exists, so that the test later destroys
  // no pool it did not create.
  if (bOwnPool) AMemory::CreatePool(AMemory::POOL_Sound);
  auto fnPoolUsed = [] { return testsupport::HeapInfo(AMemory::GetMemBlock(AMemory::POOL_Sound)).m_uiTotalUsed; };
  WriteSfx({});
  // Measured after the manager and the wave bank exist, so the difference is due to the sound
  // banks.
  const Vorlen::TUINT32 uiBefore = fnPoolUsed();
  const int kBanks = 80;
  for (int i = 0; i < kBanks; i++)
  {
    const std::string oName = "bank" + std::to_string(i);
    // The ids run from 100 to 179 without a repeat, so no sound is dropped as a duplicate.
    WriteSoundBank(oName, {SoundOfWaves(100 + i, {0, 1, 2})});
    ASSERT_TRUE(Manager().LoadSoundBank(oName.c_str(), TFALSE, TTRUE)) << oName;
  }
  EXPECT_EQ(Manager().GetNumSoundBanks(), kBanks);
  const ASound* pLast = Manager().FindSound(100 + kBanks - 1);
  ASSERT_NE(pLast, nullptr);
  EXPECT_EQ(pLast->m_aSamples.size(), 3u);
  // A lower bound: 80 times one bank, one sound and three samples. Names and the allocator's own
  // needs may add to it.
  EXPECT_GE(fnPoolUsed() - uiBefore, Vorlen::TUINT32(kBanks * (sizeof(ASoundBank) + sizeof(ASound) + 3 * sizeof(ASound::Sample))));
  EXPECT_EQ(Manager().FindSoundBank("bank40")->m_strName, "bank40");
  for (int i = 0; i < kBanks; i++) Manager().UnloadSoundBank(("bank" + std::to_string(i)).c_str(), TFALSE);
  EXPECT_EQ(Manager().GetNumSoundBanks(), 0);
  // Exact equality, so even a few bytes kept by one bank would show.
  EXPECT_EQ(fnPoolUsed(), uiBefore) << "every bank gave its memory back";
  // The manager has to go before the pool, or it would release memory from a pool that no longer
  // exists.
  m_pManager.reset();
  if (bOwnPool) AMemory::DestroyPool(AMemory::POOL_Sound);
}

TEST_F(SoundBanks, UnloadingABankStopsItsPlayingCues)
{
  SoundDef oSound = SoundDef::Simple(10, "sfx", 0);
  oSound.aLoopStarts = {-1};
  WriteSfx({oSound});
  const int iCue = Manager().PlayCue(10);
  // The cue gets its channel in an update, so a step is needed before there is one to count.
  Step(0.05f);
  ASSERT_EQ(FMODLayer::GetNumActiveChannels(), 1);
  Manager().UnloadSoundBank("farm", TFALSE);
  // Checked without a step between: the unload itself stops the cue, because the sound it plays is
  // about to be freed.
  EXPECT_FALSE(Manager().IsCueUsed(iCue));
  EXPECT_EQ(FMODLayer::GetNumActiveChannels(), 0);
  // One more frame, in which a cue still held somewhere would reach for the freed sound.
  Step(0.05f);
}

TEST_F(SoundBanks, BadBanksFailWithALogLineOrAnAssertion)
{
  WriteSfx({});
  EXPECT_FALSE(Manager().LoadSoundBank("missing", TFALSE, TTRUE));
  EXPECT_TRUE(m_pLog->Saw("Unable to load soundbank: Data/Sound/soundbank_missing.kvz"));

  // "numsounds" 0: nothing, successfully.
  WriteFile("Data/Sound/soundbank_empty.kvz", fixtures::SoundBankWriter::WriteSoundBank("empty", std::vector<fixtures::PropertyNode>{}));
  EXPECT_TRUE(Manager().LoadSoundBank("empty", TFALSE, TTRUE));
  // An empty bank loads with success but is not added to the list.
  EXPECT_EQ(Manager().GetNumSoundBanks(), 0);

  struct Case
  {
    const char* szWhat;
    SoundDef oSound;
    const char* szAssert;
  };
  SoundDef oNoBank = SoundDef::Simple(30, "nobank", 0);
  SoundDef oNoArray = SoundDef::Simple(31, "sfx", 0);
  fixtures::PropertyNode oBlock = fixtures::SoundBankWriter::SoundBlock(oNoArray);
  // Removed by position, so this index depends on the order in which SoundBlock writes its
  // properties and must follow any change there.
  oBlock.aProperties.erase(oBlock.aProperties.begin() + 10);  // "starts"
  SoundDef oBadWave = SoundDef::Simple(32, "sfx", 9);
  int iAsserts = 0;
  for (const auto& rCase : {std::make_pair("nobank", fixtures::SoundBankWriter::SoundBlock(oNoBank)), std::make_pair("noarray", oBlock),
                            std::make_pair("badwave", fixtures::SoundBankWriter::SoundBlock(oBadWave))})
  {
    WriteFile("Data/Sound/soundbank_" + std::string(rCase.first) + ".kvz",
              fixtures::SoundBankWriter::WriteSoundBank(rCase.first, std::vector<fixtures::PropertyNode>{rCase.second}));
    // A sound that cannot be made fails the whole bank, and the bank is not left in the list.
    EXPECT_FALSE(Manager().LoadSoundBank(rCase.first, TFALSE, TTRUE)) << rCase.first;
    EXPECT_EQ(Manager().FindSoundBank(rCase.first), nullptr) << rCase.first;
    // Count is a running total, so the value after the last case covers all three.
    iAsserts = m_pAsserts->Count();
  }
  for (int iId : {30, 31, 32}) EXPECT_EQ(Manager().FindSound(iId), nullptr);
  EXPECT_TRUE(m_pLog->Saw("wave 9 is not in bank sfx"));
  // The total is taken as it came, since how many assertions a bad bank raises is not what is
  // tested; the next line asks for two at least.
  m_iExpectedAsserts = iAsserts;
  EXPECT_GE(iAsserts, 2);
}

// "numsounds" past the sound blocks the bank holds: a bank of the blocks,
// with a warning.
TEST_F(SoundBanks, ASoundCountPastTheBlocksMakesABankOfTheBlocksThere)
{
  WriteSfx({});
  fixtures::PropertyBlock oBank;
  // The largest 32-bit integer: space reserved by this number would be far too much, so the blocks
  // have to be counted.
  oBank.Add("numsounds", fixtures::PropertyNode::Int(0x7FFFFFFF));
  oBank.Add("name", fixtures::PropertyNode::String("huge"));
  oBank.Add("localised", fixtures::PropertyNode::Int(0));
  oBank.Add("S0", fixtures::SoundBankWriter::SoundBlock(SoundDef::Simple(40, "sfx", 0)));
  WriteFile("Data/Sound/soundbank_huge.kvz", fixtures::PropertyTreeWriter::WriteFile(fixtures::PropertyNode::Block({{"huge", fixtures::PropertyNode::Block(oBank)}})));
  EXPECT_TRUE(Manager().LoadSoundBank("huge", TFALSE, TTRUE));
  ASSERT_NE(Manager().FindSoundBank("huge"), nullptr);
  // The count kept is that of the sounds made, so loops over it stay within them.
  EXPECT_EQ(Manager().FindSoundBank("huge")->m_iNumSounds, 1);
  EXPECT_NE(Manager().FindSound(40), nullptr);
  EXPECT_TRUE(m_pLog->Saw("Soundbank Data/Sound/soundbank_huge.kvz counts 2147483647 sounds and holds 1; 1 are made"));
}

TEST_F(SoundBanks, TheReferencesADiscardedBankKeptAreReleasedWithTheManager)
{
  SoundDef oBroken = SoundDef::Simple(11, "sfx", 1);
  oBroken.aTracks.clear();
  fixtures::PropertyNode oBlock = fixtures::SoundBankWriter::SoundBlock(oBroken);
  // Again by position: index 13 has to be "tracks" in the order SoundBlock writes.
  oBlock.aProperties.erase(oBlock.aProperties.begin() + 13);  // "tracks"
  WriteSfx({});
  WriteFile("Data/Sound/soundbank_broken.kvz",
            fixtures::SoundBankWriter::WriteSoundBank("broken", std::vector<fixtures::PropertyNode>{
                                                                    fixtures::SoundBankWriter::SoundBlock(SoundDef::Simple(10, "sfx", 0)), oBlock}));
  EXPECT_FALSE(Manager().LoadSoundBank("broken", TFALSE, TTRUE));
  m_iExpectedAsserts = 1;
  // Sound 10 and the broken sound 11 had each taken a load before the bank failed, and the failure
  // does not give them back.
  EXPECT_EQ(ASoundManager::FindWaveBank("sfx")->GetRefCount(), 2) << "kept by the discarded bank";
  // Cleared so that the calls counted below are those of the manager's end.
  ClearCalls();
  m_pManager.reset();
  // One free for two references: the manager releases the file itself and does not count down load
  // by load.
  EXPECT_EQ(Calls("FMUSIC_FreeSong(").size(), 1u);
}

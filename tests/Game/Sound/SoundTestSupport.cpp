/*
 * Builds a small sound world on disk, runs a sound manager against the scripted layer and reads
 * back the calls that the layer recorded. WriteSfx puts down the FSB files, the wave-bank
 * description and the sound bank before it creates the manager, because CreateManager reads the
 * description at once. A test then alternates manager calls with Step and judges the outcome
 * through Calls or PlayedSamples. The call record belongs to the layer and not to the fixture, so
 * those accessors are static.
 */
#include "Game/Sound/SoundTestSupport.h"

#include <filesystem>

#include "FMOD/FMODLayer.h"
#include "support/TEngineEnvironment.h"

namespace soundtest {

namespace {

// The engine (its log and file manager) and a string pool, once for the
// whole program.
testing::Environment* const s_pEnvironment = testing::AddGlobalTestEnvironment(new testsupport::TEngineEnvironment("gamesound"));

}  // namespace

void SoundTest::SetUp()
{
  // A run that broke off before TearDown may have left files here, which this test's manager would
  // otherwise read.
  std::filesystem::remove_all("Data");
  m_pAsserts = std::make_unique<testsupport::TAssertCounter>();
  m_pLog = std::make_unique<testsupport::TLogRecord>();
  FMODLayer::SetScripted(true);
  ASoundManager::ms_iNumPauses = 0;
}

void SoundTest::TearDown()
{
  // The manager goes first, while the layer is still scripted and the counter still runs, so that
  // an assertion raised by its destructor is in the total compared below.
  m_pManager.reset();
  FMODLayer::SetScripted(false);
  EXPECT_EQ(m_pAsserts->Count(), m_iExpectedAsserts) << m_pAsserts->Describe();
  m_pLog.reset();
  m_pAsserts.reset();
  std::filesystem::remove_all("Data");
}

void SoundTest::WriteFile(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes)
{
  const size_t uiSlash = a_rPath.rfind('/');
  // Makes the parent folders from the outside in: for "Data/Sound/x.kvz" first "Data", then
  // "Data/Sound". A path without a slash makes none.
  for (size_t i = a_rPath.find('/'); i != std::string::npos && i <= uiSlash; i = a_rPath.find('/', i + 1))
    if (!testsupport::TTempFolder::Exists(a_rPath.substr(0, i))) testsupport::TTempFolder::MakeFolder(a_rPath.substr(0, i));
  testsupport::TTempFolder::WriteFile(a_rPath, std::string(a_rBytes.begin(), a_rBytes.end()));
}

void SoundTest::WriteWaveBankInfo(const std::vector<fixtures::SoundWaveBank>& a_rBanks, const std::vector<std::string>& a_rCategories)
{
  WriteFile("Data/Assets/lib_wavebank.kvz", fixtures::SoundBankWriter::WriteWaveBankInfo(a_rBanks, a_rCategories));
}

void SoundTest::WriteFSB(const std::string& a_rPath, const std::vector<fixtures::FSBWriter::Entry>& a_rEntries, const std::string& a_rFolder)
{
  WriteFile("Data/Sound/FSB/" + a_rFolder + a_rPath + ".fsb", fixtures::FSBWriter::Write(a_rEntries));
}

void SoundTest::WriteSoundBank(const std::string& a_rName, const std::vector<fixtures::SoundDef>& a_rSounds, bool a_bLocalised)
{
  WriteFile("Data/Sound/soundbank_" + a_rName + ".kvz", fixtures::SoundBankWriter::WriteSoundBank(a_rName, a_rSounds, a_bLocalised));
}

void SoundTest::WriteSfx(const std::vector<fixtures::SoundDef>& a_rSounds)
{
  using fixtures::FSBWriter;
  WriteFSB("sfx", {FSBWriter::Tone("t0", 200.0f, 22050, 0.5f), FSBWriter::Tone("t1", 300.0f, 22050, 0.5f), FSBWriter::Tone("t2", 400.0f, 22050, 0.5f),
                   FSBWriter::Tone("t3", 500.0f, 22050, 2.0f)});
  WriteFSB("music", {FSBWriter::Tone("m0", 220.0f, 22050, 2.0f), FSBWriter::Tone("m1", 330.0f, 22050, 2.0f)});
  // Rates and lengths repeat those of the tones written above, in the same order, so that wave 3
  // is the 2 s tone t3. Change both together.
  fixtures::SoundWaveBank oSfx{"sfx", "File", "sfx", {{1, 22050, 0.5f}, {1, 22050, 0.5f}, {1, 22050, 0.5f}, {1, 22050, 2.0f}}};
  fixtures::SoundWaveBank oMusic{"music", "Stream", "music", {{1, 22050, 2.0f}, {1, 22050, 2.0f}}};
  WriteWaveBankInfo({oSfx, oMusic});
  WriteSoundBank("farm", a_rSounds);
  CreateManager();
  ASSERT_TRUE(Manager().LoadSoundBank("farm", TFALSE, TTRUE));
}

void SoundTest::CreateManager()
{
  // Destroys the old manager before the next is constructed; the assignment alone would have both
  // alive for a moment.
  m_pManager.reset();
  m_pManager = std::make_unique<ASoundManager>();
  m_pManager->OnCreate();
  ASSERT_TRUE(m_pManager->LoadWaveBanksInfo("soundmetadata"));
  // The clock starts above 0: a cue is active once its start time is.
  Step(0.05f);
  ClearCalls();
}

void SoundTest::Step(float a_fSeconds, int a_iCount)
{
  for (int i = 0; i < a_iCount; i++)
  {
    // The 0.5 rounds to the nearest whole sample instead of cutting off.
    FMODLayer::Mix(int(a_fSeconds * FMODLayer::OUTPUT_RATE + 0.5f));
    m_pManager->OnUpdate(a_fSeconds);
  }
}

std::vector<std::string> SoundTest::Calls(const std::string& a_rPrefix)
{
  return FMODLayer::FindCalls(a_rPrefix);
}

void SoundTest::ClearCalls()
{
  FMODLayer::ClearCalls();
}

std::vector<std::string> SoundTest::PlayedSamples()
{
  std::vector<std::string> aNames;
  for (const std::string& rCall : FMODLayer::FindCalls("FSOUND_PlaySoundEx("))
  {
    // The name is the text between the first and second comma, so a call recorded as
    // "FSOUND_PlaySoundEx(0,t1,..." gives "t1".
    const size_t uiFirst = rCall.find(',') + 1;
    aNames.push_back(rCall.substr(uiFirst, rCall.find(',', uiFirst) - uiFirst));
  }
  return aNames;
}

fixtures::SoundDef SoundOfWaves(int a_iId, const std::vector<int>& a_rWaves, int a_iFlags)
{
  fixtures::SoundDef oSound;
  oSound.iId = a_iId;
  oSound.iFlags = a_iFlags;
  for (int iWave : a_rWaves)
  {
    fixtures::SoundSample oSample;
    oSample.oBank = "sfx";
    oSample.iWave = iWave;
    oSound.aSamples.push_back(oSample);
  }
  // The three lists run in parallel with one entry per track; waves {0, 2} give one track of 2
  // samples.
  oSound.aTracks = {int(a_rWaves.size())};
  oSound.aTrackLoop = {false};
  oSound.aLoopStarts = {0};
  return oSound;
}

}  // namespace soundtest

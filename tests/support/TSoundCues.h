// A sound manager over a small sound world, for tests of code that plays
// cues: every sound id 0 to 999 is a sound of five tracks (one sample each,
// a short tone "t<track>"), so that a cue played with a surface class as
// its track plays that track's tone; id 1000 loops for ever. The files are
// written where the file layer finds them and removed afterwards; the sound
// layer runs in its scripted mode. For its life the manager is the world's
// sound service. What the code asked for is read from the
// cue table and the layer's call record. The wave bank "music" (the same
// tones) is described too, not loaded. Header only: only the game's test
// programs need it.
//
//   testsupport::TSoundCues oSound;
//   ... the code under test plays cues ...
//   EXPECT_EQ(oSound.GetLastCueRequested(), 12);
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FMOD/FMODLayer.h"
#include "Fixtures/FSBWriter.h"
#include "Fixtures/MultiplexStreamWriter.h"
#include "Fixtures/SoundBankWriter.h"
#include "File/TFileManager.h"
#include "Sound/ASoundManager.h"
#include "Win32/Win32File.h"

namespace testsupport {

class TSoundCues
{
public:
  static constexpr int NUM_SOUNDS = 1000;
  static constexpr int NUM_TRACKS = 5;
  // The sound that loops until it is stopped.
  static constexpr int HELD_SOUND = 1000;

  TSoundCues()
  {
    FMODLayer::SetScripted(true);
    // The files' bytes are made once per program: a thousand sound blocks
    // cost more than the test that uses them.
    static const std::vector<uint8_t> s_oWaveBankInfo = WaveBankInfo(), s_oContainer = Container(), s_oSoundBank = SoundBank();
    Write("Data/Assets/lib_wavebank.kvz", s_oWaveBankInfo);
    Write("Data/Sound/FSB/testcues.fsb", s_oContainer);
    Write("Data/Sound/soundbank_testcues.kvz", s_oSoundBank);
    m_pManager->OnCreate();
    EXPECT_TRUE(m_pManager->LoadWaveBanksInfo("soundmetadata"));
    EXPECT_TRUE(m_pManager->LoadSoundBank("testcues", TFALSE, TTRUE));
    // The clock starts above 0: a cue is active once its start time is.
    m_pManager->OnUpdate(0.01f);
    FMODLayer::ClearCalls();
    ASoundService::Set(m_pManager->GetService());
  }
  ~TSoundCues()
  {
    ASoundService::Set(m_pPreviousService);
    m_pManager->OnDestroy();
    m_pManager.reset();
    for (const auto& rFile : m_aWritten)
      if (rFile.second)
        std::ofstream(rFile.first, std::ios::binary) << *rFile.second;
      else
        std::filesystem::remove(rFile.first);
    Win32Layer::FlushPathCache();
    FMODLayer::SetScripted(false);
  }
  TSoundCues(const TSoundCues&) = delete;
  TSoundCues& operator=(const TSoundCues&) = delete;

  ASoundManager& GetManager() { return *m_pManager; }
  const ASoundManager& GetManager() const { return *m_pManager; }
  ASoundManager* operator->() { return m_pManager.get(); }

  // The manager's update with the time (0: the due events run, no time passes).
  void Update(Vorlen::TFLOAT a_fDeltaTime = 0.0f) { m_pManager->OnUpdate(a_fDeltaTime); }

  // Cues given out so far (slots are given in rotation: exact below 128).
  Vorlen::TINT32 GetNumCuesRequested() const { return m_pManager->GetLastCueIndex() + 1; }
  // The sound of the cue given out last (-1 once it is released).
  Vorlen::TINT32 GetLastCueRequested() const { return m_pManager->GetCueSoundId(m_pManager->GetLastCueIndex()); }
  Vorlen::TINT32 GetLastCue() const { return GetLastCueRequested(); }
  Vorlen::TINT32 GetNumCuesPlayed() const { return GetNumCuesRequested(); }
  Vorlen::TVector4 GetLastCuePosition() const
  {
    const Vorlen::TVector4* pPosition = m_pManager->GetCuePosition(m_pManager->GetLastCueIndex());
    return pPosition ? *pPosition : Vorlen::TVector4::VEC_ZERO;
  }
  // The track the last cue plays (the surface class its caller passed), -1
  // for all tracks: from its pending play events, else from the tone the
  // layer started last.
  Vorlen::TINT32 GetLastCueSurface() const
  {
    const ASoundManager::Cue* pCue = m_pManager->GetCue(m_pManager->GetLastCueIndex());
    if (pCue && pCue->pEvents)
    {
      int iCount = 0;
      for (const ASoundManager::SoundEvent* p = pCue->pEvents; p; p = p->pNext) iCount++;
      return iCount == 1 ? pCue->pEvents->iTrack : -1;
    }
    const std::vector<std::string> aPlays = FMODLayer::FindCalls("FSOUND_PlaySoundEx(");
    if (aPlays.empty()) return -1;
    const size_t uiName = aPlays.back().find(",t");
    return uiName == std::string::npos ? -1 : std::stoi(aPlays.back().substr(uiName + 2));
  }

  // The music streams' description ("data/sound/multiplexstreams.kvz") and
  // a sound file for each: four sub-channels, music on 0 and 1 ("Music"),
  // rain on 2 and 3 ("Ingame"), looping. Written before the stream player is
  // made.
  static constexpr const char* MUSIC_STREAMS[] = {"PZ_DAY", "PZ_NIGHT", "Bike", "TDeath", "mission", "mission02", "mission03", "mission04"};
  void WriteMusicStreams() { WriteMusicStreams(std::vector<const char*>(std::begin(MUSIC_STREAMS), std::end(MUSIC_STREAMS))); }
  // The streams of those names only, made alike.
  void WriteMusicStreams(const std::vector<const char*>& a_rNames)
  {
    std::vector<fixtures::MultiplexStreamDesc> aStreams;
    int iIndex = 0;
    for (const char* szName : a_rNames)
    {
      fixtures::MultiplexStreamDesc oStream;
      oStream.oName = szName;
      oStream.oFSB = std::string("Data/Sound/FSB/stream_") + szName + ".fsb";
      oStream.aCategories = {"Music", "Music", "Ingame", "Ingame"};
      oStream.aPans = {0, 255, 0, 255};
      oStream.oLoop = true;
      const float fTone = 300.0f + 50.0f * float(iIndex++);
      const fixtures::FSBWriter::Entry oMusic = fixtures::FSBWriter::Tone("m", fTone, 22050, 1.0f);
      const fixtures::FSBWriter::Entry oRain = fixtures::FSBWriter::Tone("r", 2000.0f, 22050, 1.0f);
      Write(oStream.oFSB.c_str(), fixtures::FSBWriter::Write({fixtures::FSBWriter::Interleave(szName, {oMusic, oMusic, oRain, oRain})}));
      aStreams.push_back(oStream);
    }
    Write("data/sound/multiplexstreams.kvz", fixtures::WriteMultiplexStreams(aStreams));
  }

  // What a cue slot holds.
  Vorlen::TINT32 GetCueNumber(Vorlen::TINT32 a_iCue) const { return m_pManager->GetCueSoundId(a_iCue); }
  Vorlen::TFLOAT GetCueVolume(Vorlen::TINT32 a_iCue) const { return m_pManager->GetCueVolume(a_iCue); }
  Vorlen::TFLOAT GetCueFrequency(Vorlen::TINT32 a_iCue) const { return m_pManager->GetCueFrequency(a_iCue); }
  Vorlen::TINT32 GetNumCuesPlaying() const { return m_pManager->GetNumUsedCues(); }
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iCue) const { return m_pManager->IsCueUsed(a_iCue); }
  // The cue comes to its end by itself: its slot is released.
  void EndCue(Vorlen::TINT32 a_iCue)
  {
    Vorlen::TINT32 iCue = a_iCue;
    m_pManager->StopCue(iCue);
    Update();
  }

  // The volume (0 to 1) the layer was last given for the cue's first channel,
  // -1 when it has none; the held sound is started and its channel made.
  Vorlen::TINT32 StartHeldCue()
  {
    const Vorlen::TINT32 iCue = m_pManager->PlayCue(HELD_SOUND);
    Update();
    return iCue;
  }
  Vorlen::TFLOAT GetChannelVolume(Vorlen::TINT32 a_iCue) const
  {
    const ASoundManager::Cue* pCue = m_pManager->GetCue(a_iCue);
    if (!pCue || !pCue->pChannels) return -1.0f;
    const std::string oPrefix = "FSOUND_SetVolume(" + std::to_string(pCue->pChannels->iChannel) + ",";
    const std::vector<std::string> aCalls = FMODLayer::FindCalls(oPrefix);
    return aCalls.empty() ? -1.0f : std::stof(aCalls.back().substr(oPrefix.size())) / 255.0f;
  }

private:
  // Written where the file layer reads it (relative to the current folder)
  // and where it reports its native place (which the sound layer opens):
  // in some test programs the two differ.
  void Write(const char* a_szName, const std::vector<uint8_t>& a_rBytes)
  {
    WriteAt((std::filesystem::current_path() / a_szName).string(), a_rBytes);
    Vorlen::TNativeFileInfo oInfo;
    if (!Vorlen::TFileManager::GetSingleton() || !Vorlen::TFileManager::GetSingleton()->GetFileInfo(a_szName, oInfo)) return;
    std::string oNative = oInfo.m_strPath.GetString();
    for (char& rChar : oNative)
      if (rChar == '\\') rChar = '/';
    WriteAt(oNative, a_rBytes);
  }
  void WriteAt(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes)
  {
    for (const auto& rFile : m_aWritten)
      if (rFile.first == a_rPath) return;
    std::unique_ptr<std::string> pBefore;
    if (std::ifstream oBefore{a_rPath, std::ios::binary})
      pBefore = std::make_unique<std::string>(std::istreambuf_iterator<char>(oBefore), std::istreambuf_iterator<char>());
    std::filesystem::create_directories(std::filesystem::path(a_rPath).parent_path());
    std::ofstream(a_rPath, std::ios::binary).write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
    m_aWritten.emplace_back(a_rPath, std::move(pBefore));
    Win32Layer::FlushPathCache();
  }
  static std::vector<uint8_t> WaveBankInfo()
  {
    fixtures::SoundWaveBank oBank{"testcues", "File", "testcues", {}};
    oBank.aWaves.assign(NUM_TRACKS, fixtures::SoundWave{1, 22050, 0.25f});
    // The bank the game loads by name for its music cues, on the same container.
    fixtures::SoundWaveBank oMusic = oBank;
    oMusic.oName = "music";
    return fixtures::SoundBankWriter::WriteWaveBankInfo({oBank, oMusic}, {"default", "Music", "VO", "Ingame"});
  }
  static std::vector<uint8_t> Container()
  {
    std::vector<fixtures::FSBWriter::Entry> aTones;
    for (int i = 0; i < NUM_TRACKS; i++) aTones.push_back(fixtures::FSBWriter::Tone("t" + std::to_string(i), 200.0f + 100.0f * i, 22050, 0.25f));
    return fixtures::FSBWriter::Write(aTones);
  }
  static std::vector<uint8_t> SoundBank()
  {
    fixtures::SoundDef oSound;
    for (int i = 0; i < NUM_TRACKS; i++)
    {
      fixtures::SoundSample oSample;
      oSample.oBank = "testcues";
      oSample.iWave = i;
      oSound.aSamples.push_back(oSample);
      oSound.aTracks.push_back(1);
      oSound.aTrackLoop.push_back(false);
      oSound.aLoopStarts.push_back(0);
    }
    const fixtures::PropertyNode oBlock = fixtures::SoundBankWriter::SoundBlock(oSound);
    std::vector<fixtures::PropertyNode> aBlocks(NUM_SOUNDS + 1, oBlock);
    for (int i = 0; i <= NUM_SOUNDS; i++) aBlocks[size_t(i)].aProperties[0].second = fixtures::PropertyNode::Int(i);
    fixtures::SoundDef oHeld = fixtures::SoundDef::Simple(HELD_SOUND, "testcues", 0);
    oHeld.aLoopStarts = {-1};
    aBlocks.back() = fixtures::SoundBankWriter::SoundBlock(oHeld);
    return fixtures::SoundBankWriter::WriteSoundBank("testcues", aBlocks);
  }

  ASoundService* m_pPreviousService = &ASoundService::Get();
  std::unique_ptr<ASoundManager> m_pManager = std::make_unique<ASoundManager>();
  // The files written, with what they held before (if they existed).
  std::vector<std::pair<std::string, std::unique_ptr<std::string>>> m_aWritten;
};

}  // namespace testsupport

// Support of the sound manager's tests: a fixture that writes a small sound
// world into "Data" of the program's folder (the file layer's root; removed
// after each test) (the wave-bank description, FSB files of
// tones and sound banks), runs the sound layer in its scripted mode and
// steps a sound manager with the layer's clock.
//
//   WriteSfx({fixtures::SoundDef::Simple(10, "sfx", 0)});
//   const int iCue = Manager().PlayCue(10);
//   Step(0.1f);  // mixes 0.1 s, then the manager's update
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixtures/FSBWriter.h"
#include "Fixtures/SoundBankWriter.h"
#include "Sound/ASoundManager.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

namespace soundtest {

class SoundTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Files of the sound world.
  static void WriteFile(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes);
  static void WriteWaveBankInfo(const std::vector<fixtures::SoundWaveBank>& a_rBanks,
                                const std::vector<std::string>& a_rCategories = {"default", "Music", "VO", "Ingame"});
  // "Data/Sound/FSB/<folder><path>.fsb".
  static void WriteFSB(const std::string& a_rPath, const std::vector<fixtures::FSBWriter::Entry>& a_rEntries, const std::string& a_rFolder = "");
  static void WriteSoundBank(const std::string& a_rName, const std::vector<fixtures::SoundDef>& a_rSounds, bool a_bLocalised = false);

  // The standard world: the sample bank "sfx" (path "sfx") of four tones at
  // 22,050 Hz named t0 to t3 (0.5 s, t3 2 s), the stream bank "music" of two tones
  // m0 and m1 (2 s), their description with the four categories, and the
  // sound bank "farm" of the given sounds, loaded (samples too).
  void WriteSfx(const std::vector<fixtures::SoundDef>& a_rSounds);
  // A manager created (OnCreate) that has read the wave-bank description.
  void CreateManager();
  ASoundManager& Manager() { return *m_pManager; }

  // Mixes a_fSeconds of the layer, then runs the manager's update with them.
  void Step(float a_fSeconds, int a_iCount = 1);
  // The recorded layer calls beginning with the text.
  static std::vector<std::string> Calls(const std::string& a_rPrefix);
  static void ClearCalls();
  // The sample names that FSOUND_PlaySoundEx started, in order.
  static std::vector<std::string> PlayedSamples();

  std::unique_ptr<testsupport::TAssertCounter> m_pAsserts;
  std::unique_ptr<testsupport::TLogRecord> m_pLog;
  std::unique_ptr<ASoundManager> m_pManager;
  // Assertion reports the test expects.
  int m_iExpectedAsserts = 0;
};

// A sound of one track of the given waves of "sfx", each one sample.
fixtures::SoundDef SoundOfWaves(int a_iId, const std::vector<int>& a_rWaves, int a_iFlags = 0);

}  // namespace soundtest

// Writes the sound data the sound manager reads: the wave-bank description
// "Data/Assets/lib_wavebank.kvz" (its banks and categories) and sound-bank
// files "Data/Sound/soundbank_<name>.kvz".
//
//   fixtures::SoundWaveBank oBank{"sfx", "File", "sfx", {{1, 22050, 0.25f}}};
//   std::vector<uint8_t> oInfo = fixtures::SoundBankWriter::WriteWaveBankInfo({oBank}, {"default", "VO"});
//   fixtures::SoundDef oStep = fixtures::SoundDef::Simple(10, "sfx", 0);
//   std::vector<uint8_t> oSounds = fixtures::SoundBankWriter::WriteSoundBank("farm", {oStep});
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures/PropertyTreeWriter.h"

namespace fixtures {

struct SoundWave
{
  int32_t iFlags = 1;
  int32_t iFrequency = 22050;
  float fLength = 0.0f;
  std::string oKey;  // the property's name; "W<index>" when empty
};

struct SoundWaveBank
{
  std::string oName;
  std::string oType = "File";  // "File", "Stream" (or anything else)
  std::string oPath;
  std::vector<SoundWave> aWaves;
  std::string oLibrary = "FMOD";
  // Further properties of the bank's block, after the waves.
  std::vector<std::pair<std::string, PropertyNode>> aExtra;
};

struct SoundSample
{
  std::string oBank;
  int32_t iWave = 0;
  float fVolume = 1.0f;
  float fVolumeRandMin = 1.0f;
  float fVolumeRandMax = 1.0f;
  float fPitch = 1.0f;
  float fPitchRandMin = 1.0f;
  float fPitchRandMax = 1.0f;
  float fStart = 0.0f;
  float fVariableDelay = 0.0f;
  float fWeight = 50.0f;
};

struct SoundDef
{
  int32_t iId = 0;
  std::string oCategory = "default";
  int32_t iFlags = 0;
  float fMinDistance = 1.0f;
  int32_t iPriority = 255;
  std::vector<SoundSample> aSamples;
  std::vector<int32_t> aTracks;  // sample count per track
  std::vector<bool> aTrackLoop;
  std::vector<int32_t> aLoopStarts;

  // One track of one sample of the bank's wave.
  static SoundDef Simple(int32_t a_iId, const std::string& a_rBank, int32_t a_iWave, int32_t a_iFlags = 0);
};

class SoundBankWriter
{
public:
  // The block of symbol "soundmetadata_Main" and one "bank_<name>_Main"
  // symbol per bank, as "Data/Assets/lib_wavebank.kvz".
  static std::vector<uint8_t> WriteWaveBankInfo(const std::vector<SoundWaveBank>& a_rBanks, const std::vector<std::string>& a_rCategories);
  // The full-form block of one sound.
  static PropertyNode SoundBlock(const SoundDef& a_rSound);
  // A streamed voice-over block: id, flags, one bank and wave.
  static PropertyNode VOBlock(int32_t a_iId, int32_t a_iFlags, const std::string& a_rBank, int32_t a_iWave);
  // A sound-bank file of one bank block ("numsounds", "name", "localised",
  // S0, S1, ...) over the given sound blocks.
  static std::vector<uint8_t> WriteSoundBank(const std::string& a_rName, const std::vector<PropertyNode>& a_rSounds, bool a_bLocalised = false);
  static std::vector<uint8_t> WriteSoundBank(const std::string& a_rName, const std::vector<SoundDef>& a_rSounds, bool a_bLocalised = false);
};

}  // namespace fixtures

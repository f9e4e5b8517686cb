/*
 * Converts sound descriptions into property trees and serialises them as resource files.
 * WriteWaveBankInfo makes one file with a metadata symbol and a symbol for each wave bank, all in
 * one section. For sound banks, SoundBlock or VOBlock makes a node per sound and WriteSoundBank
 * wraps the nodes in a named block. The overload taking SoundDefs converts them and hands over to
 * the one taking nodes, so both give the same bank layout.
 */
#include "Fixtures/SoundBankWriter.h"

#include <algorithm>
#include <cctype>

namespace fixtures {

// Makes the smallest multi-array case: one sample in one track. The three track arrays need one
// entry each to agree with that, and all other fields keep their defaults.
SoundDef SoundDef::Simple(int32_t a_iId, const std::string& a_rBank, int32_t a_iWave, int32_t a_iFlags)
{
  SoundDef oSound;
  oSound.iId = a_iId;
  oSound.iFlags = a_iFlags;
  SoundSample oSample;
  oSample.oBank = a_rBank;
  oSample.iWave = a_iWave;
  oSound.aSamples.push_back(oSample);
  oSound.aTracks = {1};
  oSound.aTrackLoop = {false};
  oSound.aLoopStarts = {0};
  return oSound;
}

std::vector<uint8_t> SoundBankWriter::WriteWaveBankInfo(const std::vector<SoundWaveBank>& a_rBanks, const std::vector<std::string>& a_rCategories)
{
  KVZWriter oFile;
  KVZWriter::Section& rSection = oFile.AddSection();
  std::vector<std::string> aNames;
  for (const SoundWaveBank& rBank : a_rBanks) aNames.push_back(rBank.oName);
  PropertyBlock oMeta;
  oMeta.Add("Wavebanks", PropertyNode::Strings(aNames));
  oMeta.Add("Categories", PropertyNode::Strings(a_rCategories));
  // The tree is written into the section first, and the offset WriteBlock returns is where the
  // symbol points.
  oFile.AddSymbol("soundmetadata_Main", rSection, PropertyTreeWriter::WriteBlock(rSection, PropertyNode::Block(oMeta)));
  for (const SoundWaveBank& rBank : a_rBanks)
  {
    PropertyBlock oBank;
    oBank.Add("name", PropertyNode::String(rBank.oName));
    oBank.Add("version", PropertyNode::Int(1));
    oBank.Add("library", PropertyNode::String(rBank.oLibrary));
    oBank.Add("type", PropertyNode::String(rBank.oType));
    oBank.Add("path", PropertyNode::String(rBank.oPath));
    oBank.Add("extension", PropertyNode::String("fsb"));
    for (size_t i = 0; i < rBank.aWaves.size(); i++)
    {
      const SoundWave& rWave = rBank.aWaves[i];
      // A wave without a key is named by its position, counting keyed waves too: if only the first
      // of two has a key, the second is still "W1".
      oBank.Add(rWave.oKey.empty() ? "W" + std::to_string(i) : rWave.oKey, PropertyNode::Block({{"flags", PropertyNode::Int(rWave.iFlags)},
                                                               {"frequency", PropertyNode::Int(rWave.iFrequency)},
                                                               {"length", PropertyNode::Float(rWave.fLength)}}));
    }
    // Extra properties come after the standard ones and the waves, in the order given.
    for (const auto& rExtra : rBank.aExtra) oBank.Add(rExtra.first, rExtra.second);
    std::string oSymbol = "bank_" + rBank.oName;
    // Only the symbol is lower-cased; the block inside keeps the bank's spelling. A bank "Farm"
    // gets the symbol "bank_farm_Main" around a block "Farm". The lambda takes an unsigned char
    // because tolower is undefined for negative values.
    std::transform(oSymbol.begin(), oSymbol.end(), oSymbol.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const PropertyNode oOuter = PropertyNode::Block({{rBank.oName, PropertyNode::Block(oBank)}});
    oFile.AddSymbol(oSymbol + "_Main", rSection, PropertyTreeWriter::WriteBlock(rSection, oOuter));
  }
  return oFile.Write();
}

// Turns the list of samples into parallel arrays, where index i of each describes sample i. The
// random ranges are the exception, with a minimum and maximum per sample: sample 2 has its volume
// range at indices 4 and 5 of "volrand".
PropertyNode SoundBankWriter::SoundBlock(const SoundDef& a_rSound)
{
  std::vector<std::string> aBanks;
  std::vector<PropertyNode> aWaves, aTracks, aLoop, aLoopStarts;
  std::vector<float> aVolumes, aVolRand, aPitches, aPitchRand, aStarts, aDelays, aWeights;
  for (const SoundSample& rSample : a_rSound.aSamples)
  {
    aBanks.push_back(rSample.oBank);
    aWaves.push_back(PropertyNode::Int(rSample.iWave));
    aVolumes.push_back(rSample.fVolume);
    aVolRand.insert(aVolRand.end(), {rSample.fVolumeRandMin, rSample.fVolumeRandMax});
    aPitches.push_back(rSample.fPitch);
    aPitchRand.insert(aPitchRand.end(), {rSample.fPitchRandMin, rSample.fPitchRandMax});
    aStarts.push_back(rSample.fStart);
    aDelays.push_back(rSample.fVariableDelay);
    aWeights.push_back(rSample.fWeight);
  }
  // The track arrays are copied as given and not checked against each other or the number of
  // samples, so the caller must keep them consistent.
  for (int32_t iCount : a_rSound.aTracks) aTracks.push_back(PropertyNode::Int(iCount));
  for (bool bLoop : a_rSound.aTrackLoop) aLoop.push_back(PropertyNode::Bool(bLoop));
  for (int32_t iLoops : a_rSound.aLoopStarts) aLoopStarts.push_back(PropertyNode::Int(iLoops));
  return PropertyNode::Block({
      {"id", PropertyNode::Int(a_rSound.iId)},
      {"category", PropertyNode::String(a_rSound.oCategory)},
      {"flags", PropertyNode::Int(a_rSound.iFlags)},
      {"mindist", PropertyNode::Float(a_rSound.fMinDistance)},
      {"priority", PropertyNode::Int(a_rSound.iPriority)},
      {"banks", PropertyNode::Strings(aBanks)},
      {"waves", PropertyNode::Array(aWaves)},
      {"volumes", PropertyNode::Floats(aVolumes)},
      {"volrand", PropertyNode::Floats(aVolRand)},
      {"pitches", PropertyNode::Floats(aPitches)},
      {"pitchrand", PropertyNode::Floats(aPitchRand)},
      {"starts", PropertyNode::Floats(aStarts)},
      {"vardelays", PropertyNode::Floats(aDelays)},
      {"tracks", PropertyNode::Array(aTracks)},
      {"weights", PropertyNode::Floats(aWeights)},
      {"trackloop", PropertyNode::Array(aLoop)},
      {"loopstarts", PropertyNode::Array(aLoopStarts)},
  });
}

// Uses a reduced form of the sound block with a single bank and wave, still wrapped in arrays
// under the same keys as SoundBlock.
PropertyNode SoundBankWriter::VOBlock(int32_t a_iId, int32_t a_iFlags, const std::string& a_rBank, int32_t a_iWave)
{
  return PropertyNode::Block({{"id", PropertyNode::Int(a_iId)},
                              {"flags", PropertyNode::Int(a_iFlags)},
                              {"banks", PropertyNode::Strings({a_rBank})},
                              {"waves", PropertyNode::Array({PropertyNode::Int(a_iWave)})}});
}

std::vector<uint8_t> SoundBankWriter::WriteSoundBank(const std::string& a_rName, const std::vector<PropertyNode>& a_rSounds, bool a_bLocalised)
{
  PropertyBlock oBank;
  // The count is taken from the same list that produces the keys: three sounds give 3 and the keys
  // "S0" to "S2".
  oBank.Add("numsounds", PropertyNode::Int(int32_t(a_rSounds.size())));
  oBank.Add("name", PropertyNode::String(a_rName));
  oBank.Add("localised", PropertyNode::Int(a_bLocalised ? 1 : 0));
  for (size_t i = 0; i < a_rSounds.size(); i++) oBank.Add("S" + std::to_string(i), a_rSounds[i]);
  return PropertyTreeWriter::WriteFile(PropertyNode::Block({{a_rName, PropertyNode::Block(oBank)}}));
}

std::vector<uint8_t> SoundBankWriter::WriteSoundBank(const std::string& a_rName, const std::vector<SoundDef>& a_rSounds, bool a_bLocalised)
{
  std::vector<PropertyNode> aBlocks;
  // The order of the definitions is kept, so a definition's index is also the number in its "S"
  // key.
  for (const SoundDef& rSound : a_rSounds) aBlocks.push_back(SoundBlock(rSound));
  return WriteSoundBank(a_rName, aBlocks, a_bLocalised);
}

}  // namespace fixtures

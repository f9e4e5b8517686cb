/*
 * Builds named 16-bit sample entries (a sine, a constant level or several mono entries woven
 * together) and packs them into one sound container in memory. The makers return plain entries, so
 * their results can feed each other or go straight to Write, which puts out a header, a table of
 * entries and then the samples.
 */
#include "Fixtures/FSBWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Fixtures/ByteBuffer.h"

namespace fixtures {

FSBWriter::Entry FSBWriter::Tone(const std::string& a_rName, float a_fFrequency, uint32_t a_uiRate, float a_fSeconds, float a_fLevel)
{
  Entry oEntry;
  oEntry.oName = a_rName;
  oEntry.uiRate = a_uiRate;
  // Rounds to the nearest frame: 0.25 s at 22050 Hz is 5512.5, so 5513 frames.
  const uint32_t uiFrames = uint32_t(std::lround(double(a_fSeconds) * a_uiRate));
  oEntry.oData.resize(uiFrames);
  const double dPi = 3.14159265358979323846;
  for (uint32_t i = 0; i < uiFrames; i++)
    oEntry.oData[i] = int16_t(std::lround(32767.0 * a_fLevel * std::sin(2.0 * dPi * a_fFrequency * double(i) / a_uiRate)));
  return oEntry;
}

FSBWriter::Entry FSBWriter::Constant(const std::string& a_rName, int16_t a_iValue, uint32_t a_uiRate, uint32_t a_uiFrames)
{
  Entry oEntry;
  oEntry.oName = a_rName;
  oEntry.uiRate = a_uiRate;
  oEntry.oData.assign(a_uiFrames, a_iValue);
  return oEntry;
}

FSBWriter::Entry FSBWriter::Interleave(const std::string& a_rName, const std::vector<Entry>& a_rChannels)
{
  Entry oEntry;
  oEntry.oName = a_rName;
  oEntry.uiChannels = uint32_t(a_rChannels.size());
  // Leaves zero channels and no samples; the rate below is read from the first channel, so one
  // must exist.
  if (a_rChannels.empty()) return oEntry;
  oEntry.uiRate = a_rChannels[0].uiRate;
  size_t uiFrames = a_rChannels[0].oData.size();
  for (const Entry& rChannel : a_rChannels) uiFrames = std::min(uiFrames, rChannel.oData.size());
  for (size_t f = 0; f < uiFrames; f++)
    for (const Entry& rChannel : a_rChannels) oEntry.oData.push_back(rChannel.oData[f]);
  return oEntry;
}

std::vector<uint8_t> FSBWriter::Write(const std::vector<Entry>& a_rEntries)
{
  ByteBuffer oOut;
  oOut.PutBytes("PFSB", 4);
  oOut.Put<uint32_t>(1);
  oOut.Put<uint32_t>(uint32_t(a_rEntries.size()));
  oOut.Put<uint32_t>(0);
  // Sample offsets count from the file's start, past 16 header bytes and 48 per entry: with two
  // entries the first samples lie at 112.
  uint32_t uiOffset = 16 + 48 * uint32_t(a_rEntries.size());
  for (const Entry& rEntry : a_rEntries)
  {
    char szName[32] = {};
    std::memcpy(szName, rEntry.oName.data(), std::min<size_t>(rEntry.oName.size(), 31));
    oOut.PutBytes(szName, 32);
    oOut.Put<uint32_t>(rEntry.uiRate);
    oOut.Put<uint16_t>(uint16_t(rEntry.uiChannels));
    oOut.Put<uint16_t>(16);
    // Frames, not samples; an entry of no channels gets 0 instead of a division by zero.
    oOut.Put<uint32_t>(rEntry.uiChannels ? uint32_t(rEntry.oData.size() / rEntry.uiChannels) : 0);
    oOut.Put<uint32_t>(uiOffset);
    uiOffset += uint32_t(rEntry.oData.size() * 2);
  }
  // Must keep the table's order, as the offsets were summed in it.
  for (const Entry& rEntry : a_rEntries)
    for (int16_t iValue : rEntry.oData) oOut.Put<int16_t>(iValue);
  return oOut.Bytes();
}

}  // namespace fixtures

/*
 * Builds an ambient-sound file in a single section: a count, then a packed array of fixed-size
 * records, each reachable through its own symbol. One function makes the bytes in memory and the
 * other writes the same bytes to disk.
 */
#include "Fixtures/AmbientSoundWriter.h"

#include <fstream>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

std::vector<uint8_t> WriteAmbientSounds(const std::vector<AmbientSoundDesc>& a_rSounds, std::optional<int32_t> a_oDeclaredCount)
{
  KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  // A declared count replaces only this number; all records are still written, so two sounds can
  // be announced as five.
  const uint32_t uiCount = rSection.Put<int32_t>(a_oDeclaredCount ? *a_oDeclaredCount : int32_t(a_rSounds.size()));
  // The records keep 16-byte alignment after the count.
  while (rSection.Size() % 16 != 0) rSection.Put<uint8_t>(0);
  // Each record is eight 4-byte values, 32 bytes, so aligning the first keeps the rest aligned.
  const uint32_t uiSounds = rSection.Size();
  for (const AmbientSoundDesc& rSound : a_rSounds)
  {
    for (float f : rSound.afPosition) rSection.Put<float>(f);
    rSection.Put<int32_t>(rSound.iSoundId);
    rSection.Put<float>(rSound.fVolume);
    rSection.Put<int32_t>(rSound.iFlags);
    rSection.Put<int32_t>(rSound.iCue);
  }
  oWriter.AddSymbol("numsounds", rSection, uiCount);
  oWriter.AddSymbol("sounds", rSection, uiSounds);
  return oWriter.Write();
}

void WriteAmbientSoundFile(const std::string& a_rPath, const std::vector<AmbientSoundDesc>& a_rSounds, std::optional<int32_t> a_oDeclaredCount)
{
  const std::vector<uint8_t> aBytes = WriteAmbientSounds(a_rSounds, a_oDeclaredCount);
  std::ofstream oFile(a_rPath, std::ios::binary);
  oFile.write(reinterpret_cast<const char*>(aBytes.data()), std::streamsize(aBytes.size()));
}

}  // namespace fixtures

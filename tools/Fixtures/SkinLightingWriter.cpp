/*
 * Builds the skin-lighting data in a single section, reserving zeroed records first and filling in
 * their pointers as names are appended behind them.
 */
#include "Fixtures/SkinLightingWriter.h"

namespace fixtures {

void AddSkinLighting(KVZWriter& a_rWriter, const std::vector<SkinLight>& a_rLights)
{
  KVZWriter::Section& rMain = a_rWriter.AddSection();
  const uint32_t uiHeader = rMain.Put<int32_t>(int32_t(a_rLights.size()));
  rMain.PutZeros(4);
  // All records are reserved together so they stay contiguous: with two lights they sit at 8 and
  // 48, and names begin at 88.
  const uint32_t uiLights = rMain.PutZeros(40 * a_rLights.size());
  rMain.SetPointer(uiHeader + 4, rMain, uiLights);
  for (size_t l = 0; l < a_rLights.size(); l++)
  {
    const SkinLight& rLight = a_rLights[l];
    const uint32_t uiAt = uiLights + 40 * uint32_t(l);
    rMain.Set<int32_t>(uiAt + 32, int32_t(rLight.oMaterials.size()));
    const uint32_t uiNames = rMain.PutZeros(4 * rLight.oMaterials.size());
    rMain.SetPointer(uiAt + 36, rMain, uiNames);
    // A texture without a name keeps the null pointer from the zero fill.
    for (uint32_t t = 0; t < 4; t++)
      if (rLight.aoTextures[t]) rMain.SetPointer(uiAt + 4 * t, rMain, rMain.PutString(*rLight.aoTextures[t]));
    for (size_t m = 0; m < rLight.oMaterials.size(); m++) rMain.SetPointer(uiNames + 4 * uint32_t(m), rMain, rMain.PutString(rLight.oMaterials[m]));
    // Name texts have any length, so this realigns the next light's pointer array.
    rMain.Align(4);
  }
  a_rWriter.AddSymbol("skinlight", rMain, uiHeader);
}

std::vector<uint8_t> WriteSkinLighting(const std::vector<SkinLight>& a_rLights)
{
  KVZWriter oWriter;
  AddSkinLighting(oWriter, a_rLights);
  return oWriter.Write();
}

}  // namespace fixtures

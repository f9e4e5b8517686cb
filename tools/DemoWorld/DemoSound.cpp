// Sound data: the wave-bank description with the sound categories, and the
// table of sound breakpoints of animations. No bank plays yet.
#include "DemoWorld/DemoFamilies.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"

namespace demoworld {

void WriteSoundFiles(DataSet& a_rData)
{
  fixtures::KVZWriter oBanks;
  fixtures::KVZWriter::Section& rSection = oBanks.AddSection();
  fixtures::PropertyBlock oMeta;
  oMeta.Add("Wavebanks", fixtures::PropertyValue::Strings({}));
  oMeta.Add("Categories", fixtures::PropertyValue::Strings({"default", "Music", "VO", "Ingame"}));
  oBanks.AddSymbol("soundmetadata_Main", rSection, fixtures::AddPropertyTree(rSection, oMeta));
  a_rData.Add("Data/Assets/lib_wavebank.kvz", oBanks);

  fixtures::KVZWriter oBreakpoints;
  fixtures::KVZWriter::Section& rTable = oBreakpoints.AddSection();
  oBreakpoints.AddSymbol("Main", rTable, fixtures::AddSoundBreakpoints(rTable, {}).uiTable);
  a_rData.Add("Data/Sound/AnimSoundBP.kvz", oBreakpoints);
}

}  // namespace demoworld

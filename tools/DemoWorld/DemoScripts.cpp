// The units' state-machine scripts: the text of tools/DemoScripts tokenised
// into the token file and its line file.
#include "DemoWorld/DemoFamilies.h"
#include "Fixtures/ScriptWriter.h"

namespace demoworld {

void WriteUnitScriptFiles(DataSet& a_rData)
{
  const fixtures::ScriptStream oStream = fixtures::TokeniseScript(fixtures::DemoScriptText());
  a_rData.Add("Data/Units/allfsms.kvz", fixtures::ScriptTokenFile(oStream));
  a_rData.Add("Data/Units/allfsmsD.kvz", fixtures::ScriptLineFile(oStream));
}

const FamilyRegistration kScriptsFamily{"scripts", 70, WriteUnitScriptFiles};

}  // namespace demoworld

// The game's command line and its console lines: the first line of the input
// is the process's command line, run early and once the developer tools
// exist; every other line is a console line typed after the first frame
// (fsm.call arguments, story jumps, teleports, shot times, cheats), and a
// few frames run the deferred queue. "save" and "load" are refused: nothing
// is written. The command line is also read into the option record, whose
// every option and value is walked.
#include <string>

#include "Debug/APrimeDebug.h"
#include "Plugins/PDebug/crExecutor.h"
#include "Tasks/ADevOptions.h"
#include "Win32/Win32Layer.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

TBOOL RefuseFiles(TINT32, char**, crCFunc*) { return TFALSE; }

void RefuseCommand(const char* a_szName)
{
  if (crCFunc* pFunc = crExecutor_FindCommand(a_szName)) pFunc->m_pfnCallback = &RefuseFiles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    const std::string oInput(reinterpret_cast<const char*>(a_pData), a_uiSize);
    size_t uiEnd = oInput.find('\n');
    if (uiEnd == std::string::npos) uiEnd = oInput.size();
    const std::string oCommandLine = oInput.substr(0, uiEnd);
    Win32Layer::SetCommandLine(oCommandLine.c_str());
    ADevOptions oOptions;
    oOptions.Parse(oCommandLine.c_str(), " -simstate");
    for (TINT32 i = 0; i < oOptions.GetCount(); i++)
    {
      const ADevOptions::Option& rOption = oOptions.GetOption(i);
      const std::string oName(rOption.m_szName, rOption.m_uiNameLength);
      fuzz::Keep(double(oOptions.Has(oName.c_str())));
      for (TINT32 n = 0; const char* szValue = oOptions.GetValue(oName.c_str(), n); n++) fuzz::Keep(double(szValue[0]));
    }
    fuzz::Keep(double(oOptions.HasDeveloperOption()));
    crExecutor_Initialise();
    RefuseCommand("save");
    RefuseCommand("load");
    APrimeDebug::Initialise();
    APrimeDebug::OnRendererCreated();
    APrimeDebug::Update(1.0f);
    size_t uiStart = uiEnd + 1;
    while (uiStart < oInput.size())
    {
      uiEnd = oInput.find('\n', uiStart);
      if (uiEnd == std::string::npos) uiEnd = oInput.size();
      crExecutor_ExecuteLine(oInput.substr(uiStart, uiEnd - uiStart).c_str());
      uiStart = uiEnd + 1;
    }
    for (int i = 0; i < 3; i++) APrimeDebug::Update(300.0f);
    fuzz::Keep(double(APrimeDebug::GetQueuedCount()));
    APrimeDebug::OnRendererDestroyed();
  });
}

// Console lines and batch files: the input runs line by line, then as a
// batch file, then key bindings it made fire over a few frames of keys taken
// from its bytes; its first line is completed as a name. "save" and "load"
// reach only bare file names in the fuzzer's own folder.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Plugins/PDebug/PDebugBindings.h"
#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/PDebugWarnings.h"
#include "Plugins/PDebug/crExecutor.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

// One of each kind of variable.
struct Variables
{
  crCVar oInt, oBool, oEnum, oHash, oFloat, oUniform, oVector, oMatrix, oText, oFixed;
  TFLOAT afUniform[4];
  TFLOAT afMatrix[16];
};
Variables s_oVariables;

crCFunc s_oSave;
crCFunc s_oLoad;
crCFuncCallback s_pfnSave = TNULL;
crCFuncCallback s_pfnLoad = TNULL;

// The file argument as a name in the fuzzer's folder; other paths refused.
TBOOL InFolder(TINT32 a_iArgc, char** a_ppArgv, crCFuncCallback a_pfnCommand)
{
  if (a_iArgc < 2) return a_pfnCommand(a_iArgc, a_ppArgv, TNULL);
  const std::string oName = a_ppArgv[1];
  if (oName.empty() || oName == "." || oName == ".." || oName.find_first_of("/\\:") != std::string::npos) return TFALSE;
  std::string oPath = fuzz::Folder() + "/" + oName;
  std::vector<char*> aArguments(a_ppArgv, a_ppArgv + a_iArgc);
  aArguments[1] = oPath.data();
  return a_pfnCommand(a_iArgc, aArguments.data(), TNULL);
}

TBOOL Save(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  return InFolder(a_iArgc, a_ppArgv, s_pfnSave);
}

TBOOL Load(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  return InFolder(a_iArgc, a_ppArgv, s_pfnLoad);
}

// The file commands replaced by their confined forms.
void Confine(const char* a_szName, crCFunc& a_rRecord, crCFuncCallback& a_rpfnOriginal, crCFuncCallback a_pfnConfined)
{
  crCFunc* pFunc = crExecutor_FindCommand(a_szName);
  if (!pFunc) return;
  a_rpfnOriginal = pFunc->m_pfnCallback;
  const char* szDescription = pFunc->m_szDescription;
  const char* szUsage = pFunc->m_szUsage;
  crCFunc_Destroy(pFunc);
  a_rRecord = {};
  crCFunc_Create(&a_rRecord, a_szName, szDescription, szUsage, a_pfnConfined, -1, 0);
}

void Start()
{
  crExecutor_Initialise();
  PDebugBindings_Initialise();
  PDebugKeys_Reset();
  Confine("save", s_oSave, s_pfnSave, Save);
  Confine("load", s_oLoad, s_pfnLoad, Load);
  Variables& v = s_oVariables;
  v = {};
  const char* szEnum = "The phase (0=Dawn,1=Morning,2=Afternoon)";
  crCVar_CreateInt(&v.oInt, "test.int", "", CR_CVAR_VALIDATE_RANGE, 0, TNULL, 0, -100, 100, 1);
  crCVar_CreateInt(&v.oBool, "test.bool", "", CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE, 0, TNULL, 0);
  crCVar_CreateInt(&v.oEnum, "test.enum", szEnum, CR_CVAR_ENUM | CR_CVAR_VALIDATE_RANGE, 0, TNULL, 0, 0, 2, 1);
  crCVar_CreateInt(&v.oHash, "test.hash", "", CR_CVAR_HASH, 0, TNULL, 0);
  crCVar_CreateFloat(&v.oFloat, "test.float", "", CR_CVAR_VALIDATE_RANGE, 0.5f, TNULL, 0, 0.0f, 1000.0f, 10.0f);
  crCVar_CreateUniform4Ptr(&v.oUniform, "test.uniform", "", 0, v.afUniform, TNULL, 0);
  crCVar_Create(&v.oVector, "test.vector", "", 0, CR_CVAR_VECTOR4, TNULL, TNULL, TNULL, 0);
  crCVar_Create(&v.oMatrix, "test.matrix", "", 0, CR_CVAR_MATRIX44, TNULL, v.afMatrix, TNULL, 0);
  crCVar_Create(&v.oText, "test.text", "", 0, CR_CVAR_STRING, "text", TNULL, TNULL, 0);
  crCVar_CreateInt(&v.oFixed, "test.fixed", "", CR_CVAR_READ_ONLY, 4, TNULL, 0);
}

void Stop()
{
  PDebugBindings_Shutdown();
  crExecutor_Shutdown();
  PDebugWarnings_Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    Start();
    const std::string oInput(reinterpret_cast<const char*>(a_pData), a_uiSize);

    size_t uiStart = 0;
    std::string oFirstLine;
    while (uiStart <= oInput.size())
    {
      size_t uiEnd = oInput.find('\n', uiStart);
      if (uiEnd == std::string::npos) uiEnd = oInput.size();
      const std::string oLine = oInput.substr(uiStart, uiEnd - uiStart);
      if (uiStart == 0) oFirstLine = oLine;
      crExecutor_ExecuteLine(oLine.c_str());
      PDebugWarnings_Add("%s", oLine.c_str());
      uiStart = uiEnd + 1;
    }

    const std::string oPath = fuzz::Folder() + "/input.cfg";
    {
      std::ofstream oFile(oPath, std::ios::binary | std::ios::trunc);
      oFile.write(oInput.data(), std::streamsize(oInput.size()));
    }
    crExecutor_ExecuteFile(oPath.c_str());

    // A few frames, each holding the keys its bytes name.
    for (size_t uiFrame = 0; uiFrame < 4 && uiFrame < a_uiSize; uiFrame++)
    {
      for (TINT32 i = 0; i < PDEBUGKEYS_NUM_KEYS; i++) PDebugKeys_SetDown(i, TFALSE);
      for (size_t i = uiFrame; i < a_uiSize && i < uiFrame + 3; i++) PDebugKeys_SetDown(a_pData[i] % PDEBUGKEYS_NUM_KEYS, TTRUE);
      PDebugBindings_Update();
      PDebugKeys_EndFrame();
    }

    char acCompleted[128];
    if (crExecutor_Complete(oFirstLine.c_str(), acCompleted, sizeof(acCompleted))) fuzz::Keep(double(strlen(acCompleted)));
    Stop();
  });
}

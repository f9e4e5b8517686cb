// Fuzz target: the controls file (a resource file whose "Main" block holds
// the input maps), read by the input map manager.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Input/AInputMapManager.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

struct Engine
{
  Engine()
  {
    const std::filesystem::path oFolder = std::filesystem::temp_directory_path() / ("controls_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(oFolder / "Logs");
    std::filesystem::create_directories(oFolder / "Data" / "Options");
    std::filesystem::current_path(oFolder);
    TUtil::VORLENParams oParams;
    oParams.szName = "controlsfuzz";
    TUtil::VorlenCreate(oParams);
    TUtil::SetTPStringPool(new TPString8Pool(1024, 0, GetGlobalAllocator(), TNULL));
    pManager = new AInputMapManager;
  }
  AInputMapManager* pManager;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  static Engine s_oEngine;
  FILE* pFile = fopen("Data/Options/Controls_Win.kvz", "wb");
  if (!pFile) return 0;
  if (a_uiSize) fwrite(a_pData, 1, a_uiSize, pFile);
  fclose(pFile);
  if (s_oEngine.pManager->ReadControlsData())
  {
    // Every map is usable: push it, ask for the commands of a few events.
    for (TINT32 i = 0; i < s_oEngine.pManager->GetNumMaps(); i++)
    {
      AInputMap* pMap = s_oEngine.pManager->GetMap(i);
      s_oEngine.pManager->PushInputMap(pMap);
      AInputCommandArray oCommands;
      for (TINT32 iDoodad : {0x20020, 0x2003D, 0x10009, 0x30001, -1})
      {
        TInputInterface::InputEvent oEvent(TNULL, iDoodad, TInputInterface::EVENT_TYPE_DOWN);
        s_oEngine.pManager->GetEventCommands(oEvent, oCommands);
      }
      pMap->GetDoodadForCommand(AInputCommand_OK);
      s_oEngine.pManager->PopInputMap();
    }
  }
  return 0;
}

// Reads the controls file "Data/Options/Controls_Win.kvz" (a resource file
// whose "Main" block holds the input maps) through the input map manager,
// then pushes each map it made and asks it for the commands of a few events
// and the key of a command. A manager is made for each input and destroyed
// after it, so no map reaches the next input.
#include "Input/AInputMapManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("Data/Options/Controls_Win.kvz", a_pData, a_uiSize);
    AInputMapManager* pManager = new AInputMapManager;
    TFLOAT fSum = 0.0f;
    if (pManager->ReadControlsData())
    {
      for (TINT32 i = 0; i < pManager->GetNumMaps(); i++)
      {
        AInputMap* pMap = pManager->GetMap(i);
        pManager->PushInputMap(pMap);
        AInputCommandArray oCommands;
        for (TINT32 iDoodad : {0x20020, 0x2003D, 0x10009, 0x30001, -1})
        {
          TInputInterface::InputEvent oEvent(TNULL, iDoodad, TInputInterface::EVENT_TYPE_DOWN);
          pManager->GetEventCommands(oEvent, oCommands);
          fSum += TFLOAT(oCommands.GetNumCommands());
        }
        fSum += TFLOAT(pMap->GetDoodadForCommand(AInputCommand_OK));
        fSum += TFLOAT(pMap->GetBindings().GetNumElements());
        pManager->PopInputMap();
      }
    }
    fuzz::Keep(fSum);
    delete pManager;
  });
}

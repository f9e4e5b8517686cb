// Builds the gates from a locator file ("loc.kvz", whose names are read as
// gate names), opens, swings, searches and closes them, then reads a
// quick-save record ("record") into them and saves them again. The rest of
// the input is also read as one gate name.
#include <string>
#include <vector>

#include "File/TKVZ.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AGateManager.h"
#include "Terrain/ATerrainLocatorList.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  // The gates' models go through the model registry of the renderer's set-up.
  fuzz::GameRenderer();
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    std::vector<fuzz::File> oFiles = fuzz::SplitFiles(a_pData, a_uiSize, "name");
    std::vector<TUINT8> aRecord;
    std::string oName;
    for (const fuzz::File& rFile : oFiles)
    {
      if (rFile.oName == "record") aRecord = rFile.oBytes;
      if (rFile.oName == "name") oName.assign(rFile.oBytes.begin(), rFile.oBytes.end());
    }
    double dSum = 0.0;
    AGateManager::GateName oParsed;
    if (AGateManager::ParseGateName(oName.c_str(), oParsed)) dSum += oParsed.m_iModel + oParsed.m_iType + oParsed.m_iNumber + oParsed.m_fAngle;
    dSum += AGateManager::FindGateType(oName.c_str());

    fuzz::Serve(oFiles);
    ATerrainLocatorList* pList = new ATerrainLocatorList;
    TKVZ* pLocators = new TKVZ;
    if (pLocators->Load("loc.kvz", 0) == TKVZ::LOAD_OK)
      pList->Create(pLocators);
    else
      delete pLocators;
    AGateManager* pGates = new AGateManager(pList);
    for (TINT32 t = 0; t <= AGateManager::NUM_GATE_TYPES; t++)
    {
      pGates->OpenGatesOfType(t, (t & 1) != 0);
      TFLOAT fBest = 1e9f;
      dSum += pGates->FindClosestPadlock(t, TVector4(0.0f, 0.0f, 0.0f, 1.0f), fBest, TFALSE) != TNULL;
      dSum += pGates->FindGate(t, 1) != TNULL;
    }
    for (TINT32 i = 0; i < 40; i++) pGates->Update(0.1f);
    dSum += pGates->IsGateOpen(TPString8("barn")) + pGates->IsGateOpen(TPString8("tomato"));
    pGates->CloseGatesOfType(2);

    AHackedQuickSave::Buffer oRecord(aRecord.data(), TUINT32(aRecord.size()));
    pGates->Load(&oRecord);
    AHackedQuickSave::Buffer oSaved(4096);
    pGates->Save(&oSaved);
    dSum += oSaved.GetCursor();
    for (TINT32 i = 0; i < pGates->GetNumGates(); i++) dSum += pGates->GetGate(i)->m_bOpen;
    fuzz::Keep(dSum);
    delete pGates;
    delete pList;
  });
}

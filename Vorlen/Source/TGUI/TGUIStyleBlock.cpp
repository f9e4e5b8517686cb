#include "TGUI/TGUIStyleBlock.h"

#include "Plugins/PPropertyParser/PPropertyWriter.h"
#include "TGUI/TGUIBlockReading.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyle.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUIStyleBlock, PPropertyBlock, 0, 1)

TGUIStyleBlock::TGUIStyleBlock() : PPropertyBlock(TPString8("style"), 1) {}

TBOOL TGUIStyleBlock::Read(PPropertyReader* a_pReader)
{
  PProperties* pList = TNULL;
  TGUIBlockReading::Token oStart;
  TGUIDeserialisable* pObject = TGUIBlockReading::ReadObject(a_pReader, pList, oStart);
  if (!pList) return TTRUE;
  if (!pObject || !pObject->IsA(&TGetClass(TGUIStyle)))
  {
    TGUIBlockReading::Report(a_pReader, oStart, TString8("Top-level style is not a TGUIStyle!"));
    if (pObject) pObject->Delete();
    delete pList;
    return TFALSE;
  }
  TGUIStyle* pStyle = static_cast<TGUIStyle*>(pObject);
  TGUIManager* pManager = TGUIManager::GetSingleton();
  if (pStyle->InstallProperties(pList) && pManager)
    pManager->AddStyle(pStyle);
  else
    pStyle->Delete();
  delete pList;
  return TTRUE;
}

TBOOL TGUIStyleBlock::Write(PPropertyWriter* a_pWriter)
{
  TGUIManager* pManager = TGUIManager::GetSingleton();
  if (!pManager) return TTRUE;
  TNodeList<TGUIStyle>& rStyles = pManager->GetStyles();
  for (TGUIStyle* pStyle = rStyles.Begin(); pStyle != rStyles.End(); pStyle = pStyle->Next())
  {
    if (!a_pWriter->WriteSection(GetName())) return TFALSE;
    PProperties* pList = new PProperties;
    if (!pList) return TFALSE;
    pStyle->Serialise(pList);
    const TBOOL bWritten = a_pWriter->WriteProperties(pList);
    delete pList;
    if (!bWritten) return TFALSE;
  }
  return TTRUE;
}

}  // namespace Vorlen

/*
 * Reads a "dialog" block into a widget that is registered with the GUI manager, and writes the
 * manager's dialogs back as one section each. Both directions use a temporary property list that
 * is deleted here on every path once filled: Read installs it into the widget, and Write fills it
 * from the widget's Serialise.
 */
#include "TGUI/TGUIDialogBlock.h"

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Plugins/PPropertyParser/PPropertyWriter.h"
#include "TGUI/TGUIBlockFields.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIWidget.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUIDialogBlock, PPropertyBlock, 0, 1)

TGUIDialogBlock::TGUIDialogBlock() : PPropertyBlock(TPString8("dialog"), 1) {}

TBOOL TGUIDialogBlock::Read(PPropertyReader* a_pReader)
{
  PProperties* pList = TNULL;
  TGUIBlockFields::Token oStart;
  TGUIDeserialisable* pObject = TGUIBlockFields::ReadObject(a_pReader, pList, oStart);
  if (!pList) return TTRUE;
  TGUIManager* pManager = TGUIManager::GetSingleton();
  // A missing object, an object that is no widget and a missing manager all end here with the same
  // message.
  if (!pObject || !pObject->IsA(&TGetClass(TGUIWidget)) || !pManager)
  {
    TGUIBlockFields::Report(a_pReader, oStart, TString8("Top-level dialog is not a TGUIWidget!"));
    if (pObject) pObject->Delete();
    delete pList;
    return TFALSE;
  }
  TGUIWidget* pWidget = static_cast<TGUIWidget*>(pObject);
  // Registered whatever its reading gives.
  pWidget->InstallProperties(pList);
  // Added after the install, so the manager receives a widget that already has its properties.
  pManager->AddDialog(pWidget, TGUISkuFunction(0));
  delete pList;
  return TTRUE;
}

TBOOL TGUIDialogBlock::Write(PPropertyWriter* a_pWriter)
{
  TGUIManager* pManager = TGUIManager::GetSingleton();
  if (!pManager) return TTRUE;
  TNodeList<TGUIManager::DialogEntry>& rDialogs = pManager->GetDialogs();
  for (TGUIManager::DialogEntry* pEntry = rDialogs.Begin(); pEntry != rDialogs.End(); pEntry = pEntry->Next())
  {
    if (!a_pWriter->WriteSection(GetName())) return TFALSE;
    PProperties* pList = new PProperties;
    if (!pList) return TFALSE;
    // A dialog without condition terms gets no "skufunction" entry.
    if (pEntry->GetConditions().GetTerms().Size() > 0)
    {
      TPString8 oText;
      pEntry->GetConditions().ToString(oText, TGUISkuTerm::s_aszWordNotation, pManager->GetSkuNames());
      pList->SetProperty(TPString8("skufunction"), PPropertyValue(oText));
    }
    if (pEntry->GetWidget()) pEntry->GetWidget()->Serialise(pList);
    const TBOOL bWritten = a_pWriter->WriteProperties(pList);
    // Deleted before the result is tested, so a failed write does not leak the list.
    delete pList;
    if (!bWritten) return TFALSE;
  }
  return TTRUE;
}

}  // namespace Vorlen

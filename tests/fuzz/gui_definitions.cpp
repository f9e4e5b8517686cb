// Reads a definition file of the data-driven GUI through the GUI manager's
// blocks, then uses what it registered: texture sections and animations
// drawn at several times into tiled rectangles, fonts measured, laid out,
// drawn, cloned and written back, styles measured, drawn, hit-tested,
// cloned and written back; dialogs (widget trees) written back, cloned,
// put under a screen, measured, laid out, drawn, hit, pressed, navigated and
// taken apart. The widget plug-in's classes are registered, so dialogs may
// use its widgets and layouts; list boxes and tables are given entries and
// rows of too few and too many values before they are used.
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "Plugins/PGUI/PGUICore.h"
#include "Plugins/PGUI/PGUIMenuBar.h"
#include "Plugins/PGUI/PGUIMenuDialog.h"
#include "Plugins/PGUI/PGUIMenuTree.h"
#include "Plugins/PGUI/PGUIStackLayout.h"
#include "Plugins/PGUI/PGUIListBox.h"
#include "Plugins/PGUI/PGUITableBox.h"
#include "Plugins/PPropertyParser/PProperties.h"
#include "TGUI/TGUIComponentData.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUIWidget.h"
#include "TGUI/TGUIWindow.h"
#include "support/TFakeGUIFactories.h"
#include "support/TRecordingDisplayContext.h"

using namespace Vorlen;

namespace fuzzguidefinitions {

// The widget class that dialog blocks of the seeds name.
class TFuzzGUIWidget : public TGUIWidget
{
  TDECLARE_CLASS(TFuzzGUIWidget, TGUIWidget)

public:
  TFuzzGUIWidget() = default;
  TFuzzGUIWidget(const TFuzzGUIWidget& a_rOther) = default;
  TGUIWidget* Clone() const override { return new TFuzzGUIWidget(*this); }
  TBOOL CanFocus() const override { return TTRUE; }
  void UpdateSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};

TDEFINE_CLASS(TFuzzGUIWidget, TGUIWidget, 0, 1)

// The window class that dialog blocks of the seeds name.
class TFuzzGUIWindow : public TGUIWindow
{
  TDECLARE_CLASS(TFuzzGUIWindow, TGUIWindow)

public:
  TFuzzGUIWindow() = default;
  TFuzzGUIWindow(const TFuzzGUIWindow& a_rOther) = default;
  TGUIWidget* Clone() const override { return new TFuzzGUIWindow(*this); }
  void UpdateSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};

TDEFINE_CLASS(TFuzzGUIWindow, TGUIWindow, 0, 1)

void UseSections(TGUIManager& a_rManager, testsupport::TRecordingDisplayContext& a_rContext)
{
  TNodeList<TGUITextureSection>& rSections = a_rManager.GetTextureSections();
  for (TGUITextureSection* pSection = rSections.Begin(); pSection != rSections.End(); pSection = pSection->Next())
  {
    for (TFLOAT fTime : {0.0f, 0.37f, 2.5f, 1000.0f, -1.0f})
    {
      a_rContext.SetTime(fTime);
      for (TINT32 iMode = 0; iMode < 4; iMode++) a_rContext.DrawTextureSection(pSection, TColor(0xFFFFFFFFu), 3, 4, 37 + iMode, 64, iMode, 3 - iMode);
    }
  }
}

void UseFonts(TGUIManager& a_rManager, testsupport::TRecordingDisplayContext& a_rContext)
{
  static const TWCHAR s_wszText[] = u"Ab c\u00A0d\n\n ef\u2400gh ijklmnop qr\x01 st\r\n";
  TNodeList<TGUIFont>& rFonts = a_rManager.GetFonts();
  double dSum = 0.0;
  for (TGUIFont* pFont = rFonts.Begin(); pFont != rFonts.End(); pFont = pFont->Next())
  {
    TINT32 iWidth = 0;
    TINT32 iHeight = 0;
    pFont->GetTextSize(s_wszText, iWidth, iHeight);
    dSum += iWidth + iHeight + pFont->GetFirstCharCode() + pFont->GetLastCharCode();
    for (TINT32 iMaxWidth : {-1, 0, 30, 200})
    {
      TGUITextLineList oLines;
      pFont->LayoutText(s_wszText, &oLines, iMaxWidth & 3, TColor(), iWidth, iHeight, iMaxWidth, -1);
      a_rContext.DrawTextLines(oLines, 0, 0, 100, 100);
      dSum += iWidth + iHeight;
    }
    a_rContext.DrawText(TGUIRect(1, 2, 3, 4), pFont, TColor(), s_wszText, TGUIRect(1, 1, 2, 2));
    TGUIFont* pClone = pFont->Clone();
    if (pClone)
    {
      pClone->RemoveTexture(pClone->GetTextures().Size() > 0 ? pClone->GetTextures()[0] : 0);
      pClone->RebuildTextureList();
      PProperties oOut;
      pClone->Serialise(&oOut);
      delete pClone;
    }
  }
  fuzz::Keep(dSum);
}

// Each slot measured and drawn at a few sizes and states (twice, so the
// cached layouts are reused), with parameter values of the wrong kinds.
void UseStyle(const TGUIStyle& a_rStyle, testsupport::TRecordingDisplayContext& a_rContext)
{
  PPropertyValue aValues[TGUIStyle::MAX_PARAMETERS];
  aValues[0].SetString(u"param text");
  aValues[1].SetInteger(7);
  TGUIComponentData aData[8];
  const TINT32 iSlots = a_rStyle.GetNumSlots() < 8 ? a_rStyle.GetNumSlots() : 8;
  double dSum = 0.0;
  for (const TGUIRect& rRect : {TGUIRect(0, 0, 100, 40), TGUIRect(5, 5, 3, 2), TGUIRect(0, 0, -20, 7)})
  {
    for (TINT32 i = 0; i < iSlots; i++)
    {
      aData[i].SetRect(rRect);
      TINT32 iWidth = 0, iHeight = 0;
      TBOOL bFits = TTRUE;
      a_rStyle.GetSlotSize(i, aValues, iWidth, iHeight, 60, -1, bFits);
      dSum += iWidth + iHeight;
    }
    if (iSlots < a_rStyle.GetNumSlots()) continue;
    for (TUINT32 uiState : {0u, 1u, 5u, 0xFFFFFFFFu})
      for (TFLOAT fTime : {0.0f, 0.7f, 1e9f})
      {
        a_rContext.SetTime(fTime);
        a_rStyle.Render(a_rContext, TNULL, uiState, aValues, aData);
        dSum += a_rStyle.HitTest(TNULL, 1, 1, uiState, aValues, aData);
      }
  }
  fuzz::Keep(dSum);
}

// Presses, repeats and releases of the accept command, the directions and
// the pointer's button at a few places, with pointer moves between.
void PressWidget(TGUIScreen& a_rScreen, TGUIWidget* a_pWidget, TINT32 a_iSeed)
{
  const TUINT32 aActions[] = {0x1, 0x200, 0x400, 0x800, 0x1000, 0x4000};
  const TInputInterface::InputEvent oDown(TNULL, 7, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oRepeat(TNULL, 7, TInputInterface::EVENT_TYPE_REPEAT);
  const TInputInterface::InputEvent oUp(TNULL, 7, TInputInterface::EVENT_TYPE_UP);
  double dSum = 0.0;
  for (TUINT32 uiActions : aActions)
  {
    a_rScreen.SetPointerPosition(a_pWidget->GetX() + (a_iSeed * 13) % 97, a_pWidget->GetY() + (a_iSeed * 7) % 31);
    dSum += a_pWidget->OnButtonDown(&oDown, uiActions);
    dSum += a_pWidget->OnPointerMoved((a_iSeed * 29) % 211 - 20, a_iSeed % 17);
    dSum += a_pWidget->OnButtonRepeat(&oRepeat, uiActions);
    dSum += a_pWidget->OnButtonUp(&oUp, uiActions);
  }
  a_pWidget->Layout();
  fuzz::Keep(dSum);
}

// A copy of the dialog under a screen: drawn, hit at a few points, its
// widgets focused and navigated from in every direction with their state
// bits flipped, then its first child removed and the rest deleted.
void UseDialog(const TGUIWidget& a_rDialog, testsupport::TRecordingDisplayContext& a_rContext)
{
  TGUIWidget* pCopy = a_rDialog.Clone();
  if (!pCopy) return;
  TGUIScreen oScreen;
  oScreen.SetSize(800, 600);
  oScreen.SetDisplayContext(&a_rContext);
  oScreen.AddChild(pCopy);
  pCopy->UpdateSize(800, 600);
  pCopy->LayoutChildren();
  pCopy->UpdateSize(0xFFFF, 0xFFFF);
  pCopy->Layout();
  oScreen.Render();
  oScreen.ContinueRender();
  for (TINT32 iPoint : {0, 7, 55, 301})
  {
    oScreen.SetPointerPosition(iPoint, iPoint / 2);
    oScreen.UpdatePointer();
  }
  std::vector<TGUIWidget*> aWidgets;
  pCopy->ForEachWidget([](TGUIWidget* a_pWidget, void* a_pList) { static_cast<std::vector<TGUIWidget*>*>(a_pList)->push_back(a_pWidget); }, nullptr,
                       nullptr, &aWidgets);
  for (size_t i = 0; i < aWidgets.size() && i < 64; i++)
  {
    oScreen.SetFocus(aWidgets[i], i % 2 == 0);
    for (TINT32 iDirection = 0; iDirection < TGUIWidget::NUM_DIRECTIONS; iDirection++) oScreen.Navigate(iDirection);
    aWidgets[i]->SetFlags(0x1F, TUINT32(i * 7));
    PressWidget(oScreen, aWidgets[i], TINT32(i));
  }
  fuzz::Keep(double(aWidgets.size()) + (oScreen.GetFocus() == &oScreen));
  if (TGUIWidget* pFirst = pCopy->GetChild(0))
  {
    pCopy->RemoveChild(pFirst);
    pFirst->Delete();
  }
  oScreen.DeleteChildren();
}

// A menu of three entries (the last with a submenu, one entry holding no
// values at all) shown by a tree whose item type takes its styles from
// the file and its dialog prototypes from the named dialog.
PGUIMenuTreeItem* BuildFuzzMenu(PGUIMenuTree& a_rTree, PGUIMenuItemType* a_pType)
{
  PGUIMenuTreeItem* pMenu = new PGUIMenuTreeItem(a_pType, u"menu");
  pMenu->SetAllFlags(5);
  a_rTree.GetTopItem()->AttachChild(pMenu);
  pMenu->AddChild(u"a", 5);
  pMenu->AttachChild(new PGUIMenuTreeItem(a_pType, 0, 5));
  PGUIMenuTreeItem* pSub = pMenu->AddChild(u"c", 5);
  pSub->AddChild(u"d", 5);
  pSub->AddChild(u"e", 1);
  return pMenu;
}

// The tree opened with the dialog as every prototype, driven by keys, the
// stick and the pointer, then a menu bar of the same entries pressed.
void UseMenus(TGUIManager& a_rManager, const TPString8& a_rDialog, testsupport::TRecordingDisplayContext& a_rContext)
{
  TGUIScreen oScreen;
  oScreen.SetSize(800, 600);
  oScreen.SetDisplayContext(&a_rContext);
  PGUIMenuTree oTree;
  oTree.SetScreen(&oScreen);
  PGUIMenuTree::ResetHighlightDepth();
  const TGUIStyle* pStyle = a_rManager.GetStyles().Begin();
  const char* szStyle = pStyle != a_rManager.GetStyles().End() ? pStyle->GetName().GetString() : "none";
  PGUIMenuItemType* pType = oTree.AddItemType(szStyle, szStyle, szStyle, a_rDialog.GetString(), a_rDialog.GetString(), a_rDialog.GetString());
  PGUIMenuTreeItem* pMenu = BuildFuzzMenu(oTree, pType);
  double dSum = oTree.Open(pMenu, 300, 200);
  const TInputInterface::InputEvent oDown(TNULL, 7, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oRepeat(TNULL, 7, TInputInterface::EVENT_TYPE_REPEAT);
  for (TUINT32 uiActions : {0x800u, 0x400u, 0x200u, 0x1000u, 0x1u, 0x2u, 0x800u})
  {
    oScreen.GetInputManager()->OnButtonDown(&oDown, uiActions);
    oScreen.GetInputManager()->OnButtonRepeat(&oRepeat, uiActions);
    if (PGUIMenuDialog* pDialog = oTree.GetCurrentMenuDialog())
    {
      const TInputInterface::InputEvent oStick(TNULL, 0x10019, TInputInterface::EVENT_TYPE_POSITION, 0.2f * TFLOAT(uiActions & 7), -0.9f);
      dSum += pDialog->OnAxisMoved(&oStick, 0);
      dSum += pDialog->OnButtonDown(&oDown, uiActions);
    }
    dSum += oTree.GetNumMenus();
  }
  for (TINT32 iPoint : {310, 330, 420})
  {
    oScreen.SetPointerPosition(iPoint, iPoint - 100);
    oTree.UpdatePointer();
    oScreen.GetInputManager()->OnButtonDown(&oDown, 0x4000 | 0x10000);
  }
  oScreen.Render();
  oTree.Close();
  PGUIMenuBar* pBar = new PGUIMenuBar;
  pBar->SetLayout(new PGUIStackLayout);
  oScreen.AddChild(pBar);
  pBar->SetTree(&oTree);
  pBar->ShowMenu(pMenu);
  pBar->ShowMenuWithHighlight(pMenu->GetChild(2));
  for (TINT32 i = 0; i < pBar->GetChildCount(); i++)
  {
    pBar->GetChild(i)->OnButtonDown(&oDown, 0x1);
    pBar->GetChild(i)->OnButtonUp(&oDown, 0x1);
  }
  oTree.Close();
  oTree.DestroyMenus();
  fuzz::Keep(dSum);
  oScreen.DeleteChildren();
}

// Entries of 0 to 2 values, some disabled or hidden, for each list box;
// cells set up and rows of 0 to 2 values per column (at most 8 columns)
// for each table; then a few entries and rows moved to and removed.
void FillWidget(TGUIWidget* a_pWidget, void*)
{
  if (a_pWidget->IsA(&TGetClass(PGUIListBox)))
  {
    PGUIListBox* pList = static_cast<PGUIListBox*>(a_pWidget);
    for (TUINT32 i = 0; i < 7; i++)
    {
      PGUIItemData* pItem = new PGUIItemData(i % 3, i % 4 == 1 ? 4u : 5u);
      if (pItem->GetNumValues() > 0) pItem->GetValues()[0].SetString(u"entry");
      pList->AddItem(pItem);
    }
    pList->SetCurrentItem(pList->GetItems().Tail());
    pList->RemoveItem(pList->GetItems().Head());
    pList->ScrollToItem(pList->GetItems().Head());
  }
  if (a_pWidget->IsA(&TGetClass(PGUITableBox)))
  {
    PGUITableBox* pTable = static_cast<PGUITableBox*>(a_pWidget);
    pTable->SetupColumns();
    const TINT32 iColumns = pTable->GetNumColumns() < 8 ? pTable->GetNumColumns() : 8;
    for (TUINT32 i = 0; i < 6; i++)
    {
      const TUINT32 aCounts[8] = {i % 3, (i + 1) % 3, i % 2, 2, 0, 1, 2, 3};
      PGUIRowData* pRow = new PGUIRowData(TINT32(i) % 2 == 0 ? iColumns : iColumns / 2, aCounts, i % 4 == 1 ? 4u : 5u);
      if (pRow->GetNumValues(0) > 0) pRow->GetValues(0)[0].SetString(u"cell");
      pTable->AddRow(pRow);
    }
    pTable->ScrollToRow(pTable->GetRows().Tail());
    pTable->RemoveRow(pTable->GetRows().Head());
  }
}

void WriteBack(TGUIManager& a_rManager, testsupport::TRecordingDisplayContext& a_rContext)
{
  for (TGUIManager::DialogEntry* pEntry = a_rManager.GetDialogs().Begin(); pEntry != a_rManager.GetDialogs().End(); pEntry = pEntry->Next())
    pEntry->GetWidget()->ForEachWidget(&FillWidget, nullptr, nullptr, nullptr);
  for (TGUIStyle* pStyle = a_rManager.GetStyles().Begin(); pStyle != a_rManager.GetStyles().End(); pStyle = pStyle->Next())
  {
    UseStyle(*pStyle, a_rContext);
    PProperties oOut;
    pStyle->Serialise(&oOut);
    TGUIStyle* pCopy = pStyle->Clone();
    if (pCopy)
    {
      PProperties oCopyOut;
      pCopy->Serialise(&oCopyOut);
      delete pCopy;
    }
  }
  for (TGUIManager::DialogEntry* pEntry = a_rManager.GetDialogs().Begin(); pEntry != a_rManager.GetDialogs().End(); pEntry = pEntry->Next())
  {
    PProperties oOut;
    pEntry->GetWidget()->Serialise(&oOut);
    if (pEntry->GetWidget()->IsA(&TGetClass(TGUIWindow)))
    {
      TGUIWindow* pWindow = static_cast<TGUIWindow*>(pEntry->GetWidget());
      fuzz::Keep(double(pWindow->GetNumNeighbours()) + (pWindow->GetInitialFocus() == pWindow));
    }
    UseDialog(*pEntry->GetWidget(), a_rContext);
    if (pEntry->GetWidget()->IsA(&TGetClass(PGUIMenuDialog))) UseMenus(a_rManager, pEntry->GetWidget()->GetName(), a_rContext);
  }
}
}  // namespace fuzzguidefinitions

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    PGUICore::Initialise();
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "main.gui"));
    testsupport::TFakeTextureFactory oTextures;
    oTextures.Refuse("missing.tga");
    testsupport::TFakeFontFactory oFonts;
    {
      TGUIManager* pManager = new TGUIManager;
      pManager->SetTextureFactory(&oTextures);
      pManager->SetFontFactory(&oFonts);
      pManager->LoadDefinitionFile(TString8("main.gui"));
      testsupport::TRecordingDisplayContext oContext;
      fuzzguidefinitions::UseSections(*pManager, oContext);
      fuzzguidefinitions::UseFonts(*pManager, oContext);
      fuzzguidefinitions::WriteBack(*pManager, oContext);
      fuzz::Keep(double(oContext.Calls().size()));
      TGUIManager::DestroySingleton();
    }
  });
}

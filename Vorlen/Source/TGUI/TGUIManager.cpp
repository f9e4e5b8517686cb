/*
 * Loads and saves GUI definition files through a set of property blocks and keeps the resulting
 * objects in linked lists that are searched from the front by name. The constructor connects the
 * reader's errors, registers the blocks, fills the action map and initialises the GUI's classes;
 * the destructor undoes this in an order that keeps whatever is still needed alive. A load defines
 * its symbols between opening the file and reading its blocks. The searches for dependants walk
 * the style and dialog lists and return new lists that refer to the live objects.
 */
#include "TGUI/TGUIManager.h"

#include "Plugins/PPropertyParser/PPropertyWriter.h"
#include "TGUI/TGUIDialogBlock.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUIFontBlock.h"
#include "TGUI/TGUIFontFactory.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIStyleBlock.h"
#include "TGUI/TGUITextureAnimationBlock.h"
#include "TGUI/TGUITextureBlock.h"
#include "TGUI/TGUITextureFactory.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUITextureSectionBlock.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIWidget.h"

namespace Vorlen {

namespace guimanager {

// The default mapping of input doodads to GUI actions, in the order added.
const struct
{
  // A doodad may have several rows: 0x10002 is listed with 0x40 and again with 0x400, and the
  // constructor passes each row on in a call of its own.
  TINT32 iDoodad;
  TUINT32 uiBits;
} kDefaultActions[] = {
    {0x10002, 0x40},    {0x10004, 0x20},    {0x20075, 0x40},    {0x20074, 0x20},    {0x20024, 0x40},    {0x20022, 0x20},
    {0x10001, 0x200},   {0x10002, 0x400},   {0x10003, 0x800},   {0x10004, 0x1000},  {0x10011, 0x200},   {0x10012, 0x400},
    {0x10013, 0x800},   {0x10014, 0x1000},  {0x20072, 0x200},   {0x20075, 0x400},   {0x20077, 0x800},   {0x20074, 0x1000},
    {0x20015, 0x200},   {0x20024, 0x400},   {0x20023, 0x800},   {0x20022, 0x1000},  {0x10009, 0x2},     {0x1000B, 0x1},
    {0x1000B, 0x20000}, {0x3000B, 0x2000},  {0x30001, 0x4000},  {0x30002, 0x8000},  {0x30001, 0x10000}, {0x30002, 0x10000},
    {0x30003, 0x10000}, {0x2003D, 0x1},     {0x20020, 0x1},     {0x2006A, 0x1},     {0x20012, 0x2},     {0x20005, 0x2},
};

// The six blocks. A file is written in this order, the order a reader needs:
// fonts and sections before the animations, styles and dialogs that name
// them, styles before the dialogs whose widgets name them.
void AddBlocks(PPropertyReader* a_pReader, PPropertyWriter* a_pWriter)
{
  // Each call makes a fresh set, so the reader and the writer never share a block object.
  PPropertyBlock* apBlocks[] = {new TGUITextureBlock,   new TGUIFontBlock,   new TGUITextureSectionBlock,
                                new TGUITextureAnimationBlock, new TGUIStyleBlock, new TGUIDialogBlock};
  for (PPropertyBlock* pBlock : apBlocks)
  {
    if (!pBlock) continue;
    // Held by reference count.
    if (a_pReader) a_pReader->RegisterBlock(pBlock);
    if (a_pWriter) a_pWriter->AddBlock(pBlock);
  }
}

// The first object of the list with the name.
template <class T>
T* FindByName(const TNodeList<T>& a_rList, const TPString8& a_rName)
{
  // End() is a sentinel and not an element. The Add methods append without looking for a taken
  // name, so of two objects with one name the earlier is found until it is removed.
  for (T* pObject = a_rList.Begin(); pObject != a_rList.End(); pObject = pObject->Next())
    if (pObject->GetName() == a_rName) return pObject;
  return TNULL;
}

}  // namespace guimanager

TGUIManager::TGUIManager()
    : m_pReader(TNULL),
      m_pWriter(TNULL),
      m_pTextureFactory(TNULL),
      m_pSoundFactory(TNULL),
      m_aSkuNames(10, 0),
      m_oErrorEmitter(this),
      m_pFontFactory(TNULL)
{
  m_pReader = new PPropertyReader;
  // Connected before any file is read, so that an error in the reader reaches
  // OnPropertyReaderError, which throws it on through m_oErrorEmitter.
  m_oReaderListener.Connect(m_pReader->GetEmitter(), this, &OnPropertyReaderError, 0);
  guimanager::AddBlocks(m_pReader, TNULL);
  for (const auto& rAction : guimanager::kDefaultActions) m_oActionMap.AddActions(rAction.iDoodad, rAction.uiBits);
  // Returns at once when the classes have been initialised already.
  InitialiseClasses();
}

TGUIManager::~TGUIManager()
{
  // The listener hangs on the reader's own emitter, so it lets go while the reader still exists.
  m_oReaderListener.Disconnect();
  delete m_pReader;
  m_pReader = TNULL;
  delete m_pWriter;
  m_pWriter = TNULL;
  // The screens, dialogs and styles are instances of the GUI's classes, so they go before
  // DeinitialiseClasses runs.
  DeleteAll();
  DeleteStrings();
  DeinitialiseClasses();
  m_oErrorEmitter.Destroy();
  DeleteSkuNames();
}

// Definition files

TBOOL TGUIManager::ReadDefinitionFile(const TString8& a_rFileName, const TArray<TPString8>* a_pSymbols)
{
  // A missing reader ends like a file that does not open: an error is reported and the result is
  // false.
  if (!m_pReader || !m_pReader->Open(a_rFileName, 2))
  {
    ReportRuntimeError(TString8::VarArgs("TGUIManager::LoadDefinitionFile(\"%s\") Failed to open file!", a_rFileName.GetString()));
    return TFALSE;
  }
  // The symbols must be in the lexer before ReadBlocks meets the first condition. Without a lexer
  // they are skipped and the file is still read.
  if (a_pSymbols && m_pReader->GetLexer())
    for (TINT32 i = 0; i < a_pSymbols->Size(); i++) m_pReader->GetLexer()->Define((*a_pSymbols)[i].GetString());
  // The result is kept so that the file is closed after a failure too, before the error is
  // reported.
  const TBOOL bRead = m_pReader->ReadBlocks();
  m_pReader->Close();
  if (!bRead)
  {
    ReportRuntimeError(TString8::VarArgs("TGUIManager::LoadDefinitionFile(\"%s\") Failed to load correctly!", a_rFileName.GetString()));
    return TFALSE;
  }
  return TTRUE;
}

TBOOL TGUIManager::LoadDefinitionFile(const TString8& a_rFileName)
{
  return ReadDefinitionFile(a_rFileName, TNULL);
}

TBOOL TGUIManager::LoadDefinitionFile(const TString8& a_rFileName, const TArray<TPString8>& a_rSymbols)
{
  return ReadDefinitionFile(a_rFileName, &a_rSymbols);
}

TBOOL TGUIManager::SaveDefinitionFile(const TString8& a_rFileName)
{
  // Unlike a failed load, a failed save reports no runtime error; the return value is the only
  // sign.
  if (!m_pWriter || !m_pWriter->Open(a_rFileName)) return TFALSE;
  const TBOOL bWritten = m_pWriter->WriteBlocks();
  m_pWriter->Close();
  return bWritten;
}

void TGUIManager::SetPropertyWriter(PPropertyWriter* a_pWriter)
{
  // Setting the current writer again has to stop here: the next line would delete the very object
  // that is then stored.
  if (a_pWriter == m_pWriter) return;
  delete m_pWriter;
  m_pWriter = a_pWriter;
  guimanager::AddBlocks(TNULL, m_pWriter);
}

TUINT16 TGUIManager::GetTextureID(const TPString8& a_rName) const
{
  return m_pTextureFactory ? m_pTextureFactory->GetTextureID(a_rName) : TGUITextureFactory::NO_TEXTURE;
}

// Texture sections

TGUITextureSection* TGUIManager::FindTextureSection(const TPString8& a_rName) const
{
  return guimanager::FindByName(m_oTextureSections, a_rName);
}

void TGUIManager::AddTextureSection(TGUITextureSection* a_pSection)
{
  if (a_pSection) m_oTextureSections.InsertTail(a_pSection);
}

void TGUIManager::RemoveTextureSection(TGUITextureSection* a_pSection)
{
  // The list is compared first, so a section that is in no list, or in another one, is left alone.
  if (a_pSection && a_pSection->GetList() == &m_oTextureSections) m_oTextureSections.Delete(a_pSection);
}

void TGUIManager::DeleteTextureSections()
{
  m_oTextureSections.DeleteAll();
}

// Fonts

TGUIFont* TGUIManager::FindFont(const TPString8& a_rName) const
{
  return guimanager::FindByName(m_oFonts, a_rName);
}

TGUIFont* TGUIManager::GetFont(const TPString8& a_rName)
{
  TGUIFont* pFont = FindFont(a_rName);
  // The fallback is asked only after the manager's own list. Its font is returned as it is and not
  // added here, so unless the callback adds it, the next request for the name asks again.
  if (!pFont && ms_fFontFallback) pFont = ms_fFontFallback(this, a_rName);
  return pFont;
}

void TGUIManager::AddFont(TGUIFont* a_pFont)
{
  if (!a_pFont) return;
  m_oFonts.InsertTail(a_pFont);
  // The ID is fetched once, at this moment. SetFontFactory only stores its pointer, so the factory
  // has to be set before the fonts are added; otherwise they get -1.
  a_pFont->SetFontID(m_pFontFactory ? m_pFontFactory->GetFontID(a_pFont->GetName()) : -1);
  a_pFont->SetManager(this);
}

void TGUIManager::RemoveFont(TGUIFont* a_pFont)
{
  TASSERT(a_pFont && a_pFont->GetList() == &m_oFonts);
  // The condition is tested again so that the deletion does not rest on the assertion alone.
  if (a_pFont && a_pFont->GetList() == &m_oFonts) m_oFonts.Delete(a_pFont);
}

void TGUIManager::DeleteFonts()
{
  m_oFonts.DeleteAll();
}

// Styles

TGUIStyle* TGUIManager::FindStyle(const TPString8& a_rName) const
{
  return guimanager::FindByName(m_oStyles, a_rName);
}

void TGUIManager::AddStyle(TGUIStyle* a_pStyle)
{
  if (a_pStyle) m_oStyles.InsertTail(a_pStyle);
}

void TGUIManager::RemoveStyle(TGUIStyle* a_pStyle)
{
  TASSERT(a_pStyle && a_pStyle->GetList() == &m_oStyles);
  if (a_pStyle && a_pStyle->GetList() == &m_oStyles) m_oStyles.Delete(a_pStyle);
}

void TGUIManager::DeleteStyles()
{
  m_oStyles.DeleteAll();
}

TGUIStyle* TGUIManager::CreateStyle(TGUIWidgetClassInfo* a_pWidgetClass, const TPString8& a_rName, TClass* a_pStyleClass)
{
  // Styles made here have unique names; AddStyle makes no such check.
  if (FindStyle(a_rName) || !a_pStyleClass) return TNULL;
  TObject* pObject = a_pStyleClass->CreateObject();
  if (!pObject) return TNULL;
  // The class is only known to make some TObject, so the type is checked before the cast, and an
  // object of another type is deleted again.
  if (!pObject->IsA(&TGetClass(TGUIStyle)))
  {
    pObject->Delete();
    return TNULL;
  }
  TGUIStyle* pStyle = static_cast<TGUIStyle*>(pObject);
  // The style gets its name and widget class before it joins the list that FindStyle searches.
  pStyle->Initialise(a_pWidgetClass, a_rName);
  m_oStyles.InsertTail(pStyle);
  return pStyle;
}

// Dialogs and screens

void TGUIManager::AddDialog(TGUIWidget* a_pWidget, const TGUISkuFunction& a_rConditions)
{
  // The entry keeps its own copy of the conditions but only the pointer to the widget. One name
  // may be added several times with different conditions.
  m_oDialogs.InsertTail(new DialogEntry(a_pWidget, a_rConditions));
}

void TGUIManager::RemoveDialog(TGUIWidget* a_pWidget, const TGUISkuFunction& a_rConditions)
{
  const TArray<TGUISkuTerm>& rTerms = a_rConditions.GetTerms();
  for (DialogEntry* pEntry = m_oDialogs.Begin(); pEntry != m_oDialogs.End(); pEntry = pEntry->Next())
  {
    const TArray<TGUISkuTerm>& rEntryTerms = pEntry->GetConditions().GetTerms();
    // Equal sizes are required before the terms are compared, which keeps the index below valid
    // for both arrays. Terms must agree in order too: A, B does not match B, A, while two empty
    // lists do match.
    if (pEntry->GetWidget() != a_pWidget || rEntryTerms.Size() != rTerms.Size()) continue;
    TBOOL bEqual = TTRUE;
    for (TINT32 i = 0; i < rTerms.Size() && bEqual; i++)
      bEqual = rTerms[i].GetMask() == rEntryTerms[i].GetMask() && rTerms[i].GetValue() == rEntryTerms[i].GetValue();
    if (!bEqual) continue;
    // An entry's destructor does not touch its widget, so the widget is deleted separately, before
    // the entry that points to it.
    if (TGUIWidget* pWidget = pEntry->GetWidget()) pWidget->Delete();
    m_oDialogs.Delete(pEntry);
    // The entry is gone, so the loop could not step on from it. One call removes one entry at
    // most, even if an equal one follows.
    return;
  }
}

void TGUIManager::DeleteDialogs()
{
  // The widgets go first, while the entries that lead to them still exist.
  for (DialogEntry* pEntry = m_oDialogs.Begin(); pEntry != m_oDialogs.End(); pEntry = pEntry->Next())
    if (TGUIWidget* pWidget = pEntry->GetWidget()) pWidget->Delete();
  m_oDialogs.DeleteAll();
}

TGUIWidget* TGUIManager::FindDialog(const TPString8& a_rName, TINT32 a_iSkuState) const
{
  for (DialogEntry* pEntry = m_oDialogs.Begin(); pEntry != m_oDialogs.End(); pEntry = pEntry->Next())
  {
    TGUIWidget* pWidget = pEntry->GetWidget();
    // The order of adding decides between templates of one name: if two accept the state, the
    // earlier is returned.
    if (pWidget && pWidget->GetName() == a_rName && pEntry->GetConditions().Accepts(TUINT32(a_iSkuState))) return pWidget;
  }
  return TNULL;
}

void TGUIManager::AddScreen(TGUIScreen* a_pScreen)
{
  if (!a_pScreen) return;
  a_pScreen->SetFlags(TGUIWidget::STATE_VISIBLE, TGUIWidget::STATE_VISIBLE);
  m_oScreens.InsertTail(a_pScreen);
}

void TGUIManager::RemoveScreen(TGUIScreen* a_pScreen)
{
  // The cast selects the node base that m_oScreens links, so its list can be compared. Screens
  // leave through the list's Remove, whereas sections, fonts and styles go through Delete.
  if (a_pScreen && static_cast<TGUIScreenNode*>(a_pScreen)->GetList() == &m_oScreens) m_oScreens.Remove(a_pScreen);
}

void TGUIManager::DeleteScreens()
{
  m_oScreens.DeleteAll();
}

// Dependants

TNodeList<TGUIManager::DialogEntry>* TGUIManager::FindWidgetsWithStyle(TGUIStyle* a_pStyle)
{
  // The callback captures nothing, so its state travels through the untyped pointer. The result is
  // an empty list, not null, when nothing matches.
  struct Search
  {
    TGUIStyle* pStyle;
    const TGUISkuFunction* pConditions;
    TNodeList<DialogEntry>* pResult;
  } oSearch{a_pStyle, TNULL, new TNodeList<DialogEntry>};
  for (DialogEntry* pEntry = m_oDialogs.Begin(); pEntry != m_oDialogs.End(); pEntry = pEntry->Next())
  {
    if (!pEntry->GetWidget()) continue;
    // Changed for each template, so that every hit carries the conditions of the dialog it was
    // found in.
    oSearch.pConditions = &pEntry->GetConditions();
    pEntry->GetWidget()->ForEachWidget(
        [](TGUIWidget* a_pWidget, void* a_pSearch) {
          Search& rSearch = *static_cast<Search*>(a_pSearch);
          // A null style therefore finds the widgets that have no style.
          if (a_pWidget->GetStyle() != rSearch.pStyle) return;
          rSearch.pResult->InsertTail(new DialogEntry(a_pWidget, *rSearch.pConditions));
        },
        TNULL, TNULL, &oSearch);
  }
  return oSearch.pResult;
}

TNodeList<TGUIManager::ObjectReference>* TGUIManager::FindUsersOfTextureSection(TGUITextureSection* a_pSection)
{
  // Null means that the list could not be allocated; a section without users gives an empty list.
  // Styles come first in it, then widgets.
  TNodeList<ObjectReference>* pResult = new (std::nothrow) TNodeList<ObjectReference>;
  if (!pResult) return TNULL;
  for (TGUIStyle* pStyle = m_oStyles.Begin(); pStyle != m_oStyles.End(); pStyle = pStyle->Next())
    if (pStyle->UsesTextureSection(a_pSection))
      pResult->InsertTail(new ObjectReference(pStyle));

  struct Search
  {
    TGUITextureSection* pSection;
    TNodeList<ObjectReference>* pResult;
  } oSearch{a_pSection, pResult};
  for (DialogEntry* pEntry = m_oDialogs.Begin(); pEntry != m_oDialogs.End(); pEntry = pEntry->Next())
  {
    if (!pEntry->GetWidget()) continue;
    pEntry->GetWidget()->ForEachWidget(
        [](TGUIWidget* a_pWidget, void* a_pSearch) {
          Search& rSearch = *static_cast<Search*>(a_pSearch);
          // Widgets without a style are passed over before UsesStyleObject is called.
          if (!a_pWidget->GetStyle() || !a_pWidget->UsesStyleObject(rSearch.pSection)) return;
          rSearch.pResult->InsertTail(new ObjectReference(a_pWidget));
        },
        TNULL, TNULL, &oSearch);
  }
  return pResult;
}

// Asks the styles only. The widgets behind a style found here can be had by passing it to
// FindWidgetsWithStyle.
TNodeList<TGUIManager::ObjectReference>* TGUIManager::FindStylesUsingFont(TGUIFont* a_pFont)
{
  TNodeList<ObjectReference>* pResult = new (std::nothrow) TNodeList<ObjectReference>;
  if (!pResult) return TNULL;
  for (TGUIStyle* pStyle = m_oStyles.Begin(); pStyle != m_oStyles.End(); pStyle = pStyle->Next())
    if (pStyle->UsesFont(a_pFont))
      pResult->InsertTail(new ObjectReference(pStyle));
  return pResult;
}

// SKU names and named strings

void TGUIManager::AddSkuName(const TPString8& a_rName)
{
  // A known name keeps its index, and with it its bit in a SKU state.
  for (TINT32 i = 0; i < m_aSkuNames.Size(); i++)
    if (m_aSkuNames[i] == a_rName) return;
  m_aSkuNames.Push(a_rName);
}

void TGUIManager::RemoveSkuName(const TPString8& a_rName)
{
  for (TINT32 i = 0; i < m_aSkuNames.Size(); i++)
  {
    if (m_aSkuNames[i] != a_rName) continue;
    // Closes the gap, so each later name moves down one index and one bit. With A, B, C, D,
    // removing B puts C at 1 and D at 2, and a state with bit 2 set then names D instead of C.
    for (TINT32 j = i; j + 1 < m_aSkuNames.Size(); j++) m_aSkuNames[j] = m_aSkuNames[j + 1];
    // The last place is released before it leaves the array.
    m_aSkuNames[m_aSkuNames.Size() - 1] = TPString8();
    m_aSkuNames.Pop();
    return;
  }
}

void TGUIManager::SetString(const TPString8& a_rName, const TString16& a_rText)
{
  // An existing entry is reused, so a name has one entry and a pointer to it stays valid when its
  // text changes.
  StringEntry* pEntry = FindString(a_rName);
  if (!pEntry)
  {
    pEntry = new (std::nothrow) StringEntry(a_rName);
    if (!pEntry) return;
    m_oStrings.InsertTail(pEntry);
  }
  pEntry->SetText(a_rText);
}

TGUIManager::StringEntry* TGUIManager::FindString(const TPString8& a_rName) const
{
  for (StringEntry* pEntry = m_oStrings.Begin(); pEntry != m_oStrings.End(); pEntry = pEntry->Next())
    if (pEntry->GetName() == a_rName) return pEntry;
  return TNULL;
}

void TGUIManager::DeleteStrings()
{
  m_oStrings.DeleteAll();
}

void TGUIManager::DeleteAll()
{
  // Users go before what they use: screens and dialogs before styles, styles before sections and
  // fonts. SKU names, strings and the action map are kept.
  DeleteScreens();
  DeleteDialogs();
  DeleteStyles();
  DeleteTextureSections();
  DeleteFonts();
}

}  // namespace Vorlen

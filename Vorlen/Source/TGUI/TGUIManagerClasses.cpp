// The manager's class record, the process-wide class registries, the
// initialisation of the GUI's classes and the runtime-error report.
#include <initializer_list>
#include <new>

#include "TGUI/TGUIComponent.h"
#include "TGUI/TGUIComponentClassInfo.h"
#include "TGUI/TGUIConstantFunction.h"
#include "TGUI/TGUIFrameComponent.h"
#include "TGUI/TGUIHorizontalTripletComponent.h"
#include "TGUI/TGUIIconComponent.h"
#include "TGUI/TGUILayoutClassInfo.h"
#include "TGUI/TGUILayoutManager.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUISawtoothFunction.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUISineFunction.h"
#include "TGUI/TGUIStretch1x5Component.h"
#include "TGUI/TGUIStretch5x1Component.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextComponent.h"
#include "TGUI/TGUIVerticalTripletComponent.h"
#include "TGUI/TGUIWidgetClassInfo.h"
#include "TGUI/TGUIWindow.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

// The record below carries InitialiseClasses and DeinitialiseClasses, so initialising the
// manager's class sets up the other GUI classes as well.
TDEFINE_CLASS_CREATE(TGUIManager)
TClass TGUIManager::ms_oClass("TGUIManager", &TGetClass(TObject), &TGUIManager::CreateTObject, &TGUIManager::CreateTObjectInPlace,
                              &TGUIManager::InitialiseClasses, &TGUIManager::DeinitialiseClasses, 0, 1, sizeof(TGUIManager),
                              alignof(TGUIManager));

void TGUIManager::InitialiseClass()
{
  InitialiseClasses();
}

void TGUIManager::DeinitialiseClass()
{
  DeinitialiseClasses();
}

// One flag for the process. InitialiseClasses can be reached from the class record,
// InitialiseClass and the constructor, and the calls after the first return early. It is no
// counter: a single DeinitialiseClasses undoes the work for everyone.
TBOOL TGUIManager::ms_bClassesInitialised = TFALSE;
TGUIManager::t_FontFallback TGUIManager::ms_fFontFallback = TNULL;

namespace guiclasses {

// A list that is never destroyed: records are unlinked by their classes,
// which may be deinitialised as late as the class records' own destruction.
template <class T>
TNodeList<T>& Registry()
{
  // Placement new into raw static storage leaves no destructor to run at exit. Being local to the
  // function, the list is made on first use, so classes can register during static initialisation
  // in any order. Each record type has its own list.
  alignas(TNodeList<T>) static unsigned char s_aStorage[sizeof(TNodeList<T>)];
  static TNodeList<T>* const s_pList = new (s_aStorage) TNodeList<T>();
  return *s_pList;
}

// The first record with the type name wins; registering does not check whether the name is taken.
template <class T>
T* FindRecord(TNodeList<T>& a_rList, const TPString8& a_rTypeName)
{
  for (T* pRecord = a_rList.Begin(); pRecord != a_rList.End(); pRecord = pRecord->Next())
    if (pRecord->GetTypeName() == a_rTypeName) return pRecord;
  return TNULL;
}

template <class T>
void AddRecord(TNodeList<T>& a_rList, T* a_pRecord)
{
  if (!a_pRecord) return;
  // A node can be in one list at a time, so a linked record is taken out first. Registering it
  // again thus moves it to the end rather than linking it twice.
  if (a_pRecord->IsLinked()) a_pRecord->Remove();
  a_rList.InsertTail(a_pRecord);
}

// The trees also reach classes that InitialiseClasses has already handled in its first list, such
// as TGUIStyle, so this must go through TryInitialize.
TBOOL InitialiseOne(TClass* a_pClass, void*)
{
  TClass::TryInitialize(a_pClass);
  return TTRUE;
}

TBOOL DeinitialiseOne(TClass* a_pClass, void*)
{
  // The tree may hold classes that are not initialised, and these are passed over.
  if (a_pClass->IsInitialized()) a_pClass->Deinitialize();
  return TTRUE;
}

}  // namespace guiclasses

TNodeList<TGUIWidgetClassInfo>& TGUIManager::GetWidgetClasses()
{
  return guiclasses::Registry<TGUIWidgetClassInfo>();
}

TNodeList<TGUIComponentClassInfo>& TGUIManager::GetComponentClasses()
{
  return guiclasses::Registry<TGUIComponentClassInfo>();
}

TNodeList<TGUILayoutClassInfo>& TGUIManager::GetLayoutClasses()
{
  return guiclasses::Registry<TGUILayoutClassInfo>();
}

void TGUIManager::RegisterWidgetClass(TGUIWidgetClassInfo* a_pInfo)
{
  guiclasses::AddRecord(GetWidgetClasses(), a_pInfo);
}

void TGUIManager::RegisterComponentClass(TGUIComponentClassInfo* a_pInfo)
{
  guiclasses::AddRecord(GetComponentClasses(), a_pInfo);
}

void TGUIManager::RegisterLayoutClass(TGUILayoutClassInfo* a_pInfo)
{
  guiclasses::AddRecord(GetLayoutClasses(), a_pInfo);
}

TGUIWidgetClassInfo* TGUIManager::FindWidgetClass(const TPString8& a_rTypeName)
{
  return guiclasses::FindRecord(GetWidgetClasses(), a_rTypeName);
}

TGUIComponentClassInfo* TGUIManager::FindComponentClass(const TPString8& a_rTypeName)
{
  return guiclasses::FindRecord(GetComponentClasses(), a_rTypeName);
}

TGUILayoutClassInfo* TGUIManager::FindLayoutClass(const TPString8& a_rTypeName)
{
  return guiclasses::FindRecord(GetLayoutClasses(), a_rTypeName);
}

void TGUIManager::InitialiseClasses()
{
  if (ms_bClassesInitialised) return;
  // These first, in this order; then every class of the three trees.
  TClass* apFirst[] = {&TGetClass(TGUIStyle),
                       &TGetClass(TGUIWidget),
                       &TGetClass(TGUIWindow),
                       &TGetClass(TGUIScreen),
                       &TGetClass(TGUILayoutManager),
                       &TGetClass(TGUIFrameComponent),
                       &TGetClass(TGUIHorizontalTripletComponent),
                       &TGetClass(TGUIVerticalTripletComponent),
                       &TGetClass(TGUIIconComponent),
                       &TGetClass(TGUITextComponent),
                       &TGetClass(TGUIStretch1x5Component),
                       &TGetClass(TGUIStretch5x1Component),
                       &TGetClass(TGUIConstantFunction),
                       &TGetClass(TGUISineFunction),
                       &TGetClass(TGUISawtoothFunction)};
  // The listed classes are done one by one because the walk over the trees below does not promise
  // this order.
  for (TClass* pClass : apFirst) TClass::TryInitialize(pClass);
  for (TClass* pTree : {&TGetClass(TGUIDeserialisable), &TGetClass(TGUIComponent), &TGetClass(TGUIFunction)})
    pTree->RecurseTree(TNULL, TNULL, &guiclasses::InitialiseOne, TNULL);
  ms_bClassesInitialised = TTRUE;
}

void TGUIManager::DeinitialiseClasses()
{
  if (!ms_bClassesInitialised) return;
  // Components come before the deserialisable classes here, the reverse of their order in
  // InitialiseClasses.
  for (TClass* pTree : {&TGetClass(TGUIComponent), &TGetClass(TGUIDeserialisable), &TGetClass(TGUIFunction)})
    pTree->RecurseTree(TNULL, TNULL, &guiclasses::DeinitialiseOne, TNULL);
  // With the flag cleared, the next manager to be constructed initialises the classes again.
  ms_bClassesInitialised = TFALSE;
}

// Errors

void TGUIManager::ThrowError(const TString8& a_rContext, const TString8& a_rMessage)
{
  // The report functions are static and may run while there is no manager; the message has been
  // logged by then, and only the throw is left out.
  TGUIManager* pManager = GetSingleton();
  if (!pManager) return;
  TGUIError oError;
  oError.oContext = a_rContext;
  oError.oMessage = a_rMessage;
  // The error lives on the stack, so a listener has to copy what it wants to keep.
  pManager->m_oErrorEmitter.Throw(&oError);
}

void TGUIManager::ReportRuntimeError(const TString8& a_rMessage)
{
  // The message is an argument and not the format, so a percent sign in it is printed as it
  // stands.
  TUtil::Log(TUtil::LogType_Error, "Runtime error in TGUIManager:\n\t%s\n", a_rMessage.GetString());
  ThrowError(TString8(), a_rMessage);
}

void TGUIManager::ReportRuntimeError(const TString8& a_rContext, const TString8& a_rMessage)
{
  // The context is not logged; it reaches only the listeners of the emitter.
  TUtil::Log(TUtil::LogType_Error, "Runtime error in TGUIManager:\n\t%s\n", a_rMessage.GetString());
  ThrowError(a_rContext, a_rMessage);
}

// Passes a reader error on through the manager it was connected with, not through the singleton,
// and writes no log line itself. If the load fails as a result, ReadDefinitionFile adds its own
// report afterwards.
TBOOL TGUIManager::OnPropertyReaderError(TGUIManager* a_pManager, PPropertyReader*, PPropertyReader::ErrorEvent* a_pEvent)
{
  TGUIError oError;
  oError.oContext = "PPropertyReader";
  // A missing event or message becomes an empty text, as the string must not be built from null.
  oError.oMessage = a_pEvent && a_pEvent->m_szMessage ? a_pEvent->m_szMessage : "";
  a_pManager->m_oErrorEmitter.Throw(&oError);
  return TTRUE;
}

}  // namespace Vorlen

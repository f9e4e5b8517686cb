// The single manager of the data-driven GUI: it reads definition files
// through its property reader and six blocks, keeps what they build (styles,
// texture sections and animations, fonts, dialog templates), the screens
// handed to it, SKU names, named strings and the default action map, and the
// process-wide registries of widget, component and layout classes. Every
// GUI error ends in its runtime-error report.
#pragma once

#include "Plugins/PPropertyParser/PPropertyReader.h"
#include "TGUI/TGUIActionMap.h"
#include "TGUI/TGUIScreenNode.h"
#include "TGUI/TGUISkuFunction.h"
#include "Vorlen/TEmitter.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TString16.h"

class PPropertyWriter;

namespace Vorlen {

class TGUIComponentClassInfo;
class TGUIDeserialisable;
class TGUIFont;
class TGUIFontFactory;
class TGUILayoutClassInfo;
class TGUISoundFactory;
class TGUIStyle;
class TGUITextureFactory;
class TGUITextureSection;
class TGUIScreen;
class TGUIWidget;
class TGUIWidgetClassInfo;

// An error of the data-driven GUI, thrown through the manager's emitter.
struct TGUIError
{
  TString16 oContext;
  TString16 oMessage;
};

class TGUIManager : public TObject, public TSingleton<TGUIManager>
{
  TDECLARE_CLASS(TGUIManager, TObject)

public:
  typedef TEmitter<TGUIManager, TGUIError> t_ErrorEmitter;
  typedef TGUIFont* (*t_FontFallback)(TGUIManager* a_pManager, const TPString8& a_rName);

  // A dialog template and the SKU states it is shown for.
  class DialogEntry : public TNodeList<DialogEntry>::TNode
  {
  public:
    DialogEntry(TGUIWidget* a_pWidget, const TGUISkuFunction& a_rConditions) : m_pWidget(a_pWidget), m_oConditions(a_rConditions) {}
    virtual ~DialogEntry() = default;
    TGUIWidget* GetWidget() const { return m_pWidget; }
    const TGUISkuFunction& GetConditions() const { return m_oConditions; }

  private:
    TGUIWidget* m_pWidget;
    TGUISkuFunction m_oConditions;
  };

  class StringEntry : public TNodeList<StringEntry>::TNode
  {
  public:
    explicit StringEntry(const TPString8& a_rName) : m_oName(a_rName) {}
    virtual ~StringEntry() = default;
    const TPString8& GetName() const { return m_oName; }
    const TString16& GetText() const { return m_oText; }
    void SetText(const TString16& a_rText) { m_oText = a_rText; }

  private:
    TPString8 m_oName;
    TString16 m_oText;
  };

  // An element of the lists of dependants; the object is not owned.
  class ObjectReference : public TNodeList<ObjectReference>::TNode
  {
  public:
    explicit ObjectReference(TGUIDeserialisable* a_pObject) : m_pObject(a_pObject) {}
    virtual ~ObjectReference() = default;
    TGUIDeserialisable* GetObject() const { return m_pObject; }

  private:
    TGUIDeserialisable* m_pObject;
  };

  TGUIManager();
  ~TGUIManager() override;
  TGUIManager(const TGUIManager&) = delete;
  TGUIManager& operator=(const TGUIManager&) = delete;

  // Definition files. A file that cannot be opened, or whose block headers
  // cannot be read, gives false and a runtime error; what its earlier blocks
  // registered stays.
  TBOOL LoadDefinitionFile(const TString8& a_rFileName);
  // The symbols are defined for the file's "ifdef" and "ifndef" first.
  TBOOL LoadDefinitionFile(const TString8& a_rFileName, const TArray<TPString8>& a_rSymbols);
  // False without a property writer.
  TBOOL SaveDefinitionFile(const TString8& a_rFileName);
  // The writer (owned from now on, null for none) gets the six blocks.
  void SetPropertyWriter(PPropertyWriter* a_pWriter);
  PPropertyReader* GetPropertyReader() const { return m_pReader; }

  // Factories (not owned).
  void SetTextureFactory(TGUITextureFactory* a_pFactory) { m_pTextureFactory = a_pFactory; }
  TGUITextureFactory* GetTextureFactory() const { return m_pTextureFactory; }
  void SetFontFactory(TGUIFontFactory* a_pFactory) { m_pFontFactory = a_pFactory; }
  TGUIFontFactory* GetFontFactory() const { return m_pFontFactory; }
  void SetSoundFactory(TGUISoundFactory* a_pFactory) { m_pSoundFactory = a_pFactory; }
  TGUISoundFactory* GetSoundFactory() const { return m_pSoundFactory; }
  // 0xFFFF without a texture factory or when it cannot give an ID.
  TUINT16 GetTextureID(const TPString8& a_rName) const;

  // Texture sections (texture animations included).
  TGUITextureSection* FindTextureSection(const TPString8& a_rName) const;
  void AddTextureSection(TGUITextureSection* a_pSection);
  void RemoveTextureSection(TGUITextureSection* a_pSection);
  void DeleteTextureSections();
  TNodeList<TGUITextureSection>& GetTextureSections() { return m_oTextureSections; }

  // Fonts. GetFont asks the fallback callback for a name it does not have.
  TGUIFont* FindFont(const TPString8& a_rName) const;
  TGUIFont* GetFont(const TPString8& a_rName);
  // Appends, and gives the font its ID and this manager.
  void AddFont(TGUIFont* a_pFont);
  void RemoveFont(TGUIFont* a_pFont);
  void DeleteFonts();
  TNodeList<TGUIFont>& GetFonts() { return m_oFonts; }
  static void SetFontFallbackCallback(t_FontFallback a_fCallback) { ms_fFontFallback = a_fCallback; }

  // Styles.
  TGUIStyle* FindStyle(const TPString8& a_rName) const;
  void AddStyle(TGUIStyle* a_pStyle);
  void RemoveStyle(TGUIStyle* a_pStyle);
  void DeleteStyles();
  TNodeList<TGUIStyle>& GetStyles() { return m_oStyles; }
  // Null when the name is taken or the class makes no style.
  TGUIStyle* CreateStyle(TGUIWidgetClassInfo* a_pWidgetClass, const TPString8& a_rName, TClass* a_pStyleClass);

  // Dialog templates.
  void AddDialog(TGUIWidget* a_pWidget, const TGUISkuFunction& a_rConditions);
  void RemoveDialog(TGUIWidget* a_pWidget, const TGUISkuFunction& a_rConditions);
  void DeleteDialogs();
  // The first template of the name whose conditions accept the SKU state.
  TGUIWidget* FindDialog(const TPString8& a_rName, TINT32 a_iSkuState) const;
  TNodeList<DialogEntry>& GetDialogs() { return m_oDialogs; }

  // Screens: added visible, owned.
  void AddScreen(TGUIScreen* a_pScreen);
  void RemoveScreen(TGUIScreen* a_pScreen);
  void DeleteScreens();
  TNodeList<TGUIScreenNode>& GetScreens() { return m_oScreens; }

  // Dependants: new lists the caller empties and deletes.
  TNodeList<DialogEntry>* FindWidgetsWithStyle(TGUIStyle* a_pStyle);
  TNodeList<ObjectReference>* FindUsersOfTextureSection(TGUITextureSection* a_pSection);
  TNodeList<ObjectReference>* FindStylesUsingFont(TGUIFont* a_pFont);

  // SKU names: bit i of a SKU state names entry i (mod 32).
  void AddSkuName(const TPString8& a_rName);
  void RemoveSkuName(const TPString8& a_rName);
  void DeleteSkuNames() { m_aSkuNames.Clear(); }
  const TArray<TPString8>& GetSkuNames() const { return m_aSkuNames; }

  // Named strings.
  void SetString(const TPString8& a_rName, const TString16& a_rText);
  StringEntry* FindString(const TPString8& a_rName) const;
  void DeleteStrings();

  TGUIActionMap& GetActionMap() { return m_oActionMap; }
  t_ErrorEmitter& GetErrorEmitter() { return m_oErrorEmitter; }

  void DeleteAll();

  // Class registries, for the whole process.
  static void RegisterWidgetClass(TGUIWidgetClassInfo* a_pInfo);
  static void RegisterComponentClass(TGUIComponentClassInfo* a_pInfo);
  static void RegisterLayoutClass(TGUILayoutClassInfo* a_pInfo);
  static TGUIWidgetClassInfo* FindWidgetClass(const TPString8& a_rTypeName);
  static TGUIComponentClassInfo* FindComponentClass(const TPString8& a_rTypeName);
  static TGUILayoutClassInfo* FindLayoutClass(const TPString8& a_rTypeName);
  static TNodeList<TGUIWidgetClassInfo>& GetWidgetClasses();
  static TNodeList<TGUIComponentClassInfo>& GetComponentClasses();
  static TNodeList<TGUILayoutClassInfo>& GetLayoutClasses();

  // Initialises the GUI's classes once (their records register); the class
  // record's initialise and deinitialise functions.
  static void InitialiseClasses();
  static void DeinitialiseClasses();
  static TBOOL AreClassesInitialised() { return ms_bClassesInitialised; }

  // Logged as "Runtime error in TGUIManager:\n\t%s\n" and thrown as a
  // TGUIError; without a manager only logged.
  static void ReportRuntimeError(const TString8& a_rMessage);
  static void ReportRuntimeError(const TString8& a_rContext, const TString8& a_rMessage);

private:
  static TBOOL OnPropertyReaderError(TGUIManager* a_pManager, PPropertyReader* a_pReader, PPropertyReader::ErrorEvent* a_pEvent);
  static void ThrowError(const TString8& a_rContext, const TString8& a_rMessage);
  TBOOL ReadDefinitionFile(const TString8& a_rFileName, const TArray<TPString8>* a_pSymbols);

  static TBOOL ms_bClassesInitialised;
  static t_FontFallback ms_fFontFallback;

  PPropertyReader* m_pReader;
  PPropertyWriter* m_pWriter;
  TGUITextureFactory* m_pTextureFactory;
  TGUISoundFactory* m_pSoundFactory;
  TNodeList<TGUIStyle> m_oStyles;
  TNodeList<TGUITextureSection> m_oTextureSections;
  TArray<TPString8> m_aSkuNames;
  TListener<TGUIManager, PPropertyReader, PPropertyReader::ErrorEvent> m_oReaderListener;
  t_ErrorEmitter m_oErrorEmitter;
  TNodeList<DialogEntry> m_oDialogs;
  TNodeList<TGUIScreenNode> m_oScreens;
  TGUIActionMap m_oActionMap;
  TGUIFontFactory* m_pFontFactory;
  TNodeList<TGUIFont> m_oFonts;
  TNodeList<StringEntry> m_oStrings;
};

}  // namespace Vorlen

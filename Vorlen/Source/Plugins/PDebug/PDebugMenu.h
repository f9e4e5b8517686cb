// The debug menu: an on-screen tree of rows walked with the keyboard
// (submenus, labels calling back into the program, console variables shown
// and changed in place, console lines run when chosen). One menu per
// process; the PDebugMenu_* functions work on it.
//
// A path joins node names with "/" from the top node ".": "./debug" is the
// submenu "debug", "./debug/debug.text_size" a row inside it. Names compare
// exactly.
#pragma once

#include "Core/Types.h"
#include "Plugins/PDebug/crCVar.h"
#include "Vorlen/TString8.h"

enum PDebugNodeType : Vorlen::TINT32
{
  PDEBUGNODE_MENU = 0,
  PDEBUGNODE_LABEL = 1,
  PDEBUGNODE_VAR = 2,
  PDEBUGNODE_COMMANDLINE = 3,
};

typedef void (*PDebugLabelCallback)(Vorlen::TINT32 a_iId, Vorlen::TINT32 a_iUserValue);

constexpr Vorlen::TINT32 PDEBUGNODE_MAX_NAME = 95;
constexpr Vorlen::TINT32 PDEBUGMENU_MAX_DEPTH = 32;

class PDebugNode
{
public:
  PDebugNode(PDebugNodeType a_eType, const char* a_szName);
  virtual ~PDebugNode() = default;
  PDebugNode(const PDebugNode&) = delete;
  PDebugNode& operator=(const PDebugNode&) = delete;

  // True with itself when the id is its own.
  virtual Vorlen::TBOOL FindById(Vorlen::TINT32 a_iId, PDebugNode** a_ppOut);
  // Pending typed text; refused but by variable rows.
  virtual Vorlen::TBOOL SetEditText(char* a_szText) { return TFALSE; }
  virtual void DeleteChildren() {}
  // One row at (x, y); its height.
  virtual void Render(Vorlen::TINT32 a_iSelectedId, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fSize,
                      Vorlen::TFLOAT a_fTransparency, Vorlen::TFLOAT* a_pOutHeight);
  // An activate (increase) or adjust (decrease) key held for holdTime.
  virtual void Activate(Vorlen::TBOOL a_bIncrease, Vorlen::TFLOAT a_fHoldTime, Vorlen::TFLOAT a_fDeltaTime) {}

  PDebugNodeType GetType() const { return m_eType; }
  const char* GetName() const { return m_strName.GetString(); }
  Vorlen::TINT32 GetNameLength() const { return m_iNameLength; }
  Vorlen::TINT32 GetId() const { return m_iId; }
  Vorlen::TBOOL IsMenu() const { return m_eType == PDEBUGNODE_MENU; }
  Vorlen::TUINT32 GetRowColour(Vorlen::TINT32 a_iSelectedId, Vorlen::TFLOAT a_fTransparency) const;

  static Vorlen::TINT32 ms_iNextId;

protected:
  // The row's background and its text in black.
  void RenderRow(const char* a_szText, Vorlen::TINT32 a_iSelectedId, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fSize,
                 Vorlen::TFLOAT a_fTransparency, Vorlen::TFLOAT* a_pOutHeight);

  PDebugNodeType m_eType;
  Vorlen::TString8 m_strName;
  Vorlen::TINT32 m_iNameLength;
  Vorlen::TINT32 m_iId;
};

class PDebugMenuNode : public PDebugNode
{
public:
  explicit PDebugMenuNode(const char* a_szName) : PDebugNode(PDEBUGNODE_MENU, a_szName) {}
  ~PDebugMenuNode() override;

  Vorlen::TBOOL FindById(Vorlen::TINT32 a_iId, PDebugNode** a_ppOut) override;
  void DeleteChildren() override;
  void Render(Vorlen::TINT32 a_iSelectedId, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fSize, Vorlen::TFLOAT a_fTransparency,
              Vorlen::TFLOAT* a_pOutHeight) override;

  PDebugNode* FindPath(const char* a_szPath, Vorlen::TINT32 a_iLength, PDebugNode** a_ppOutParent);
  Vorlen::TBOOL HasChild(const char* a_szName);
  Vorlen::TBOOL FindChild(const char* a_szName, PDebugNode** a_ppOut);
  void RenderChildren(Vorlen::TINT32 a_iSelectedId, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fSize,
                      Vorlen::TFLOAT a_fTransparency, Vorlen::TFLOAT* a_pOutHeight);

  void AppendChild(PDebugNode* a_pChild);
  void InsertChildFirst(PDebugNode* a_pChild);
  // The node's place goes to the last child; false when it is no child.
  Vorlen::TBOOL RemoveChild(PDebugNode* a_pChild);
  Vorlen::TINT32 GetChildCount() const { return m_iNumChildren; }
  PDebugNode* GetChild(Vorlen::TINT32 a_iIndex) const
  {
    return a_iIndex >= 0 && a_iIndex < m_iNumChildren ? m_ppChildren[a_iIndex] : TNULL;
  }

private:
  void Grow();

  PDebugNode** m_ppChildren = TNULL;
  Vorlen::TINT32 m_iNumChildren = 0;
  Vorlen::TINT32 m_iCapacity = 0;
};

class PDebugLabelNode : public PDebugNode
{
public:
  PDebugLabelNode(const char* a_szName, PDebugLabelCallback a_pfnCallback, Vorlen::TINT32 a_iUserValue)
      : PDebugNode(PDEBUGNODE_LABEL, a_szName), m_fnCallback(a_pfnCallback), m_iUserValue(a_iUserValue)
  {
  }
  // The callback on the first frame of a hold, increasing.
  void Activate(Vorlen::TBOOL a_bIncrease, Vorlen::TFLOAT a_fHoldTime, Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TINT32 GetUserValue() const { return m_iUserValue; }

private:
  PDebugLabelCallback m_fnCallback;
  Vorlen::TINT32 m_iUserValue;
};

class PDebugVarNode : public PDebugNode
{
public:
  PDebugVarNode(const char* a_szName, crCVar* a_pVar) : PDebugNode(PDEBUGNODE_VAR, a_szName), m_pVar(a_pVar) {}

  Vorlen::TBOOL SetEditText(char* a_szText) override
  {
    m_pszEditText = a_szText;
    return TTRUE;
  }
  void Render(Vorlen::TINT32 a_iSelectedId, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fSize, Vorlen::TFLOAT a_fTransparency,
              Vorlen::TFLOAT* a_pOutHeight) override;
  void Activate(Vorlen::TBOOL a_bIncrease, Vorlen::TFLOAT a_fHoldTime, Vorlen::TFLOAT a_fDeltaTime) override;

  // The next value of a float variable while a key is held: one step on
  // the first frame, then a sweep over the whole range in 3 seconds, at
  // most one step a frame.
  Vorlen::TFLOAT GetNextValue(Vorlen::TBOOL a_bIncrease, Vorlen::TFLOAT a_fHoldTime, Vorlen::TFLOAT a_fDeltaTime);
  void ApplyEditText();
  crCVar* GetVar() const { return m_pVar; }

private:
  crCVar* m_pVar;
  Vorlen::TFLOAT m_fValue = 0.0f;
  char* m_pszEditText = TNULL;
};

class PDebugCommandLineNode : public PDebugNode
{
public:
  PDebugCommandLineNode(const char* a_szName, const char* a_szCommandLine)
      : PDebugNode(PDEBUGNODE_COMMANDLINE, a_szName), m_strCommandLine(a_szCommandLine ? a_szCommandLine : "")
  {
  }
  void Render(Vorlen::TINT32 a_iSelectedId, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fSize, Vorlen::TFLOAT a_fTransparency,
              Vorlen::TFLOAT* a_pOutHeight) override;
  // Runs the line on the first frame of a hold, increasing.
  void Activate(Vorlen::TBOOL a_bIncrease, Vorlen::TFLOAT a_fHoldTime, Vorlen::TFLOAT a_fDeltaTime) override;

private:
  Vorlen::TString8 m_strCommandLine;
};

class PDebugMenu
{
public:
  PDebugMenu(Vorlen::TFLOAT a_fTextSize, Vorlen::TFLOAT a_fTransparency);
  ~PDebugMenu();
  PDebugMenu(const PDebugMenu&) = delete;
  PDebugMenu& operator=(const PDebugMenu&) = delete;

  // The new node's id, or -1 when nothing was added.
  Vorlen::TINT32 AddSubmenu(const char* a_szParent, const char* a_szName);
  Vorlen::TINT32 AddLabel(const char* a_szParent, const char* a_szName, PDebugLabelCallback a_pfnCallback, Vorlen::TINT32 a_iUserValue);
  Vorlen::TINT32 AddCommandLine(const char* a_szParent, const char* a_szName, const char* a_szCommandLine);
  // A name ending in "*" adds every matching variable and command (and
  // answers -1).
  Vorlen::TINT32 AddVar(const char* a_szParent, const char* a_szName);
  PDebugMenuNode* FindOrAddSubmenu(PDebugMenuNode* a_pMenu, const char* a_szName);
  Vorlen::TBOOL Remove(const char* a_szPath);
  void Reset();
  PDebugNode* FindNode(const char* a_szPath, PDebugNode** a_ppOutParent);

  PDebugMenuNode* GetMenuAtLevel(Vorlen::TINT32 a_iLevel);
  Vorlen::TINT32 GetCurrentCount();
  PDebugNode* GetSelectedNode();
  Vorlen::TINT32 GetSelectedId();
  Vorlen::TBOOL GetSelectedLabelValue(Vorlen::TINT32* a_pOut);
  Vorlen::TBOOL IsSelectedSubmenu();
  Vorlen::TINT32 GetDepth() const { return m_iDepth; }
  Vorlen::TINT32 GetSelection(Vorlen::TINT32 a_iLevel) const { return m_aiSelection[a_iLevel]; }
  PDebugMenuNode* GetTopNode() const { return m_pTopNode; }

  Vorlen::TBOOL SelectNext(Vorlen::TBOOL a_bWrap);
  Vorlen::TBOOL SelectPrevious(Vorlen::TBOOL a_bLeaveAtTop, Vorlen::TBOOL a_bWrap);
  Vorlen::TBOOL EnterSubmenu();
  Vorlen::TBOOL LeaveSubmenu();
  Vorlen::TBOOL Activate(Vorlen::TFLOAT a_fHoldTime, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bEnterSubmenu);
  Vorlen::TBOOL Adjust(Vorlen::TFLOAT a_fHoldTime, Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL SetSelectedText(char* a_szText);

  void SetTextSize(Vorlen::TFLOAT a_fSize) { m_fTextSize = a_fSize; }
  void SetTransparency(Vorlen::TFLOAT a_fTransparency) { m_fTransparency = a_fTransparency; }
  // The path header and the open menu's rows.
  void Render(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT* a_pOutHeight);
  void RenderPath(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT* a_pOutHeight);
  // The path header's text.
  void GetPathText(char* a_pBuffer, Vorlen::TINT32 a_iCapacity);

  // One name of the "*" form below the given menu node.
  void AddMatch(PDebugMenuNode* a_pMenu, const char* a_szPrefix, const char* a_szName);

private:
  PDebugMenuNode* FindParentMenu(const char* a_szParent, const char* a_szName);
  Vorlen::TINT32 Append(PDebugMenuNode* a_pParent, PDebugNode* a_pNode);

  PDebugMenuNode* m_pTopNode;
  Vorlen::TINT32 m_aiSelection[PDEBUGMENU_MAX_DEPTH];
  Vorlen::TINT32 m_iDepth;
  Vorlen::TFLOAT m_fTextSize;
  Vorlen::TFLOAT m_fTransparency;
};

// Background of one row, scaled by the text size.
void PDebugNode_RenderRowBackground(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fSize, Vorlen::TUINT32 a_uiColour);

Vorlen::TBOOL PDebugMenu_Initialise();
void PDebugMenu_Shutdown();
void PDebugMenu_Reset(Vorlen::TBOOL a_bAddDefaults);
// Refused while disabled; clears the typed text.
Vorlen::TBOOL PDebugMenu_SetVisible(Vorlen::TBOOL a_bVisible);
void PDebugMenu_SetEnabled(Vorlen::TBOOL a_bEnabled);
Vorlen::TBOOL PDebugMenu_IsInitialised();
Vorlen::TBOOL PDebugMenu_IsVisible();
Vorlen::TINT32 PDebugMenu_AddSubmenu(const char* a_szParent, const char* a_szName);
Vorlen::TINT32 PDebugMenu_AddLabel(const char* a_szParent, const char* a_szName, PDebugLabelCallback a_pfnCallback, Vorlen::TINT32 a_iUserValue);
Vorlen::TINT32 PDebugMenu_AddVar(const char* a_szParent, const char* a_szName);
Vorlen::TINT32 PDebugMenu_AddCommandLine(const char* a_szParent, const char* a_szName, const char* a_szCommandLine);
Vorlen::TBOOL PDebugMenu_Remove(const char* a_szPath);
Vorlen::TBOOL PDebugMenu_GetSelectedLabelValue(Vorlen::TINT32* a_pOut);
// The menu instance; null before the start-up.
PDebugMenu* PDebugMenu_Get();
// The typed text not yet handed over.
const char* PDebugMenu_GetTypedText();
// Once a frame with the debug key states: "Home" shows or hides the menu,
// the others walk and change it while it shows.
void PDebugMenu_Update(Vorlen::TFLOAT a_fDeltaTime);
// While visible: the panel, its title, the path and the rows.
void PDebugMenu_Render();

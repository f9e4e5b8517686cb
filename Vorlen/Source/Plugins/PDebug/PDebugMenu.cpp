/*
 * Keeps a tree of rows and a cursor in it. The cursor is a stack: m_aiSelection holds the selected
 * row of each open level and m_iDepth the number of open levels, so the open menu is found by
 * walking down from the top node instead of being stored. The Add functions find the parent by
 * path and attach a new node; the Select, Enter and Leave functions move the cursor; Activate,
 * Adjust and SetSelectedText pass input to the selected row. Code that removes nodes must also
 * reset the cursor.
 */
#include "Plugins/PDebug/PDebugMenu.h"

#include <cstring>

#include "Plugins/PDebug/PDebugText.h"
#include "Plugins/PDebug/crExecutor.h"

using namespace Vorlen;

namespace PDebugMenuMatch {

// Both capacities include the terminating zero, so the longest prefix is 255 characters and the
// longest segment 127.
constexpr TINT32 kPrefixCapacity = 256;
constexpr TINT32 kSegmentCapacity = 128;

// Carries AddMatch's arguments through the enumerator's user pointer. It and the prefix live on
// AddVar's stack, so they are valid only during the enumeration.
struct Context
{
  PDebugMenu* m_pMenu;
  PDebugMenuNode* m_pNode;
  const char* m_szPrefix;
};

void OnName(const char* a_szName, void* a_pUser)
{
  Context* pContext = static_cast<Context*>(a_pUser);
  pContext->m_pMenu->AddMatch(pContext->m_pNode, pContext->m_szPrefix, a_szName);
}

}  // namespace PDebugMenuMatch

// One level, the top menu, is open from the start; its selection of -1 means that there is no row
// to select yet.
PDebugMenu::PDebugMenu(TFLOAT a_fTextSize, TFLOAT a_fTransparency)
    : m_pTopNode(new PDebugMenuNode(".")), m_iDepth(1), m_fTextSize(a_fTextSize), m_fTransparency(a_fTransparency)
{
  for (TINT32& riEntry : m_aiSelection) riEntry = 0;
  m_aiSelection[0] = -1;
}

PDebugMenu::~PDebugMenu() { delete m_pTopNode; }

PDebugNode* PDebugMenu::FindNode(const char* a_szPath, PDebugNode** a_ppOutParent)
{
  if (a_ppOutParent) *a_ppOutParent = TNULL;
  if (!a_szPath) return TNULL;
  return m_pTopNode->FindPath(a_szPath, TINT32(strlen(a_szPath)), a_ppOutParent);
}

// Null also when the parent already has a child of that name, which is how the Add functions
// refuse duplicates. They create the node only after this check, so a refusal leaves nothing to
// free.
PDebugMenuNode* PDebugMenu::FindParentMenu(const char* a_szParent, const char* a_szName)
{
  PDebugNode* pParent = FindNode(a_szParent, TNULL);
  if (!pParent || !pParent->IsMenu() || !a_szName) return TNULL;
  PDebugMenuNode* pMenu = static_cast<PDebugMenuNode*>(pParent);
  return pMenu->HasChild(a_szName) ? TNULL : pMenu;
}

TINT32 PDebugMenu::Append(PDebugMenuNode* a_pParent, PDebugNode* a_pNode)
{
  a_pParent->AppendChild(a_pNode);
  // The first row added to an empty menu becomes the selected one.
  if (m_aiSelection[0] == -1 && m_pTopNode->GetChildCount() > 0) m_aiSelection[0] = 0;
  return a_pNode->GetId();
}

TINT32 PDebugMenu::AddSubmenu(const char* a_szParent, const char* a_szName)
{
  PDebugMenuNode* pParent = FindParentMenu(a_szParent, a_szName);
  return pParent ? Append(pParent, new PDebugMenuNode(a_szName)) : -1;
}

TINT32 PDebugMenu::AddLabel(const char* a_szParent, const char* a_szName, PDebugLabelCallback a_pfnCallback, TINT32 a_iUserValue)
{
  PDebugMenuNode* pParent = FindParentMenu(a_szParent, a_szName);
  return pParent ? Append(pParent, new PDebugLabelNode(a_szName, a_pfnCallback, a_iUserValue)) : -1;
}

TINT32 PDebugMenu::AddCommandLine(const char* a_szParent, const char* a_szName, const char* a_szCommandLine)
{
  PDebugMenuNode* pParent = FindParentMenu(a_szParent, a_szName);
  return pParent ? Append(pParent, new PDebugCommandLineNode(a_szName, a_szCommandLine)) : -1;
}

TINT32 PDebugMenu::AddVar(const char* a_szParent, const char* a_szName)
{
  if (!a_szName || !*a_szName) return -1;
  PDebugMenuNode* pParent = FindParentMenu(a_szParent, a_szName);
  if (!pParent) return -1;
  const size_t uiLength = strlen(a_szName);
  // For "debug.*" the prefix is "debug.". The test for an empty name above keeps uiLength - 1 from
  // wrapping below zero.
  if (a_szName[uiLength - 1] == '*')
  {
    if (uiLength - 1 >= size_t(PDebugMenuMatch::kPrefixCapacity)) return -1;
    char acPrefix[PDebugMenuMatch::kPrefixCapacity];
    memcpy(acPrefix, a_szName, uiLength - 1);
    acPrefix[uiLength - 1] = '\0';
    PDebugMenuMatch::Context oContext = {this, pParent, acPrefix};
    crExecutor_EnumerateNames(acPrefix, -1, TTRUE, &PDebugMenuMatch::OnName, &oContext);
    return -1;
  }
  crCVar* pVar = crExecutor_FindVariable(a_szName);
  return pVar ? Append(pParent, new PDebugVarNode(a_szName, pVar)) : -1;
}

PDebugMenuNode* PDebugMenu::FindOrAddSubmenu(PDebugMenuNode* a_pMenu, const char* a_szName)
{
  PDebugNode* pChild = TNULL;
  // A row of that name that is no submenu takes no rows: the caller skips
  // the name.
  if (a_pMenu->FindChild(a_szName, &pChild)) return pChild->IsMenu() ? static_cast<PDebugMenuNode*>(pChild) : TNULL;
  PDebugMenuNode* pMenu = new PDebugMenuNode(a_szName);
  Append(a_pMenu, pMenu);
  return pMenu;
}

void PDebugMenu::AddMatch(PDebugMenuNode* a_pMenu, const char* a_szPrefix, const char* a_szName)
{
  if (a_pMenu->HasChild(a_szName)) return;
  crCVar* pVar = crExecutor_FindVariable(a_szName);
  if (!pVar && !crExecutor_FindCommand(a_szName)) return;

  // Submenus start after the prefix's last dot. Prefix "debug.te" and name "debug.text.size" give
  // an offset of 6, so "text" becomes a submenu and the row in it keeps the full name; prefix
  // "deb" has no dot, so "debug" and "text" both become submenus.
  const char* pLastDot = strrchr(a_szPrefix, '.');
  const char* pSegment = a_szName + (pLastDot ? (pLastDot - a_szPrefix) + 1 : 0);
  PDebugMenuNode* pMenu = a_pMenu;
  for (const char* pDot = strchr(pSegment, '.'); pDot; pSegment = pDot + 1, pDot = strchr(pSegment, '.'))
  {
    const size_t uiLength = size_t(pDot - pSegment);
    if (uiLength >= size_t(PDebugMenuMatch::kSegmentCapacity)) return;
    char acSegment[PDebugMenuMatch::kSegmentCapacity];
    memcpy(acSegment, pSegment, uiLength);
    acSegment[uiLength] = '\0';
    pMenu = FindOrAddSubmenu(pMenu, acSegment);
    if (!pMenu) return;
  }
  if (strlen(pSegment) >= size_t(PDebugMenuMatch::kSegmentCapacity)) return;
  // A command's row uses the name itself as its command line, so choosing it runs the command
  // without arguments.
  if (pVar)
    pMenu->InsertChildFirst(new PDebugVarNode(a_szName, pVar));
  else
    pMenu->InsertChildFirst(new PDebugCommandLineNode(a_szName, a_szName));
  // These rows do not go through Append, so the first selection is made here.
  if (m_aiSelection[0] == -1) m_aiSelection[0] = 0;
}

TBOOL PDebugMenu::Remove(const char* a_szPath)
{
  PDebugNode* pParent = TNULL;
  PDebugNode* pNode = FindNode(a_szPath, &pParent);
  // A node without a parent, such as the top node, cannot be removed.
  if (!pNode || !pParent) return TFALSE;
  static_cast<PDebugMenuNode*>(pParent)->RemoveChild(pNode);
  pNode->DeleteChildren();
  delete pNode;
  // The open levels may lead through the deleted node, and the selected indices may now mean other
  // rows, so the cursor returns to the top menu.
  m_iDepth = 1;
  m_aiSelection[0] = m_pTopNode->GetChildCount() > 0 ? 0 : -1;
  return TTRUE;
}

void PDebugMenu::Reset()
{
  m_pTopNode->DeleteChildren();
  m_iDepth = 1;
  m_aiSelection[0] = -1;
}

// With selections {2, 0, 1} and depth 3, level 2 is child 0 of the top menu's child 2. Null when
// the level is not open or a selection on the way is no submenu.
PDebugMenuNode* PDebugMenu::GetMenuAtLevel(TINT32 a_iLevel)
{
  if (a_iLevel < 0 || a_iLevel >= m_iDepth) return TNULL;
  PDebugMenuNode* pMenu = m_pTopNode;
  for (TINT32 k = 1; k <= a_iLevel && pMenu; k++)
  {
    PDebugNode* pChild = pMenu->GetChild(m_aiSelection[k - 1]);
    pMenu = pChild && pChild->IsMenu() ? static_cast<PDebugMenuNode*>(pChild) : TNULL;
  }
  return pMenu;
}

TINT32 PDebugMenu::GetCurrentCount()
{
  PDebugMenuNode* pMenu = GetMenuAtLevel(m_iDepth - 1);
  return pMenu ? pMenu->GetChildCount() : 0;
}

PDebugNode* PDebugMenu::GetSelectedNode()
{
  PDebugMenuNode* pMenu = GetMenuAtLevel(m_iDepth - 1);
  return pMenu ? pMenu->GetChild(m_aiSelection[m_iDepth - 1]) : TNULL;
}

TINT32 PDebugMenu::GetSelectedId()
{
  PDebugNode* pNode = GetSelectedNode();
  return pNode ? pNode->GetId() : -1;
}

TBOOL PDebugMenu::GetSelectedLabelValue(TINT32* a_pOut)
{
  PDebugNode* pNode = GetSelectedNode();
  if (!pNode || pNode->GetType() != PDEBUGNODE_LABEL) return TFALSE;
  if (a_pOut) *a_pOut = static_cast<PDebugLabelNode*>(pNode)->GetUserValue();
  return TTRUE;
}

TBOOL PDebugMenu::IsSelectedSubmenu()
{
  PDebugNode* pNode = GetSelectedNode();
  return pNode && pNode->IsMenu();
}

// With wrap, a menu of one row answers true though the selection stays where it is.
TBOOL PDebugMenu::SelectNext(TBOOL a_bWrap)
{
  TINT32& riEntry = m_aiSelection[m_iDepth - 1];
  if (riEntry == -1) return TFALSE;
  if (riEntry + 1 < GetCurrentCount())
    riEntry++;
  else if (a_bWrap)
    riEntry = 0;
  else
    return TFALSE;
  return TTRUE;
}

// On row 0, leaving takes precedence over wrapping: with a_bLeaveAtTop set the top menu answers
// false and does not wrap.
TBOOL PDebugMenu::SelectPrevious(TBOOL a_bLeaveAtTop, TBOOL a_bWrap)
{
  TINT32& riEntry = m_aiSelection[m_iDepth - 1];
  if (riEntry == -1) return TFALSE;
  if (riEntry > 0)
  {
    riEntry--;
    return TTRUE;
  }
  if (a_bLeaveAtTop) return LeaveSubmenu();
  if (!a_bWrap) return TFALSE;
  riEntry = GetCurrentCount() - 1;
  return TTRUE;
}

TBOOL PDebugMenu::EnterSubmenu()
{
  PDebugNode* pNode = GetSelectedNode();
  // Refusing an empty submenu means that selection 0 names a real row, and the depth limit keeps
  // the write below inside m_aiSelection.
  if (!pNode || !pNode->IsMenu() || static_cast<PDebugMenuNode*>(pNode)->GetChildCount() == 0 || m_iDepth >= PDEBUGMENU_MAX_DEPTH) return TFALSE;
  m_aiSelection[m_iDepth++] = 0;
  return TTRUE;
}

TBOOL PDebugMenu::LeaveSubmenu()
{
  if (m_iDepth < 2) return TFALSE;
  // The parent level's selection was never changed, so the cursor is back on the submenu's row.
  m_iDepth--;
  return TTRUE;
}

TBOOL PDebugMenu::Activate(TFLOAT a_fHoldTime, TFLOAT a_fDeltaTime, TBOOL a_bEnterSubmenu)
{
  PDebugNode* pNode = GetCurrentCount() > 0 ? GetSelectedNode() : TNULL;
  if (!pNode) return TFALSE;
  if (!pNode->IsMenu())
  {
    pNode->Activate(TTRUE, a_fHoldTime, a_fDeltaTime);
    return TTRUE;
  }
  return a_bEnterSubmenu && EnterSubmenu();
}

TBOOL PDebugMenu::Adjust(TFLOAT a_fHoldTime, TFLOAT a_fDeltaTime)
{
  PDebugNode* pNode = GetCurrentCount() > 0 ? GetSelectedNode() : TNULL;
  if (!pNode) return TFALSE;
  // A submenu row ignores this call, yet the answer is still true.
  pNode->Activate(TFALSE, a_fHoldTime, a_fDeltaTime);
  return TTRUE;
}

// A variable row keeps the pointer and not a copy, so the buffer must stay valid while the row may
// use it.
TBOOL PDebugMenu::SetSelectedText(char* a_szText)
{
  PDebugNode* pNode = GetSelectedNode();
  return pNode && pNode->SetEditText(a_szText);
}

void PDebugMenu::GetPathText(char* a_pBuffer, TINT32 a_iCapacity)
{
  a_pBuffer[0] = '\0';
  for (TINT32 iLevel = 0; iLevel < m_iDepth; iLevel++)
  {
    PDebugMenuNode* pMenu = GetMenuAtLevel(iLevel);
    // Stops before a name that does not fit whole with its slash and the terminating zero. With
    // capacity 8, "./" is followed by "debug": 2 + 5 + 1 is 8, so the text stays "./"; capacity 9
    // gives "./debug/".
    if (!pMenu || TINT32(strlen(a_pBuffer)) + pMenu->GetNameLength() + 1 >= a_iCapacity) break;
    crExecutor_StrCat(a_pBuffer, a_iCapacity, pMenu->GetName());
    crExecutor_StrCat(a_pBuffer, a_iCapacity, "/");
  }
}

void PDebugMenu::RenderPath(TFLOAT a_fX, TFLOAT a_fY, TFLOAT* a_pOutHeight)
{
  char acPath[256];
  GetPathText(acPath, sizeof(acPath));
  PDebugNode_RenderRowBackground(a_fX, a_fY, m_fTextSize, 0xFF000000);
  PDebugText_Layout(acPath, a_fX, a_fY, 0xFFF5F5F5, m_fTextSize, 0, TNULL, a_pOutHeight);
}

void PDebugMenu::Render(TFLOAT a_fX, TFLOAT a_fY, TFLOAT* a_pOutHeight)
{
  TFLOAT fPathHeight = 0.0f, fRowsHeight = 0.0f;
  RenderPath(a_fX, a_fY, &fPathHeight);
  // The rows start below the path, by the height that RenderPath reported.
  if (PDebugMenuNode* pMenu = GetMenuAtLevel(m_iDepth - 1))
    pMenu->RenderChildren(GetSelectedId(), a_fX, a_fY + fPathHeight, m_fTextSize, m_fTransparency, &fRowsHeight);
  if (a_pOutHeight) *a_pOutHeight = fPathHeight + fRowsHeight;
}

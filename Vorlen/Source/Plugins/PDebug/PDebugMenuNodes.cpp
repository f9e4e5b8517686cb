/*
 * Implements the tree of entries behind the debug menu: menu nodes own arrays of children, while
 * leaves call a function, run a command line or edit a console variable. Drawing passes from a
 * menu to its children, and each reports its height so that the next is placed below it.
 * Activation carries the hold time and the frame's delta time; labels, commands and integer
 * variables react only to the first frame of a press, while float values keep moving as the key is
 * held. Typed text reaches a variable node as a borrowed pointer that is either drawn or applied,
 * then dropped.
 */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Core/TMemory.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Plugins/PDebug/PDebugRenderer.h"
#include "Plugins/PDebug/PDebugText.h"
#include "Plugins/PDebug/crExecutor.h"

using namespace Vorlen;

namespace PDebugMenuNodesText {

constexpr TINT32 kRowCapacity = 192;

// A null name counts as empty and a long one is cut at PDEBUGNODE_MAX_NAME. FindPath compares
// against this length, so it has to match the stored copy.
TINT32 NameLength(const char* a_szName)
{
  const TINT32 iLength = a_szName ? TINT32(strlen(a_szName)) : 0;
  return iLength < PDEBUGNODE_MAX_NAME ? iLength : PDEBUGNODE_MAX_NAME;
}

// The last non-empty "."-separated segment, lower-cased.
void ShortName(const char* a_szName, char* a_pOut, TINT32 a_iCapacity)
{
  const char* pStart = a_szName;
  // The end first moves back over trailing dots, then the start moves behind the last dot before
  // it: "Debug.Text_Size." becomes "text_size". A name made only of dots gives an empty string.
  const char* pEnd = a_szName + strlen(a_szName);
  while (pEnd > a_szName && pEnd[-1] == '.') pEnd--;
  for (const char* p = a_szName; p < pEnd; p++)
    if (*p == '.') pStart = p + 1;
  TINT32 iLength = 0;
  // The cast matters because tolower is undefined for negative char values. Names that exceed the
  // capacity are cut, leaving room for the terminator.
  for (const char* p = pStart; p < pEnd && iLength < a_iCapacity - 1; p++) a_pOut[iLength++] = char(tolower(static_cast<unsigned char>(*p)));
  a_pOut[iLength] = '\0';
}

TBOOL IsFirstFrame(TFLOAT a_fHoldTime, TFLOAT a_fDeltaTime) { return a_fHoldTime == a_fDeltaTime; }

}  // namespace PDebugMenuNodesText

TINT32 PDebugNode::ms_iNextId = 0;

// Ids are incremented before use, so the first node gets 1. An id is not given back when its node
// is deleted.
PDebugNode::PDebugNode(PDebugNodeType a_eType, const char* a_szName) : m_eType(a_eType), m_iNameLength(PDebugMenuNodesText::NameLength(a_szName)), m_iId(++ms_iNextId)
{
  m_strName.Copy(a_szName ? a_szName : "", m_iNameLength);
}

TBOOL PDebugNode::FindById(TINT32 a_iId, PDebugNode** a_ppOut)
{
  if (a_iId != m_iId) return TFALSE;
  if (a_ppOut) *a_ppOut = this;
  return TTRUE;
}

TUINT32 PDebugNode::GetRowColour(TINT32 a_iSelectedId, TFLOAT a_fTransparency) const
{
  if (m_iId == a_iSelectedId) return 0xFFF5F5F5;
  return (TUINT32(TINT32(a_fTransparency * 255.0f)) << 24) | 0x808080;
}

void PDebugNode_RenderRowBackground(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fSize, TUINT32 a_uiColour)
{
  PDebugRenderer* pRenderer = PDebug_GetRenderer();
  if (!pRenderer) return;
  const TFLOAT cw = PDEBUGTEXT_CHAR_WIDTH, lh = PDEBUGTEXT_LINE_HEIGHT;
  // Starts half a character left of and half a line above the text position. The height is 15/16
  // of a line, which leaves a thin gap between rows one line apart.
  pRenderer->FillRect(a_fX - 0.5f * cw * a_fSize, a_fY - 0.5f * lh * a_fSize, 50.0f * cw * a_fSize, (lh - lh / 16.0f) * a_fSize, a_uiColour);
}

// The background is drawn before the text so that it lies underneath. The height reported is that
// of the laid-out text, which RenderChildren uses to place the next row.
void PDebugNode::RenderRow(const char* a_szText, TINT32 a_iSelectedId, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fSize, TFLOAT a_fTransparency,
                           TFLOAT* a_pOutHeight)
{
  PDebugNode_RenderRowBackground(a_fX, a_fY, a_fSize, GetRowColour(a_iSelectedId, a_fTransparency));
  TFLOAT fHeight = 0.0f;
  PDebugText_Layout(a_szText, a_fX, a_fY, 0xFF000000, a_fSize, 0, TNULL, &fHeight);
  if (a_pOutHeight) *a_pOutHeight = fHeight;
}

void PDebugNode::Render(TINT32 a_iSelectedId, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fSize, TFLOAT a_fTransparency, TFLOAT* a_pOutHeight)
{
  RenderRow(GetName(), a_iSelectedId, a_fX, a_fY, a_fSize, a_fTransparency, a_pOutHeight);
}

// A menu owns its children, so a child that is to outlive it must first be taken out with
// RemoveChild.
PDebugMenuNode::~PDebugMenuNode()
{
  for (TINT32 i = 0; i < m_iNumChildren; i++) delete m_ppChildren[i];
  if (m_ppChildren) TFree(m_ppChildren);
}

TBOOL PDebugMenuNode::FindById(TINT32 a_iId, PDebugNode** a_ppOut)
{
  if (PDebugNode::FindById(a_iId, a_ppOut)) return TTRUE;
  for (TINT32 i = 0; i < m_iNumChildren; i++)
    if (m_ppChildren[i]->FindById(a_iId, a_ppOut)) return TTRUE;
  return TFALSE;
}

void PDebugMenuNode::DeleteChildren()
{
  for (TINT32 i = 0; i < m_iNumChildren; i++)
  {
    m_ppChildren[i]->DeleteChildren();
    delete m_ppChildren[i];
  }
  if (m_ppChildren) TFree(m_ppChildren);
  // With the pointer and both counts cleared, the destructor finds nothing to free again, and Grow
  // can start afresh if children are added later.
  m_ppChildren = TNULL;
  m_iNumChildren = m_iCapacity = 0;
}

void PDebugMenuNode::Render(TINT32 a_iSelectedId, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fSize, TFLOAT a_fTransparency, TFLOAT* a_pOutHeight)
{
  char acRow[PDebugMenuNodesText::kRowCapacity];
  // The number counts direct children only: three of them under "debug" give "[ 3] debug".
  snprintf(acRow, sizeof(acRow), "[%2d] %s", m_iNumChildren, GetName());
  RenderRow(acRow, a_iSelectedId, a_fX, a_fY, a_fSize, a_fTransparency, a_pOutHeight);
}

// Matches this node's name against the start of the path and passes the remainder to the children.
// For "./debug" at a node named ".", the length 7 leaves "debug" with length 5. The explicit
// length allows a prefix of a longer string to be searched without a copy. The parent output must
// hold TNULL on entry, since a menu match fills it only when it is still empty.
PDebugNode* PDebugMenuNode::FindPath(const char* a_szPath, TINT32 a_iLength, PDebugNode** a_ppOutParent)
{
  if (a_iLength == m_iNameLength && strncmp(a_szPath, GetName(), size_t(a_iLength)) == 0) return this;
  // The slash test stops a node "debug" from accepting "debugger/x". The length test comes first,
  // so the character read lies within the path.
  if (a_iLength <= m_iNameLength || strncmp(a_szPath, GetName(), size_t(m_iNameLength)) != 0 || a_szPath[m_iNameLength] != '/') return TNULL;
  const char* szRest = a_szPath + m_iNameLength + 1;
  const TINT32 iRest = a_iLength - m_iNameLength - 1;
  for (TINT32 i = 0; i < m_iNumChildren; i++)
  {
    PDebugNode* pChild = m_ppChildren[i];
    // A leaf must equal the whole remainder. Testing the type first is also what makes the cast to
    // PDebugMenuNode below valid.
    if (!pChild->IsMenu())
    {
      if (iRest == pChild->GetNameLength() && strncmp(szRest, pChild->GetName(), size_t(iRest)) == 0)
      {
        if (a_ppOutParent) *a_ppOutParent = this;
        return pChild;
      }
      continue;
    }
    if (PDebugNode* pFound = static_cast<PDebugMenuNode*>(pChild)->FindPath(szRest, iRest, a_ppOutParent))
    {
      // A menu that matches itself leaves the parent unset, so the level directly above fills it
      // in. Levels further out find it set and keep it.
      if (a_ppOutParent && !*a_ppOutParent) *a_ppOutParent = this;
      return pFound;
    }
  }
  return TNULL;
}

TBOOL PDebugMenuNode::HasChild(const char* a_szName) { return FindChild(a_szName, TNULL); }

// Searches direct children only, by full, case-sensitive name. The first of several equal names
// wins, and a_ppOut is left untouched when none matches.
TBOOL PDebugMenuNode::FindChild(const char* a_szName, PDebugNode** a_ppOut)
{
  for (TINT32 i = 0; i < m_iNumChildren; i++)
  {
    if (strcmp(m_ppChildren[i]->GetName(), a_szName) != 0) continue;
    if (a_ppOut) *a_ppOut = m_ppChildren[i];
    return TTRUE;
  }
  return TFALSE;
}

void PDebugMenuNode::RenderChildren(TINT32 a_iSelectedId, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fSize, TFLOAT a_fTransparency, TFLOAT* a_pOutHeight)
{
  TFLOAT fTotal = 0.0f;
  for (TINT32 i = 0; i < m_iNumChildren; i++)
  {
    TFLOAT fHeight = 0.0f;
    m_ppChildren[i]->Render(a_iSelectedId, a_fX, a_fY + fTotal, a_fSize, a_fTransparency, &fHeight);
    fTotal += fHeight;
  }
  if (a_pOutHeight) *a_pOutHeight = fTotal;
}

// Makes room for one more child, with capacities of 8, 16, 32 and so on. Only the pointers move,
// so node addresses stay valid, but a saved m_ppChildren does not.
void PDebugMenuNode::Grow()
{
  if (m_iNumChildren < m_iCapacity) return;
  const TINT32 iCapacity = m_iCapacity ? m_iCapacity * 2 : 8;
  PDebugNode** ppChildren = static_cast<PDebugNode**>(TMalloc(TUINT32(sizeof(PDebugNode*) * size_t(iCapacity))));
  if (m_ppChildren)
  {
    memcpy(ppChildren, m_ppChildren, sizeof(PDebugNode*) * size_t(m_iNumChildren));
    TFree(m_ppChildren);
  }
  m_ppChildren = ppChildren;
  m_iCapacity = iCapacity;
}

// Ownership passes to this menu. Duplicates are not checked, and a node added twice would be
// deleted twice.
void PDebugMenuNode::AppendChild(PDebugNode* a_pChild)
{
  Grow();
  m_ppChildren[m_iNumChildren++] = a_pChild;
}

void PDebugMenuNode::InsertChildFirst(PDebugNode* a_pChild)
{
  Grow();
  // The source and target overlap, hence memmove. Grow must run first because the last pointer
  // moves one place past the current count.
  memmove(m_ppChildren + 1, m_ppChildren, sizeof(PDebugNode*) * size_t(m_iNumChildren));
  m_ppChildren[0] = a_pChild;
  m_iNumChildren++;
}

// Detaches the child without deleting it, so the caller becomes responsible for it. The last child
// fills the gap and the order changes: removing B from A, B, C, D leaves A, D, C.
TBOOL PDebugMenuNode::RemoveChild(PDebugNode* a_pChild)
{
  for (TINT32 i = 0; i < m_iNumChildren; i++)
  {
    if (m_ppChildren[i] != a_pChild) continue;
    m_ppChildren[i] = m_ppChildren[--m_iNumChildren];
    return TTRUE;
  }
  return TFALSE;
}

void PDebugLabelNode::Activate(TBOOL a_bIncrease, TFLOAT a_fHoldTime, TFLOAT a_fDeltaTime)
{
  if (a_bIncrease && PDebugMenuNodesText::IsFirstFrame(a_fHoldTime, a_fDeltaTime) && m_fnCallback) m_fnCallback(GetId(), m_iUserValue);
}

void PDebugCommandLineNode::Activate(TBOOL a_bIncrease, TFLOAT a_fHoldTime, TFLOAT a_fDeltaTime)
{
  // The first-frame test runs the line once per press rather than on every frame the key is held.
  if (a_bIncrease && PDebugMenuNodesText::IsFirstFrame(a_fHoldTime, a_fDeltaTime)) crExecutor_ExecuteLine(m_strCommandLine.GetString());
}

void PDebugCommandLineNode::Render(TINT32 a_iSelectedId, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fSize, TFLOAT a_fTransparency, TFLOAT* a_pOutHeight)
{
  char acRow[PDebugMenuNodesText::kRowCapacity];
  snprintf(acRow, sizeof(acRow), "[%s]", GetName());
  RenderRow(acRow, a_iSelectedId, a_fX, a_fY, a_fSize, a_fTransparency, a_pOutHeight);
}

void PDebugVarNode::Render(TINT32 a_iSelectedId, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fSize, TFLOAT a_fTransparency, TFLOAT* a_pOutHeight)
{
  char acName[128], acValue[128], acRow[PDebugMenuNodesText::kRowCapacity];
  PDebugMenuNodesText::ShortName(GetName(), acName, sizeof(acName));
  // Pending typed text is shown in place of the current value.
  const char* szValue = m_pszEditText ? m_pszEditText : crCVar_ToString(m_pVar, acValue, sizeof(acValue));
  snprintf(acRow, sizeof(acRow), "%s \t[c3]%s", acName, szValue);
  // The pointer is borrowed and good for one drawing, so the text must be supplied again before
  // each frame that should show it.
  m_pszEditText = TNULL;
  RenderRow(acRow, a_iSelectedId, a_fX, a_fY, a_fSize, a_fTransparency, a_pOutHeight);
}

// Typed text takes priority over stepping, whichever direction is asked for. Otherwise integers
// step once per press, the two float types are updated on every held frame, and other types are
// left alone.
void PDebugVarNode::Activate(TBOOL a_bIncrease, TFLOAT a_fHoldTime, TFLOAT a_fDeltaTime)
{
  if (m_pszEditText)
  {
    ApplyEditText();
    return;
  }
  switch (m_pVar->GetType())
  {
    case CR_CVAR_INT:
      if (PDebugMenuNodesText::IsFirstFrame(a_fHoldTime, a_fDeltaTime)) crCVar_StepInt(m_pVar, a_bIncrease);
      break;
    case CR_CVAR_FLOAT:
      crCVar_SetFloat(m_pVar, GetNextValue(a_bIncrease, a_fHoldTime, a_fDeltaTime));
      break;
    case CR_CVAR_UNIFORM4:
      crCVar_SetUniform4(m_pVar, GetNextValue(a_bIncrease, a_fHoldTime, a_fDeltaTime));
      break;
    default:
      break;
  }
}

// The first frame moves by one step; later frames sweep with rising speed. m_fValue keeps the fine
// position between frames, while the returned value moves by whole steps or to a limit.
TFLOAT PDebugVarNode::GetNextValue(TBOOL a_bIncrease, TFLOAT a_fHoldTime, TFLOAT a_fDeltaTime)
{
  const crCVar::Block& rBlock = m_pVar->GetBlock();
  const TFLOAT fMin = rBlock.m_afWords[1], fMax = rBlock.m_afWords[2], fStep = rBlock.m_afWords[3];
  const TFLOAT fCurrent = m_pVar->GetFloat();
  const TFLOAT s = a_bIncrease ? 1.0f : -1.0f;
  auto Clamp = [fMin, fMax](TFLOAT v) { return v < fMin ? fMin : (v > fMax ? fMax : v); };
  if (PDebugMenuNodesText::IsFirstFrame(a_fHoldTime, a_fDeltaTime))
  {
    m_fValue = Clamp(fCurrent + s * fStep);
    return m_fValue;
  }
  // Progress follows the square of hold time over three seconds, and each frame adds only the
  // difference from the frame before. On a range of 0 to 100, about 25 is covered after 1.5
  // seconds and 100 after 3.
  const TFLOAT t1 = a_fHoldTime / 3.0f, t0 = (a_fHoldTime - a_fDeltaTime) / 3.0f;
  const TFLOAT fSwept = m_fValue + s * (t1 * t1 - t0 * t0) * (fMax - fMin);
  m_fValue = Clamp(fSwept);
  // A difference means the sweep was clamped, so the limit is returned even if it is less than a
  // step away.
  if (m_fValue != fSwept) return m_fValue;
  // Waits until the sweep has covered a full step. With a current value of 0.6 and a step of 0.1,
  // a sweep position of 0.65 still returns 0.6, and 0.71 returns 0.7.
  if (a_bIncrease) return m_fValue >= fCurrent + fStep ? fCurrent + fStep : fCurrent;
  return m_fValue <= fCurrent - fStep ? fCurrent - fStep : fCurrent;
}

void PDebugVarNode::ApplyEditText()
{
  const char* szText = m_pszEditText;
  // Dropped before use, so one piece of text is applied only once.
  m_pszEditText = TNULL;
  if (!szText) return;
  switch (m_pVar->GetType())
  {
    case CR_CVAR_INT:
      // Base 0 lets the prefix choose the base, so "010" gives 8. Parsing stops at a point: "12.5"
      // gives 12.
      crCVar_SetInt(m_pVar, TINT32(strtol(szText, TNULL, 0)));
      break;
    case CR_CVAR_FLOAT:
      crCVar_SetFloat(m_pVar, TFLOAT(strtod(szText, TNULL)));
      // Read back from the variable rather than taken from the text, so the next sweep starts from
      // the value the variable actually holds.
      m_fValue = m_pVar->GetFloat();
      break;
    case CR_CVAR_UNIFORM4:
      crCVar_SetUniform4(m_pVar, TFLOAT(strtod(szText, TNULL)));
      m_fValue = m_pVar->GetFloat();
      break;
    default:
      break;
  }
}

/*
 * Reports context commands to the host when the focus changes and keeps the doodad-to-command
 * mappings. The manager's action map turns a command's doodad into action bits, which are matched
 * against those of the focused widget's class. Mappings stay sorted by doodad, so a lookup finds
 * the first one and then walks its neighbours.
 */
#include "TGUI/TGUIInputContext.h"

#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUISortedPairs.h"
#include "TGUI/TGUIWidgetClassInfo.h"

namespace Vorlen {

TDEFINE_CLASS_NOCREATE(TGUIInputContext)
TDEFINE_CLASS_NOINIT(TGUIInputContext)
TDEFINE_CLASS_RECORD(TGUIInputContext, TObject, 0, 1)

void TGUIInputContext::OnFocusChanged()
{
  TGUIWidget* pFocus = m_pScreen ? m_pScreen->GetFocus() : TNULL;
  TGUIManager* pManager = TGUIManager::GetSingleton();
  if (!pFocus || !pManager) return;
  const TGUIWidgetClassInfo* pClass = pFocus->GetWidgetClassInfo();
  // A widget without class information gets an empty mask, so no command is reported for it.
  const TUINT32 uiClassMask = pClass ? pClass->GetContextActionMask() : 0;
  const TGUIActionMap& rMap = pManager->GetActionMap();
  for (ContextCommandInfo* pCommand = m_oCommands.Begin(); pCommand != m_oCommands.End();)
  {
    // The next node is fetched before the callback, so that a handler may remove and delete the
    // command it is given.
    ContextCommandInfo* pNext = pCommand->Next();
    const TUINT32 uiActions = uiClassMask & rMap.GetActions(pCommand->GetDoodad());
    if (uiActions != 0) OnContextCommand(pCommand, 0, rMap.GetActionValue(uiActions));
    pCommand = pNext;
  }
}

void TGUIInputContext::AddContextCommand(TINT32 a_iDoodad)
{
  m_oCommands.InsertTail(new ContextCommandInfo(a_iDoodad));
}

void TGUIInputContext::RemoveContextCommand(TINT32 a_iDoodad)
{
  for (ContextCommandInfo* pCommand = m_oCommands.Begin(); pCommand != m_oCommands.End(); pCommand = pCommand->Next())
    if (pCommand->GetDoodad() == a_iDoodad)
    {
      m_oCommands.Remove(pCommand);
      delete pCommand;
      return;
    }
}

void TGUIInputContext::AddCommandMapping(TINT32 a_iCommand, TINT32 a_iDoodad)
{
  // The lookups below rely on this order: equal doodads must lie side by side.
  guisortedpairs::InsertAfterEqual(m_aMappings, Mapping{a_iDoodad, a_iCommand}, [](const Mapping& a_rPair) { return a_rPair.iDoodad; });
}

TBOOL TGUIInputContext::HasCommandMapping(TINT32 a_iDoodad, TINT32 a_iCommand) const
{
  TINT32 iIndex = guisortedpairs::FindFirst(m_aMappings, a_iDoodad, [](const Mapping& a_rPair) { return a_rPair.iDoodad; });
  // Stops at the first other doodad; an index of -1 from a failed search skips the loop.
  for (; iIndex >= 0 && iIndex < m_aMappings.Size() && m_aMappings[iIndex].iDoodad == a_iDoodad; iIndex++)
    if (m_aMappings[iIndex].iCommand == a_iCommand) return TTRUE;
  return TFALSE;
}

TINT32 TGUIInputContext::FindCommandMapping(const TInputInterface::InputEvent& a_rEvent) const
{
  return guisortedpairs::FindFirst(m_aMappings, a_rEvent.GetDoodad(), [](const Mapping& a_rPair) { return a_rPair.iDoodad; });
}

TINT32 TGUIInputContext::GetNextCommandMapping(const TInputInterface::InputEvent& a_rEvent, TINT32& a_rIndex) const
{
  // With doodads 5, 5, 7 and an event for 5, a walk from index 0 returns two commands, then meets
  // 7 at index 2 and returns -1.
  if (a_rIndex < 0 || a_rIndex >= m_aMappings.Size() || m_aMappings[a_rIndex].iDoodad != a_rEvent.GetDoodad()) return -1;
  const TINT32 iCommand = m_aMappings[a_rIndex].iCommand;
  a_rIndex = a_rIndex + 1 < m_aMappings.Size() ? a_rIndex + 1 : -1;
  return iCommand;
}

}  // namespace Vorlen

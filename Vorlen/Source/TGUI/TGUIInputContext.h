// The hook through which a screen tells its host about input: the focus
// moved, or a widget fired one of its key bindings. It also keeps the
// context commands (doodads whose availability is reported whenever the
// focus changes) and doodad-to-command mappings, sorted by doodad with
// the commands of one doodad in the order added.
#pragma once

#include "Input/TInputInterface.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"

namespace Vorlen {

class TGUIScreen;
class TGUIWidget;
struct TGUIWidgetAction;

class TGUIInputContext : public TObject
{
  TDECLARE_CLASS(TGUIInputContext, TObject)

public:
  class ContextCommandInfo : public TNodeList<ContextCommandInfo>::TNode
  {
  public:
    explicit ContextCommandInfo(TINT32 a_iDoodad) : m_iDoodad(a_iDoodad) {}
    virtual ~ContextCommandInfo() = default;
    TINT32 GetDoodad() const { return m_iDoodad; }

  private:
    TINT32 m_iDoodad;
  };

  TGUIInputContext() : m_pScreen(TNULL), m_aMappings(10, 0) {}
  ~TGUIInputContext() override = default;
  TGUIInputContext(const TGUIInputContext&) = delete;
  TGUIInputContext& operator=(const TGUIInputContext&) = delete;

  // For each context command whose actions the focused widget's class
  // takes: OnContextCommand. Nothing without a screen or a focus.
  virtual void OnFocusChanged();
  virtual void OnWidgetAction(TGUIWidget* a_pWidget, const TGUIWidgetAction* a_pAction) {}
  virtual void Reserved5() {}
  virtual void OnContextCommand(ContextCommandInfo* a_pCommand, TINT32 a_iParameter, TINT32 a_iAction) = 0;

  void SetScreen(TGUIScreen* a_pScreen) { m_pScreen = a_pScreen; }
  TGUIScreen* GetScreen() const { return m_pScreen; }

  void AddContextCommand(TINT32 a_iDoodad);
  // The first command of the doodad only.
  void RemoveContextCommand(TINT32 a_iDoodad);
  const TNodeList<ContextCommandInfo>& GetContextCommands() const { return m_oCommands; }

  // After every mapping of the same doodad.
  void AddCommandMapping(TINT32 a_iCommand, TINT32 a_iDoodad);
  TBOOL HasCommandMapping(TINT32 a_iDoodad, TINT32 a_iCommand) const;
  // The index of the doodad's first mapping, -1 when none.
  TINT32 FindCommandMapping(const TInputInterface::InputEvent& a_rEvent) const;
  // The command at the index, which moves on (-1 past the last); -1 when
  // the index is -1 or holds another doodad.
  TINT32 GetNextCommandMapping(const TInputInterface::InputEvent& a_rEvent, TINT32& a_rIndex) const;

private:
  struct Mapping
  {
    TINT32 iDoodad;
    TINT32 iCommand;
  };

  TGUIScreen* m_pScreen;
  TNodeList<ContextCommandInfo> m_oCommands;
  TArray<Mapping> m_aMappings;
};

}  // namespace Vorlen

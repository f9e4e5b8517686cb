// One state of a loaded state machine: its name, its instructions (run in
// order on every pass while the state is current) and the names of the
// locals it declares. The every-frame state of a machine has no name.
#pragma once

#include "FSM/AFSMInstruction.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TPString8.h"

class AFSMState : public Vorlen::TNodeList<AFSMState>::TNode
{
public:
  static constexpr Vorlen::TINT32 MAX_LOCALS = 8;

  AFSMState() : m_iNumLocals(0) {}
  // The instructions go with it.
  ~AFSMState();

  AFSMState(const AFSMState&) = delete;
  AFSMState& operator=(const AFSMState&) = delete;

  const Vorlen::TPString8& GetName() const { return m_strName; }
  void SetName(const Vorlen::TPString8& a_rName) { m_strName = a_rName; }

  AFSMInstruction::t_List& GetInstructions() { return m_oInstructions; }
  Vorlen::TBOOL HasInstructions() const { return !m_oInstructions.IsEmpty(); }
  // Appends; the state owns it from now on.
  void AddInstruction(AFSMInstruction* a_pInstruction) { m_oInstructions.PushBack(a_pInstruction); }

  // The local's index, or -1.
  Vorlen::TINT32 FindLocal(const Vorlen::TPString8& a_rName) const;
  // The new local's index; -1 (nothing added) when the state has MAX_LOCALS.
  Vorlen::TINT32 AddLocal(const Vorlen::TPString8& a_rName);
  Vorlen::TINT32 GetNumLocals() const { return m_iNumLocals; }

private:
  Vorlen::TPString8 m_strName;
  AFSMInstruction::t_List m_oInstructions;
  Vorlen::TINT32 m_iNumLocals;
  Vorlen::TPString8 m_astrLocalNames[MAX_LOCALS];
};

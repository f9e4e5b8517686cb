// One named input map: which doodads (keys, buttons, sticks) produce which
// game commands. Each binding keeps the command (low 16 bits) and the
// position of the key in the command's key list in the controls file,
// counting from 1 (high 16 bits); the bindings of one doodad keep the order
// they were read in.
#pragma once

#include "Input/AInputCommand.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/T2Map.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AInputMap : public Vorlen::TObject
{
  TDECLARE_CLASS(AInputMap, Vorlen::TObject)

public:
  typedef Vorlen::T2Map<Vorlen::TINT32, Vorlen::TUINT32> t_Bindings;

  static Vorlen::TUINT32 MakeBinding(Vorlen::TINT32 a_iCommand, Vorlen::TUINT32 a_uiIndex)
  {
    return (Vorlen::TUINT32(a_iCommand) & 0xFFFF) | (a_uiIndex << 16);
  }
  static Vorlen::TUINT32 GetBindingCommand(Vorlen::TUINT32 a_uiBinding) { return a_uiBinding & 0xFFFF; }
  static Vorlen::TUINT32 GetBindingIndex(Vorlen::TUINT32 a_uiBinding) { return a_uiBinding >> 16; }

  AInputMap();
  explicit AInputMap(const Vorlen::TPString8& a_rName);
  ~AInputMap() override;

  const Vorlen::TPString8& GetName() const { return m_strName; }
  const t_Bindings& GetBindings() const { return m_oBindings; }

  // Replaces the bindings with those of one map's block of the controls
  // file. Names the tables lack make bindings that never fire; values of
  // the wrong kind are logged and skipped.
  void LoadBindings(const PBProperties* a_pProperties);
  void AddBinding(Vorlen::TINT32 a_iDoodad, Vorlen::TUINT32 a_uiBinding);
  void RemoveAllBindings() { m_oBindings.DeleteAll(); }

  // The doodad to show in a prompt for the command: the one listed first
  // that currently has a key name, the lowest doodad on a tie; -1 for none.
  Vorlen::TINT32 GetDoodadForCommand(AInputCommand a_eCommand) const;

private:
  Vorlen::TPString8 m_strName;
  t_Bindings m_oBindings;
};

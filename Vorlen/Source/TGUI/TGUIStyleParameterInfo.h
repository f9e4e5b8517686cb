// One parameter of a style: its name, type and index, and the descriptor through
// which a widget that uses the style sets the parameter's value.
#pragma once

#include "TGUI/TGUIPropertySpec.h"

namespace Vorlen {

class TGUIStyleParameterInfo
{
public:
  // Empty name, null type, index -1; the descriptor is in category "Style Params",
  // not installable, owned by the style class, and calls the widget's
  // style-parameter setter and getter with this info.
  TGUIStyleParameterInfo();
  TGUIStyleParameterInfo(const TGUIStyleParameterInfo&) = delete;
  // Name, type, index and the descriptor's fields; the descriptor keeps this info.
  TGUIStyleParameterInfo& operator=(const TGUIStyleParameterInfo& a_rOther);
  virtual ~TGUIStyleParameterInfo();

  const TPString8& GetName() const { return m_oName; }
  TClass* GetType() const { return m_pType; }
  TINT32 GetIndex() const { return m_iIndex; }
  TGUIStyleParameterSpec* GetSpec() const { return m_pSpec; }

  // The descriptor's name and type follow the info's.
  void SetName(const TPString8& a_rName);
  void SetType(TClass* a_pType);
  void SetIndex(TINT32 a_iIndex) { m_iIndex = a_iIndex; }

private:
  TPString8 m_oName;
  TClass* m_pType;
  TINT32 m_iIndex;
  TGUIStyleParameterSpec* m_pSpec;
};

}  // namespace Vorlen

// The base of every shader family. Each shader object links itself into one
// static list, in construction order, so that all shaders can be flushed at
// once.
#pragma once

#include "Vorlen/TObject.h"

namespace Vorlen {

class TRenderPacket;

class TShader : public TObject
{
  TDECLARE_CLASS(TShader, TObject)

public:
  enum State : TUINT32
  {
    State_Created = 0x1,
    State_Validated = 0x2,
  };

  // Singly linked through m_pNextShader; constant-initialised, so shaders
  // built during static initialisation may join it.
  class TShaderList
  {
  public:
    constexpr TShaderList() : m_pRoot(TNULL) {}

    void AddShader(TShader* a_pShader);
    void RemoveShader(TShader* a_pShader);
    void ForEachShader(void (*a_fCallback)(TShader* a_pShader));

    TShader* GetRoot() const { return m_pRoot; }

  private:
    TShader* m_pRoot;
  };

  TShader();
  ~TShader() override;

  virtual void OnDestroy();
  virtual void Flush();
  virtual void StartFlush() = 0;
  virtual void EndFlush() = 0;
  virtual TBOOL Create();
  virtual TBOOL Validate();
  virtual void Invalidate();
  virtual TBOOL TryInvalidate();
  virtual TBOOL TryValidate();
  virtual void Render(TRenderPacket* a_pPacket) = 0;

  TBOOL IsCreated() const { return (m_State & State_Created) != 0; }
  TBOOL IsValidated() const { return (m_State & State_Validated) != 0; }
  TShader* GetNextShader() const { return m_pNextShader; }

  static TShaderList sm_oShaderList;

private:
  TUINT32 m_State;
  TShader* m_pNextShader;
};

}  // namespace Vorlen

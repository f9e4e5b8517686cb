// The base of the program's application object: created with the command
// line, it runs the main loop (a system-manager update, then its own update)
// until it is destroyed or its update says stop.
#pragma once

#include "Vorlen/TString8.h"

namespace Vorlen {

class TDebugConsole;

// The event of an application exit; it carries nothing.
class TApplicationExitEvent
{
};

class TApplication
{
public:
  enum State : TUINT32
  {
    State_Created = 1,
    State_Destroyed = 2,
  };

  TApplication() : m_uiState(0), m_bVerbose(TFALSE), m_pDebugConsole(TNULL) {}
  virtual ~TApplication() { Destroy(); }
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Makes and shows the console, keeps the name, returns OnCreate's result.
  TBOOL Create(const char* a_szName, TINT32 a_iArgc, char** a_ppArgv);
  // The main loop; returns OnDestroy's result.
  TBOOL Execute();
  // Asks the loop to end after the current frame.
  void Destroy() { m_uiState |= State_Destroyed; }

  TBOOL IsCreated() const { return (m_uiState & State_Created) != 0; }
  TBOOL IsDestroyed() const { return (m_uiState & State_Destroyed) != 0; }
  TBOOL IsConsoleEnabled() const { return TTRUE; }
  void SetVerbose(TBOOL a_bVerbose) { m_bVerbose = a_bVerbose; }
  TBOOL IsVerbose() const { return m_bVerbose; }
  const TString8& GetName() const { return m_oName; }
  TDebugConsole* GetDebugConsole() const { return m_pDebugConsole; }

  // A listener callback for an exit event: destroys the application given as user data.
  static TBOOL OnApplicationExitEvent(void* a_pApplication, TApplicationExitEvent* a_pEvent);

protected:
  // Marks the application created; overrides call it at their end.
  virtual TBOOL OnCreate(TINT32 a_iArgc, char** a_ppArgv);
  // Given the frame's raw delta; true while the application is not destroyed.
  virtual TBOOL OnUpdate(TFLOAT a_fDeltaTime);
  // Clears the name.
  virtual TBOOL OnDestroy();

private:
  TString8 m_oName;
  TUINT32 m_uiState;
  TBOOL m_bVerbose;
  TDebugConsole* m_pDebugConsole;
};

}  // namespace Vorlen

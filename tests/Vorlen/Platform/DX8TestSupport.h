// Shared by the Direct3D back-end and main-window tests: the program runs in a
// temporary folder with the engine created once (log file, file manager,
// system manager); fixtures get a fresh stand-in device layer and records of
// pause events, log lines, debugger output and message boxes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32WindowLayer.h"
#include "support/TD3DRenderer.h"
#include "support/TLogRecord.h"

namespace dx8test {

using namespace Vorlen;

// Every pause event thrown, in order.
class TPauseRecord
{
public:
  TPauseRecord();
  std::vector<bool> m_aEvents;

private:
  static TBOOL OnPause(TPauseRecord* a_pRecord, TSystemManager*, TBOOL* a_pPaused);
  TListener<TPauseRecord, TSystemManager, TBOOL> m_oListener;
};

// Log lines of a level.
using testsupport::TLogRecord;

// Debugger output while it exists.
class TDebugOutputRecord
{
public:
  TDebugOutputRecord();
  ~TDebugOutputRecord();
  std::string m_oText;

private:
  static void Sink(const char* a_szText, void* a_pUser);
};

// Drops every waiting window message.
using testsupport::DrainMessages;

TRenderInterface::DISPLAYPARAMS Params(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiDepth, TUINT32 a_uiFormat, bool a_bWindowed);

// A fresh layer, system manager running and not paused, no boxes recorded.
class TDX8Test : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;
};

// A render interface created with its window (not yet a display).
class TRendererTest : public TDX8Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the display; the device then has an empty call log.
  bool CreateDisplay(const TRenderInterface::DISPLAYPARAMS& a_rParams);
  IDirect3DDevice8* Device() const { return m_pRenderer->GetDirect3DDevice(); }

  TRenderD3DInterface* m_pRenderer = nullptr;
};

}  // namespace dx8test

// The engine created once for a whole test program that draws through the
// Direct3D layer: in a temporary folder of its own (with "Logs", so the log
// file is written there), assertions reported and never trapped, a fresh
// layer with its call log off. The program's render interface is made after
// the engine and destroyed before it, by the subclass. Header only: only the
// programs that link the layer need it.
#pragma once

#include <gtest/gtest.h>

#include "D3D8/D3D8Layer.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Layer.h"
#include "support/TTempFolder.h"

namespace testsupport {

class TD3DEngineEnvironment : public ::testing::Environment
{
public:
  // a_szName: the engine's name (kept, not copied).
  explicit TD3DEngineEnvironment(const char* a_szName) : m_szName(a_szName) {}

  void SetUp() override
  {
    Win32Layer::SetDebuggerPresent(0);
    m_pFolder = new TTempFolder;
    TTempFolder::MakeFolder("Logs");
    Vorlen::TUtil::VORLENParams oParams;
    oParams.szName = m_szName;
    Vorlen::TUtil::VorlenCreate(oParams);
    D3D8Layer::ResetLayer();
    D3D8Layer::EnableCallLog(false);
    CreateRenderer();
  }

  void TearDown() override
  {
    DestroyRenderer();
    delete m_pFolder;
    m_pFolder = nullptr;
    Vorlen::TUtil::VorlenDestroy();
  }

protected:
  virtual void CreateRenderer() = 0;
  virtual void DestroyRenderer() = 0;

private:
  const char* m_szName;
  TTempFolder* m_pFolder = nullptr;
};

}  // namespace testsupport

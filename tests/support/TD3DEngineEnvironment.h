// The engine created once for a whole test program that draws through the
// Direct3D layer: the engine environment (a temporary folder of its own with
// "Logs", so the log file is written there; no string pool), assertions
// reported and never trapped, a fresh layer with its call log off. The
// program's render interface is made after the engine and destroyed before
// it, by the subclass. Header only: only the programs that link the layer
// need it.
#pragma once

#include <gtest/gtest.h>

#include "D3D8/D3D8Layer.h"
#include "Win32/Win32Layer.h"
#include "support/TEngineEnvironment.h"

namespace testsupport {

class TD3DEngineEnvironment : public TEngineEnvironment
{
public:
  // a_szName: the engine's name (kept, not copied).
  explicit TD3DEngineEnvironment(const char* a_szName) : TEngineEnvironment(a_szName, false) {}

  void SetUp() override
  {
    Win32Layer::SetDebuggerPresent(0);
    TEngineEnvironment::SetUp();
    D3D8Layer::ResetLayer();
    D3D8Layer::EnableCallLog(false);
    CreateRenderer();
  }

  void TearDown() override
  {
    DestroyRenderer();
    TEngineEnvironment::TearDown();
  }

protected:
  virtual void CreateRenderer() = 0;
  virtual void DestroyRenderer() = 0;
};

}  // namespace testsupport

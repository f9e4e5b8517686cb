// Input costs per frame: the DirectInput keyboard with a full buffer of 32
// key changes, and the cheat catcher's code search over a full window of
// 32 keys (11 codes at every place, no allocation).
#include <benchmark/benchmark.h>

#include "ACheatActivator.h"
#include "DInput8/DInput8Layer.h"
#include "Platform/Windows/TInputDXInterface.h"
#include "XInput/XInputLayer.h"

using namespace Vorlen;

static void BM_KeyboardFrameOf32Changes(benchmark::State& a_rState)
{
  DInput8Layer::SetScripted(true);
  XInputLayer::SetScripted(true);
  XInputLayer::SetLibraries({});
  DInput8Layer::DeviceDesc oDesc;
  oDesc.eKind = DInput8Layer::DeviceKind::Keyboard;
  const int iKeyboard = DInput8Layer::AddDevice(oDesc);
  TInputDXInterface* pInterface = new TInputDXInterface;
  pInterface->Initialise();
  for (auto _ : a_rState)
  {
    for (int i = 0; i < 16; i++)
    {
      DInput8Layer::Key(iKeyboard, BYTE(DIK_Q + i % 10), true);
      DInput8Layer::Key(iKeyboard, BYTE(DIK_Q + i % 10), false);
    }
    pInterface->AcquireAll();
    benchmark::DoNotOptimize(pInterface->ProcessEvents(1.0f / 60.0f));
  }
  delete pInterface;
  DInput8Layer::SetScripted(false);
  XInputLayer::SetScripted(false);
}
BENCHMARK(BM_KeyboardFrameOf32Changes);

static void BM_CheatKeyWithAFullWindow(benchmark::State& a_rState)
{
  ACheatActivator* pActivator = new ACheatActivator;
  for (int i = 0; i < ACheatActivator::KEY_CAPACITY; i++) pActivator->AddKey(TInputDeviceKeyboard::KEY_Q);
  for (auto _ : a_rState) benchmark::DoNotOptimize(pActivator->AddKey(TInputDeviceKeyboard::KEY_Q));
  delete pActivator;
}
BENCHMARK(BM_CheatKeyWithAFullWindow);

BENCHMARK_MAIN();

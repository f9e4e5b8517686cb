// What the free-roaming micro games' tests share: the input map they all
// ask for by name, read from a controls file of the test's own.
#pragma once

#include <memory>

#include "Fixtures/PropertyTreeWriter.h"
#include "Game/Assets/AssetTestSupport.h"
#include "Input/AInputMapManager.h"

namespace microgametest {

// "NormalPastrel" with one binding; the manager lives as long as the
// pointer.
inline std::unique_ptr<AInputMapManager> MakeInputMaps()
{
  assettest::WriteFile("Data/Options/Controls_Win.kvz",
                       fixtures::PropertyTreeWriter::WriteFile(fixtures::MakeControls({{"NormalPastrel", {{"Jump", {"Space"}}}}})));
  auto pMaps = std::make_unique<AInputMapManager>();
  pMaps->ReadControlsData();
  return pMaps;
}

}  // namespace microgametest

// The asset streamer: the loading steps that complete on the main thread.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AAssetStreamer : public Vorlen::TSingleton<AAssetStreamer>
{
public:
  AAssetStreamer() = default;
  ~AAssetStreamer() = default;
  AAssetStreamer(const AAssetStreamer&) = delete;
  AAssetStreamer& operator=(const AAssetStreamer&) = delete;

  // Every frame, also while the game is paused.
  void Update() {}
};

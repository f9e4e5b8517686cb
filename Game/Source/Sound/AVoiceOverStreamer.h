// The voice-over stream.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AVoiceOverStreamer : public Vorlen::TSingleton<AVoiceOverStreamer>
{
public:
  AVoiceOverStreamer() = default;
  ~AVoiceOverStreamer() = default;
  AVoiceOverStreamer(const AVoiceOverStreamer&) = delete;
  AVoiceOverStreamer& operator=(const AVoiceOverStreamer&) = delete;

  // Every frame.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
};
